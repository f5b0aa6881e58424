/*
 * Builds and styles the header over the pagers. makeHeader creates the views and wires both
 * buttons to one tap callback, styleHeader sets the image and texts, styleFrame draws the frame
 * around the buttons, and highlight marks the chosen page. Each function skips any view passed as
 * null.
 */
#include "screens/places/PagerChrome.hpp"

#include "app/model/StoredKeys.hpp"
#include "platform/UserDefaults.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "screens/places/RoomTexts.hpp"

using namespace platform::ui;

namespace pager_chrome {

Header makeHeader(double height, const std::string& firstTitle, const std::string& secondTitle, const void* target,
                  std::function<void(int tag)> onTap) {
  // The header view is 375 points wide at the given height; the other views start without a frame.
  Header h{std::make_shared<View>(Rect{0, 0, 375, height}), std::make_shared<Label>(), std::make_shared<Label>(),
           std::make_shared<View>(), std::make_shared<Button>(), std::make_shared<Button>()};
  h.first->setTitle(firstTitle);
  h.second->setTitle(secondTitle);
  for (const auto& button : {h.first, h.second}) {
    // The tag is read at tap time, so tags set after makeHeader still reach onTap.
    button->addTarget(target, [onTap](Control& sender) { onTap(sender.tag); }, TouchUpInside);
    h.segments->addSubview(button);
  }
  // The buttons sit inside segments, which alone is added to the header view next to the two
  // labels.
  for (const auto& v : std::initializer_list<std::shared_ptr<View>>{h.title, h.subtitle, h.segments})
    h.view->addSubview(v);
  return h;
}

void styleHeader(View* header, Label* title, Label* subtitle, const std::string& titleText) {
  if (header) setLayerImage(*header, "homeCareHeaderBg");
  if (subtitle) {
    // With no stored name the subtitle keeps whatever text it had.
    if (auto name = platform::UserDefaults::standard().stringIfPresent(user_default::kPlaceName))
      subtitle->setText(room_texts::titleCased(*name));
    subtitle->textColor = Color::whiteColor();
    subtitle->textAlignment = TextAlignment::Left;
  }
  if (title) {
    title->setText(titleText);
    title->textAlignment = TextAlignment::Center;
    title->textColor = Color::whiteColor();
  }
}

void styleFrame(View& frame, const Color& careBlue) {
  frame.layer().cornerRadius = 6.0;
  frame.layer().borderColor = careBlue;
  frame.layer().borderWidth = 1.8;
  // Clipping keeps a filled button from covering the rounded corners.
  frame.setClipsToBounds(true);
  frame.backgroundColor = Color::whiteColor();
}

void highlight(const std::shared_ptr<Button>& chosen, const std::shared_ptr<Button>& other, const Color& careBlue) {
  if (chosen) {
    chosen->backgroundColor = careBlue;
    chosen->setTitleColor(Color::whiteColor());
  }
  if (other) {
    other->backgroundColor = Color::whiteColor();
    other->setTitleColor(careBlue);
  }
}

}  // namespace pager_chrome
