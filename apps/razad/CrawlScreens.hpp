#pragma once
// What the crawler reads off the running application: the screen a person
// looks at, its name, and the controls on it with labels that stay the same
// from one visit to the next. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Renderer.hpp"
#include "platform/ui/ViewController.hpp"

namespace razad::crawl {

// The root screen of the key window (null before launch).
platform::ui::ViewControllerPtr windowRoot();
// The screen on top: presentations first, then a navigation stack's top,
// then a tab bar's selected tab.
platform::ui::ViewControllerPtr topScreen();
// Its class ("SettingsViewController"), an alert by its title ("alert
// \"Logout\""), or a plain screen by its storyboard identifier or title.
std::string screenName(const platform::ui::ViewController& screen);

bool isAlert(const platform::ui::ViewController& screen);
// An alert with a choice of answers (not a notice with one).
bool asksQuestion(const platform::ui::ViewController& screen);
// Pushed above a stack's root or presented: such a screen needs a way back.
bool needsWayBack(const platform::ui::ViewController& screen);

struct Control {
  std::string signature;  // kind letter, label and (when repeated) "#n": stable between visits
  std::string label;
  platform::ui::RenderedElement::Kind kind;
  size_t element = 0;  // index in the rendering's elements
};

// Every control of the rendering a walk may touch: tabs and the navigation
// bar's back button are left to the walk itself.
std::vector<Control> controlsOf(const platform::ui::Rendering& shown);
const Control* findControl(const std::vector<Control>& controls, const std::string& signature);
// The navigation bar's back button (which the walk uses to leave), not a
// screen's own (a control the walk taps like any other).
bool isNavigationBack(const platform::ui::RenderedElement& element);
// Labels that leave a screen without doing anything: Close, Cancel, an
// icon called so.
bool looksLikeClose(const std::string& label);
// Labels that dismiss an alert without acting.
bool looksLikeCancel(const std::string& label);
bool looksLikeSave(const std::string& label);
// An alert that asks to delete, remove or reset something (its title, its
// message, or what opened it says so).
bool asksToDestroy(const platform::ui::ViewController& alert, const std::string& opener);

// The system's own screens (the image picker, the mail composer) are left
// by their Cancel, which the stand-ins play; false for any other screen.
bool cancelSystemScreen(platform::ui::ViewController& screen);

// A swipe down (or right) on the screen's own view, where it listens for
// one: how a card laid over the screen is put away. False when none listens.
bool swipeAway(platform::ui::ViewController& screen);

// A person's touch on the control: a tap, a flip, a drag of a slider to its
// other end, a swipe of a pager to the next page. False when nothing took it.
bool touch(const platform::ui::RenderedElement& element);

}  // namespace razad::crawl
