#include "screens/account/MakerWebPages.hpp"

#include "platform/Settings.hpp"

std::string makerWebPage(const std::string& path) {
  const std::string site = platform::Settings::string(kMakerSiteSetting, "");
  return site.empty() ? std::string() : site + path;
}
