#pragma once
// The application bundle's values that screens show: the short version
// ("CFBundleShortVersionString"), a setting so a build can carry its own.
#include <optional>
#include <string>

inline constexpr const char* kShortVersionSetting = "app.shortVersion";

// Nothing when the setting is missing or empty.
std::optional<std::string> bundleShortVersion();
