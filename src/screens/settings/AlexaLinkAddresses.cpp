/*
 * Turns a cloud reply into the two linking addresses: alexaUrlList reads the JSON array through
 * the shared parser, and chooseLinkAddresses picks out the app and sign-in entries.
 */
#include "screens/settings/AlexaLinkAddresses.hpp"

#include "app/model/Parser.hpp"
#include "screens/settings/UrlText.hpp"
#include "utilities/JsonConversion.hpp"

std::optional<AlexaLinkAddresses> chooseLinkAddresses(const std::vector<AlexaUrl>& list) {
  AlexaLinkAddresses found;
  for (const auto& entry : list) {
    // An entry without a url rejects the whole list, even after good entries.
    if (!entry.url) return std::nullopt;
    if (entry.type == "lwa") found.lwa = *entry.url;
    if (entry.type == "app") found.app = *entry.url;
  }
  found.app = queryAllowedEncode(found.app);
  if (!isValidUrl(found.app) || !isValidUrl(found.lwa)) return std::nullopt;
  return found;
}

std::optional<std::vector<AlexaUrl>> alexaUrlList(const CloudReply& reply) {
  auto list = jsonToArray(reply);
  if (!list) return std::nullopt;
  return Parser::shared().parseAlexaUrls(Parser::Object(*list));
}
