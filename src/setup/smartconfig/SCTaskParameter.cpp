/*
 * Fills one run's parameters from the SmartConfig settings, with the protocol default as each
 * fallback, and works out the target host for each datagram. The multicast group counter lives at
 * file scope, so every SCTaskParameter in the process shares it, and each IPv4 host look-up
 * advances it.
 */
#include "setup/smartconfig/SCTaskParameter.hpp"

#include <atomic>

#include "platform/Log.hpp"
#include "setup/smartconfig/SmartConfigSettings.hpp"

namespace {

std::atomic<unsigned> datagramCount{0};

// The atomic fetch_add gives concurrent callers distinct counts, and the result cycles from 1 to
// 100: counts 0, 99 and 100 give 1, 100 and 1.
int nextDatagramCount() { return static_cast<int>(datagramCount.fetch_add(1) % 100) + 1; }

int setting(const char* name, int fallback) {
  return static_cast<int>(smartconfig_settings::parameter(name, fallback));
}

}  // namespace

SCTaskParameter::SCTaskParameter()
    : intervalGuideCodeMillisecond(setting("intervalGuideCodeMillisecond", 8)),
      intervalDataCodeMillisecond(setting("intervalDataCodeMillisecond", 8)),
      timeoutGuideCodeMillisecond(setting("timeoutGuideCodeMillisecond", 2000)),
      timeoutTotalCodeMillisecond(setting("timeoutTotalCodeMillisecond", 6000)),
      totalRepeatTime(setting("totalRepeatTime", 1)),
      portListening4(setting("portListening4", 18266)),
      portListening6(setting("portListening6", 0)),
      targetPort4(setting("targetPort4", 7001)),
      targetPort6(setting("targetPort6", 7001)),
      waitUdpReceivingMillisecond(setting("waitUdpReceivingMillisecond", 15000)),
      waitUdpSendingMillisecond(setting("waitUdpSendingMillisecond", 45000)),
      thresholdSucBroadcastCount(setting("thresholdSucBroadcastCount", 1)) {}

bool SCTaskParameter::setWaitUdpTotalMillisecond(int total) {
  // With the defaults the floor is 15000 + 6000 = 21000, and a total of 60000 leaves a sending
  // window of 45000.
  if (total < waitUdpReceivingMillisecond + timeoutTotalCodeMillisecond) {
    platform::Log::write("smartconfig",
                         "SmartConfigTaskParameter waitUdpTotalMillisecod is invalid, it is less than "
                         "mWaitUdpReceivingMilliseond + [self getTimeoutTotalCodeMillisecond]");
    return false;
  }
  waitUdpSendingMillisecond = total - waitUdpReceivingMillisecond;
  return true;
}

std::string SCTaskParameter::getTargetHostname() const {
  std::string fixed = smartconfig_settings::targetHostOverride();
  if (!fixed.empty()) return fixed;
  // The "%" suffix names the interface as the scope of the IPv6 group address.
  if (!isIPv4Supported) return smartconfig_settings::multicastGroup6() + "%" + smartconfig_settings::interfaceName();
  const std::string n = std::to_string(nextDatagramCount());
  // All three parts repeat the same count, so consecutive calls give prefix.1.1.1, then
  // prefix.2.2.2, and so on.
  return std::to_string(smartconfig_settings::multicastPrefix()) + "." + n + "." + n + "." + n;
}

// The next host look-up after this gives 1 again.
void SCTaskParameter::resetDatagramCount() { datagramCount = 0; }
