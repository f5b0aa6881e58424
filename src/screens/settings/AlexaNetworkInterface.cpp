/*
 * Builds the voice assistant's two requests. Each looks up its address in the endpoint table, asks
 * NetworkUtility for a bearer token and, once the token arrives, sends a GET through the utility
 * of the shared instance.
 */
#include "screens/settings/AlexaNetworkInterface.hpp"

#include <utility>

#include "cloud/Communication.hpp"
#include "cloud/NetworkUtility.hpp"
#include "platform/Singletons.hpp"
#include "screens/settings/UrlQuery.hpp"
#include "screens/settings/UrlText.hpp"
#include "utilities/ProgressView.hpp"

AlexaNetworkInterface& AlexaNetworkInterface::shared() {
  return platform::ResettableSingleton<AlexaNetworkInterface>::get();
}

NetworkUtility& AlexaNetworkInterface::utility() { return NetworkUtility::shared(); }

void AlexaNetworkInterface::getLWAUrl(std::function<void(CloudReply)> reply) {
  const auto address = Communication::address("getLWAUrl");
  // A missing address becomes an empty string and goes through the same isValidUrl check as a
  // present one.
  const auto url = address ? queryAllowedEncode(*address) : std::string();
  if (!isValidUrl(url)) return reply(std::nullopt);
  NetworkUtility::getAuthToken(false, [url, reply = std::move(reply)](NetworkUtility::Token token) {
    if (!token) return reply(std::nullopt);
    // shared() is looked up inside the callback rather than captured, so the GET goes through
    // whichever instance the resettable singleton holds when the token arrives.
    shared().utility().get(std::move(token), url, reply);
  });
}

void AlexaNetworkInterface::getAppUrl(const std::string& query, Reply reply) {
  const auto address = Communication::address("getAppUrl");
  if (!address) {
    ProgressView::hide();
    return;
  }
  // The token may come after a sign-in round trip: reach the utility afresh then.
  NetworkUtility::getAuthToken(false, [url = *address + "?" + encodedQuery(queryItems(query)),
                                       reply = std::move(reply)](NetworkUtility::Token token) {
    // A missing token is reported as status 400 with failed false, so the caller sees it as an
    // answered call rather than a failed one.
    if (!token) return reply(std::nullopt, 400, false);
    shared().utility().getString(std::move(token), url, [reply](CloudReply value, std::optional<long> status) {
      // failed is true exactly when no HTTP status came back; a reply with a status but no value
      // still counts as answered.
      reply(std::move(value), status, !status.has_value());
    });
  });
}
