#pragma once
// Small steps that many screens take when their view loads or appears: the
// tab bar and navigation bar hidden or shown, a header band painted with an
// image, and the screen's usage event. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/AttributedString.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/ViewController.hpp"

// Hides (or shows) the tab bar of the tab bar controller holding the screen,
// when there is one.
void setTabBarHidden(platform::ui::ViewController& screen, bool hidden);
// Hides (or shows) the navigation bar of the screen's navigation controller,
// when there is one.
void setNavigationBarHidden(platform::ui::ViewController& screen, bool hidden, bool animated = false);
// The view's layer shows the named image as contents (nothing when missing).
void setLayerImage(platform::ui::View& view, const std::string& imageName);
// A button that can be used has alpha 1.0 and takes touches; one that cannot
// yet has alpha 0.5 and ignores them.
void setUsable(platform::ui::View& button, bool usable);
// A button title whose first `greyUnits` UTF-16 units are light grey.
platform::ui::AttributedString partlyGreyTitle(const std::string& text, size_t greyUnits);
// A text as it appears on screen: every blank replaced by "_".
std::string usageEventName(std::string name);

// The header band of a full-screen page: a title and a "< Back" button that
// runs `back`, added to `screen`'s view. The screen keeps weak outlets to them.
struct HeaderBand {
  std::shared_ptr<platform::ui::View> header;
  std::shared_ptr<platform::ui::Button> back;
  std::shared_ptr<platform::ui::Label> title;
};
HeaderBand addHeaderBand(platform::ui::ViewController& screen, std::function<void()> back);
// Paints the band with "homeCareHeaderBg" and brings the back button, then the
// title, to its front; the title shows `text` when one is given.
void raiseHeaderBand(const std::weak_ptr<platform::ui::View>& header,
                     const std::weak_ptr<platform::ui::Button>& back,
                     const std::weak_ptr<platform::ui::Label>& title,
                     std::optional<std::optional<std::string>> text = std::nullopt);
