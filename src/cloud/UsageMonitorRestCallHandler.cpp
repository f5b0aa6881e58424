#include "cloud/UsageMonitorRestCallHandler.hpp"

#include "cloud/CloudAddress.hpp"
#include "cloud/Communication.hpp"
#include "cloud/NetworkUtility.hpp"
#include "platform/Singletons.hpp"

UsageMonitorRestCallHandler& UsageMonitorRestCallHandler::shared() {
  return platform::ResettableSingleton<UsageMonitorRestCallHandler>::get();
}

UsageMonitorRestCallHandler::UsageMonitorRestCallHandler() : utility(&NetworkUtility::shared()) {}

platform::Value::Map UsageMonitorRestCallHandler::loadCommunication() { return Communication::load(); }

void UsageMonitorRestCallHandler::getUsageSummary(const platform::Json& parameters, CloudCompletion completion) {
  auto url = CloudAddress{"usageSummury"}.resolve();
  if (!url) return completion(std::nullopt);
  NetworkUtility* pipeline = utility;
  NetworkUtility::getAuthToken(false, [alive = pipeline->weakReference(), pipeline, parameters, url = *url,
                                       completion = std::move(completion)](const NetworkUtility::Token& token) {
    if (alive.expired()) return;
    pipeline->postJSON(token, parameters, url, false, completion);
  });
}
