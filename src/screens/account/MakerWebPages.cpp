/*
 * Builds addresses on the maker's site by appending a path to the "web.makerSite" setting, and
 * asks the application to open a built address, doing nothing when the address comes out empty.
 */
#include "screens/account/MakerWebPages.hpp"

#include "platform/Settings.hpp"
#include "platform/ui/Application.hpp"

std::string makerWebPage(const std::string& path) {
  const std::string site = platform::Settings::string(kMakerSiteSetting, "");
  return site.empty() ? std::string() : site + path;
}

void openMakerWebPage(const std::string& path) {
  const std::string address = makerWebPage(path);
  if (!address.empty()) platform::ui::Application::shared().open(address);
}
