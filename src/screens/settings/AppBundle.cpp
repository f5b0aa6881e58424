/*
 * Reads the short version from the settings store and treats an empty value the same as a missing
 * one.
 */
#include "screens/settings/AppBundle.hpp"

#include "platform/Settings.hpp"

std::optional<std::string> bundleShortVersion() {
  auto version = platform::Settings::find(kShortVersionSetting);
  if (!version || version->empty()) return std::nullopt;
  return version;
}
