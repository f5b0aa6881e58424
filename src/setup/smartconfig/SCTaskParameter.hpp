#pragma once
// The timing and length parameters of one SmartConfig run. Defaults are the
// protocol's values, each overridable by the setting "smartconfig.<field>"
// (times in milliseconds). Made and changed by its task before the run
// starts; read-only (and so shared between the task's threads) afterwards,
// except portListening6, which the task sets before the run.
#include <cstdint>
#include <string>

class SCTaskParameter {
 public:
  SCTaskParameter();

  int intervalGuideCodeMillisecond;  // 8: pause after every guide datagram
  int intervalDataCodeMillisecond;   // 8: pause after every datum datagram
  int timeoutGuideCodeMillisecond;   // 2000: length of one guide phase
  int timeoutTotalCodeMillisecond;   // 6000: period of one guide-plus-data cycle
  int totalRepeatTime;               // 1: sending passes
  int smartConfigResultOneLen = 1;
  int smartConfigResultMacLen = 6;
  int smartConfigResultIpLen4 = 4;
  int smartConfigResultIpLen6 = 16;
  int smartConfigResultTotalLen4 = 11;
  int smartConfigResultTotalLen6 = 23;
  int portListening4;               // 18266
  int portListening6;               // 0: the system picks; the task stores the bound port
  int targetPort4;                  // 7001
  int targetPort6;                  // 7001
  int waitUdpReceivingMillisecond;  // 15000: final wait for late replies
  int waitUdpSendingMillisecond;    // 45000: sending window
  int thresholdSucBroadcastCount;   // 1: valid replies before a device counts
  int expectTaskResultCount = 1;
  bool isIPv4Supported = true;

  int getIpLen() const { return isIPv4Supported ? smartConfigResultIpLen4 : smartConfigResultIpLen6; }
  int getResultTotalLen() const {
    return isIPv4Supported ? smartConfigResultTotalLen4 : smartConfigResultTotalLen6;
  }
  int getPortListening() const { return isIPv4Supported ? portListening4 : portListening6; }
  int getTargetPort() const { return isIPv4Supported ? targetPort4 : targetPort6; }
  int getWaitUdpTotalMillisecond() const { return waitUdpReceivingMillisecond + waitUdpSendingMillisecond; }
  // Sets the sending window to `total` minus the final wait. Refused (and
  // reported) below the final wait plus one cycle; returns whether it was taken.
  bool setWaitUdpTotalMillisecond(int total);

  // IPv4: the next multicast group "234.n.n.n" (n = 1 to 100 in turn, one
  // counter for the process); IPv6: the all-nodes group on the Wi-Fi
  // interface. The setting "smartconfig.targetHost" replaces both.
  std::string getTargetHostname() const;

  // Test support: the group counter back to its start.
  static void resetDatagramCount();
};
