#pragma once
// Addresses on the maker's web site: the setting "web.makerSite" (scheme and
// host, no trailing "/") followed by a path. Empty when the setting is empty.
#include <string>

inline constexpr const char* kMakerSiteSetting = "web.makerSite";

std::string makerWebPage(const std::string& path);
// Opens that page outside the application; nothing when the setting is empty.
void openMakerWebPage(const std::string& path);
