#pragma once
// The slot of a message-broker connection beside the Internet monitor. The
// system never opens such a connection: the session stays empty, no topic is
// ever subscribed, and the live state of the gateway and the Wi-Fi devices
// comes only from the live-status poll. Main thread.
#include <string>
#include <utility>
#include <vector>

#include "utilities/TimeUtil.hpp"

class InternetHandlerProtocol;

class MqttCommunicationHandler {
 public:
  static MqttCommunicationHandler& shared();

  // Whether a broker session exists: never.
  bool hasSession() const { return false; }
  std::vector<std::pair<std::string, int>> topicsList;  // (topic, quality of service)
  InternetHandlerProtocol* delegate = nullptr;          // the Internet monitor (not owned)
  int gwStatusTime = 30;
  TimeUtil& timeUtil = TimeUtil::shared();
};
