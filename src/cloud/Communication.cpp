#include "cloud/Communication.hpp"

#include "cloud/CloudSettings.hpp"
#include "platform/PropertyList.hpp"
#include "platform/Settings.hpp"

platform::Value::Map Communication::load() {
  auto table = platform::PropertyList::readFile(platform::Settings::resourcePath("Communication.plist"));
  if (!table || !table->isMap()) return {};
  platform::Value::Map map = *table->asMap();
  if (auto base = platform::Settings::find(cloud_settings::kBaseUrl)) map["baseUrl"] = *base;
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
