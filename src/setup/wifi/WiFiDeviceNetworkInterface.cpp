/*
 * Sends the set-up requests to the device's access-point address. Each public call builds its JSON
 * body and goes through post or getJSON, which join the base and the path, answer a malformed
 * address at once with nothing, and otherwise hand the request to NetworkUtility. Bodies that
 * carry secrets are made with secretJsonObject and cleared once post returns. readStatus and
 * replyText turn replies into a status and log text.
 */
#include "setup/wifi/WiFiDeviceNetworkInterface.hpp"

#include "app/model/Parser.hpp"
#include "cloud/CloudURL.hpp"
#include "cloud/NetworkUtility.hpp"
#include "platform/SecretJson.hpp"
#include "platform/Settings.hpp"
#include "platform/Singletons.hpp"
#include "utilities/JsonConversion.hpp"
#include "utilities/NWLog.hpp"

namespace {

std::string logLineFor(const WiFiDeviceNetworkInterface& device, const std::string& path,
                       const platform::Json& body) {
  const std::string address = device.address(path);
  // Any path not listed here, such as the "complete" request, gets the hub-status line. Only the
  // hub line adds a body field, and that field is the non-secret device id.
  if (path == device.sendWifiDetails) return "Send wifi details, url : " + address;
  if (path == device.sendUuid) return "Send uuid details, url : " + address;
  if (path == device.sendHubDetails)
    return "Send hub details with meta uid: " + body.value("deviceid", std::string()) + " and url : " + address;
  return "Check hub connected status, url : " + address;
}

}  // namespace

WiFiDeviceNetworkInterface& WiFiDeviceNetworkInterface::shared() {
  // The base address is read when the instance is made, so a changed setting shows only in a newly
  // made instance.
  return platform::ResettableSingleton<WiFiDeviceNetworkInterface>::get();
}

WiFiDeviceNetworkInterface::WiFiDeviceNetworkInterface()
    : ipAddress(platform::Settings::string(kBaseAddressSetting, kDefaultBaseAddress)) {}

void WiFiDeviceNetworkInterface::post(const std::string& path, const platform::Json& body, Completion completion) {
  const std::string url = address(path);
  // A malformed address is answered right away with no reply and is not logged.
  if (!CloudURL::parse(url)) return completion(std::nullopt);
  NWLog::log(logLineFor(*this, path, body), LogCategory::apMode);
  NetworkUtility::shared().plainPostString(url, body, std::move(completion));
}

void WiFiDeviceNetworkInterface::postWifiDetails(const std::string& ssid, const platform::SecretText& password,
                                                 Completion completion) {
  platform::Json body = platform::secretJsonObject({{"ssid", ssid}, {"password", password.text()}});
  post(sendWifiDetails, body, std::move(completion));
  // Cleared after post returns, so this body's copy of the password lasts only for the call.
  platform::clearJson(body);
}

void WiFiDeviceNetworkInterface::postUuid(const std::optional<std::string>& uuid, Completion completion) {
  post(sendUuid, platform::Json{{"uuid", uuid.value_or("")}}, std::move(completion));
}

void WiFiDeviceNetworkInterface::postHubDetails(const std::optional<std::string>& primaryKey,
                                                const std::optional<std::string>& hubName,
                                                const std::optional<std::string>& deviceMetaUid,
                                                const std::optional<std::string>& secondaryKey,
                                                Completion completion) {
  // Viewed where they stand: a copy of a key would be let go uncleared.
  auto text = [](const std::optional<std::string>& value) {
    return value ? std::string_view(*value) : std::string_view();
  };
  platform::Json body = platform::secretJsonObject({{"deviceid", text(deviceMetaUid)},
                                                    {"primarykey", text(primaryKey)},
                                                    {"hubname", text(hubName)},
                                                    {"secondarykey", text(secondaryKey)}});
  post(sendHubDetails, body, std::move(completion));
  platform::clearJson(body);
}

void WiFiDeviceNetworkInterface::postComplete() {
  // Logged with the hub-status line, since logLineFor has no case for this path.
  post(getHubStatus, platform::Json{{"action", "complete"}}, [](std::optional<platform::Json>) {});
}

void WiFiDeviceNetworkInterface::getJSON(const std::string& path, Completion completion) {
  const std::string url = address(path);
  if (!CloudURL::parse(url)) return completion(std::nullopt);
  NetworkUtility::shared().plainGetJSON(url, std::move(completion));
}

StatusStruct WiFiDeviceNetworkInterface::readStatus(const std::optional<platform::Json>& reply) {
  auto dictionary = jsonToDictionary(reply);
  // A reply that is absent or is not a JSON object reaches the parser as a null pointer.
  return Parser::shared().parseMessageCode(dictionary ? &*dictionary : nullptr);
}

std::string WiFiDeviceNetworkInterface::replyText(const std::optional<platform::Json>& reply) {
  if (!reply) return "";
  // A string reply gives its text without JSON quotes; any other value is serialized.
  return reply->is_string() ? reply->get<std::string>() : reply->dump();
}
