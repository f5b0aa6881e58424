/*
 * Posts the usage summary parameters to the resolved "usageSummury" address through the shared
 * NetworkUtility, which supplies a token before the post goes out. Resolving the address comes
 * first, so when it fails the completion runs synchronously with nothing.
 */
#include "cloud/UsageMonitorRestCallHandler.hpp"

#include "cloud/CloudAddress.hpp"
#include "cloud/Communication.hpp"
#include "cloud/NetworkUtility.hpp"
#include "platform/Singletons.hpp"

UsageMonitorRestCallHandler& UsageMonitorRestCallHandler::shared() {
  return platform::ResettableSingleton<UsageMonitorRestCallHandler>::get();
}

UsageMonitorRestCallHandler::UsageMonitorRestCallHandler() : utility(&NetworkUtility::shared()) {}

// Only forwards to Communication::load(); no state of this handler is read.
platform::Value::Map UsageMonitorRestCallHandler::loadCommunication() { return Communication::load(); }

void UsageMonitorRestCallHandler::getUsageSummary(const platform::Json& parameters, CloudCompletion completion) {
  auto url = CloudAddress{"usageSummury"}.resolve();
  if (!url) return completion(std::nullopt);
  // Parameters, address and completion are captured by value so they stay alive if the token
  // callback runs after this call returns.
  utility->withToken(false, [parameters, url = *url, completion = std::move(completion)](
                                NetworkUtility& pipeline, const NetworkUtility::Token& token) {
    pipeline.postJSON(token, parameters, url, false, completion);
  });
}
