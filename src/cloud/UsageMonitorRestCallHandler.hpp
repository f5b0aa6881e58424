#pragma once
// The usage summary operation of the maker's cloud: one POST of the body the
// usage presenters build, to "baseUrl" + "usageSummury" of the endpoint
// table. The reply (or the canned failure, or nothing) goes to the completion
// on the main queue, once: after a renewed token, the re-send's. When the
// address cannot be formed the completion runs at once with nothing and no
// token is asked for. Keeps no state between calls. Main thread.
#include "cloud/CloudReply.hpp"
#include "platform/Json.hpp"
#include "platform/Value.hpp"

class NetworkUtility;

class UsageMonitorRestCallHandler {
 public:
  static UsageMonitorRestCallHandler& shared();
  UsageMonitorRestCallHandler();

  NetworkUtility* utility;

  static platform::Value::Map loadCommunication();
  void getUsageSummary(const platform::Json& parameters, CloudCompletion completion);
};
