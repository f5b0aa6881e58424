/*
 * Implements the chrome helpers: each looks up a container or view and changes it, and does
 * nothing when the container is absent. addHeaderBand builds the band and returns strong pointers
 * to it, while raiseHeaderBand works from weak pointers and stops at the first one that has gone.
 */
#include "screens/common/ScreenChrome.hpp"

#include "platform/ui/Image.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/TabBarController.hpp"

using namespace platform::ui;

void setTabBarHidden(ViewController& screen, bool hidden) {
  if (auto* tabs = screen.tabBarController()) tabs->tabBar().setHidden(hidden);
}

void setNavigationBarHidden(ViewController& screen, bool hidden, bool animated) {
  if (auto* navigation = screen.navigationController()) navigation->setNavigationBarHidden(hidden, animated);
}

void setLayerImage(View& view, const std::string& imageName) { view.layer().contents = Image::named(imageName); }

void setUsable(View& button, bool usable) {
  // Half alpha is paired with interaction turned off, so a dimmed button never takes a touch.
  button.setAlpha(usable ? 1.0 : 0.5);
  button.isUserInteractionEnabled = usable;
}

AttributedString partlyGreyTitle(const std::string& text, size_t greyUnits) {
  AttributedString title(text);
  TextAttributes grey;
  grey.foregroundColor = Color::lightGray();
  title.addAttributes(grey, TextRange{0, greyUnits});
  return title;
}

std::string usageEventName(std::string name) {
  // Only the space character is replaced: "Room Settings" becomes "Room_Settings", while tabs and
  // other blanks stay.
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
}

HeaderBand addHeaderBand(ViewController& screen, std::function<void()> back) {
  HeaderBand band{std::make_shared<View>(), std::make_shared<Button>(), std::make_shared<Label>()};
  band.back->setTitle("< Back");
  // The action closure owns `back`, and the screen is its target.
  band.back->addTarget(&screen, [back = std::move(back)](Control&) { back(); }, TouchUpInside);
  band.header->addSubview(band.title);
  // The back button is added after the title, so it sits above it until raiseHeaderBand brings the
  // title to the front.
  band.header->addSubview(band.back);
  screen.view()->addSubview(band.header);
  return band;
}

void raiseHeaderBand(const std::weak_ptr<View>& header, const std::weak_ptr<Button>& back,
                     const std::weak_ptr<Label>& title, std::optional<std::optional<std::string>> text) {
  auto band = header.lock();
  if (!band) return;
  setLayerImage(*band, "homeCareHeaderBg");
  if (auto button = back.lock()) band->bringSubviewToFront(button.get());
  if (auto label = title.lock()) {
    band->bringSubviewToFront(label.get());
    // With no outer value the label keeps its text; any outer value, even one holding nullopt, is
    // passed to setText.
    if (text) label->setText(*text);
  }
}
