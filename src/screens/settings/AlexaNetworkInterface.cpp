#include "screens/settings/AlexaNetworkInterface.hpp"

#include <utility>

#include "cloud/Communication.hpp"
#include "cloud/NetworkUtility.hpp"
#include "platform/Singletons.hpp"
#include "utilities/ProgressView.hpp"

AlexaNetworkInterface& AlexaNetworkInterface::shared() {
  return platform::ResettableSingleton<AlexaNetworkInterface>::get();
}

NetworkUtility& AlexaNetworkInterface::utility() { return NetworkUtility::shared(); }

void AlexaNetworkInterface::getAppUrl(const std::string& query, Reply reply) {
  const auto address = Communication::address("getAppUrl");
  if (!address) {
    ProgressView::hide();
    return;
  }
  // The token may come after a sign-in round trip: reach the utility afresh then.
  NetworkUtility::getAuthToken(std::nullopt, [url = *address + "?" + query,
                                              reply = std::move(reply)](NetworkUtility::Token token) {
    shared().utility().getString(std::move(token), url, [reply](CloudReply value, std::optional<long> status) {
      reply(std::move(value), status, !status.has_value());
    });
  });
}
