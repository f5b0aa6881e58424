#include "cloud/Communication.hpp"

#include <arpa/inet.h>

#include <cstring>

#include "cloud/CloudSettings.hpp"
#include "platform/FileManager.hpp"
#include "platform/Log.hpp"
#include "platform/PropertyList.hpp"
#include "platform/Settings.hpp"

namespace {

// Judged on the parsed host, as an address and not as a text prefix:
// "127.example.net" is a name that any server may answer for.
bool isLoopback(const std::string& host) {
  if (host == "localhost") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
}

}  // namespace

bool Communication::isAcceptableBase(const std::string& base) {
  // Judged as the operations that encode their whole address would send it.
  auto url = CloudURL::parse(base);
  if (!url) url = CloudURL::parse(percentEncodeQueryAllowed(base));
  return url && (url->scheme == "https" || (url->scheme == "http" && isLoopback(url->host)));
}

platform::Value::Map Communication::load() {
  const std::string path = platform::Settings::resourcePath(kResourceName);
  auto table = platform::PropertyList::readFile(path);
  // Without its addresses every cloud call fails: the reason is said once.
  if (!table && !platform::FileManager::exists(path)) {
    platform::Settings::reportMissingResource(kResourceName);
    return {};
  }
  if (!table || !table->isMap()) {
    platform::Settings::reportUnusableResource(kResourceName, path,
                                               table ? "not a dictionary" : "not a readable property list");
    return {};
  }
  platform::Value::Map map = *table->asMap();
  if (auto base = platform::Settings::find(cloud_settings::kBaseUrl)) map["baseUrl"] = *base;
  // Credentials travel to the base address: never in clear over a network.
  auto base = map.find("baseUrl");
  if (base != map.end() && base->second.asString() && !isAcceptableBase(*base->second.asString())) {
    platform::Log::write("cloud", "The cloud base address is refused: it is not https (only loopback may be http)");
    map.erase(base);
  }
  return map;
}

std::optional<std::string> Communication::address(const std::string& key) {
  auto table = load();
  auto base = table.find("baseUrl");
  auto path = table.find(key);
  if (base == table.end() || path == table.end()) return std::nullopt;
  const std::string* baseText = base->second.asString();
  const std::string* pathText = path->second.asString();
  if (!baseText || !pathText) return std::nullopt;
  return *baseText + *pathText;
}

std::optional<CloudURL> Communication::cloudURL() {
  auto table = load();
  auto base = table.find("baseUrl");
  if (base == table.end() || !base->second.asString()) return std::nullopt;
  return CloudURL::parse(*base->second.asString());
}
