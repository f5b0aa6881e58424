#pragma once
// The header over the zone and Care pagers: a background image, a title, the
// place's name and a framed pair of page buttons, the chosen one filled with
// the Care blue and titled white, the other white and titled blue. Main
// thread.
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"

namespace pager_chrome {

struct Header {
  std::shared_ptr<platform::ui::View> view;
  std::shared_ptr<platform::ui::Label> title, subtitle;
  std::shared_ptr<platform::ui::View> segments;
  std::shared_ptr<platform::ui::Button> first, second;
};

// The header's views; a tap on either button calls `onTap` with its tag.
Header makeHeader(double height, const std::string& firstTitle, const std::string& secondTitle, const void* target,
                  std::function<void(int tag)> onTap);
// Image "homeCareHeaderBg", `title` centred in white, the stored place name
// ("PlaceName") capitalised on the left in white.
void styleHeader(platform::ui::View* header, platform::ui::Label* title, platform::ui::Label* subtitle,
                 const std::string& titleText);
void styleFrame(platform::ui::View& frame, const platform::ui::Color& careBlue);
void highlight(const std::shared_ptr<platform::ui::Button>& chosen, const std::shared_ptr<platform::ui::Button>& other,
               const platform::ui::Color& careBlue);

}  // namespace pager_chrome
