/*
 * Reads the running application's screens for the crawler and touches their controls. topScreen
 * starts at the key window's root and follows presentations, navigation tops and selected tabs.
 * screenName, isAlert, asksQuestion and needsWayBack then classify that screen. controlsOf gives
 * each touchable element a signature, so a later visit can find the same control with findControl
 * and act on it through touch. The label tests, cancelSystemScreen and swipeAway offer ways off a
 * screen or alert.
 */
#include "apps/razad/CrawlScreens.hpp"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/ui/AlertController.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/ImagePickerController.hpp"
#include "platform/ui/MailComposeViewController.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/TabBarController.hpp"
#include "platform/ui/Window.hpp"

namespace razad::crawl {

using platform::ui::RenderedElement;
using platform::ui::ViewController;
using platform::ui::ViewControllerPtr;

namespace {

// Each byte goes through unsigned char, so bytes above 127 reach tolower as valid values rather
// than negative ones.
std::string lowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Only the text is lowered: `part` must already be lower case, as every caller passes it.
bool contains(const std::string& text, const char* part) { return lowered(text).find(part) != std::string::npos; }

// The letter that opens a control's signature; '?' covers any value outside the listed kinds.
char letter(RenderedElement::Kind kind) {
  switch (kind) {
    case RenderedElement::Kind::Button: return 'b';
    case RenderedElement::Kind::TextInput: return 'f';
    case RenderedElement::Kind::Switch: return 's';
    case RenderedElement::Kind::Slider: return 'l';
    case RenderedElement::Kind::Row: return 'r';
    case RenderedElement::Kind::Tab: return 't';
    case RenderedElement::Kind::Pages: return 'p';
  }
  return '?';
}

}  // namespace

ViewControllerPtr windowRoot() {
  auto window = platform::ui::Application::shared().keyWindow();
  return window ? window->rootViewController() : nullptr;
}

ViewControllerPtr topScreen() {
  ViewControllerPtr screen = windowRoot();
  // Bounded: containers nest only a few deep.
  for (int depth = 0; screen && depth < 32; ++depth) {
    if (auto presented = screen->presentedViewController(); presented && presented != screen) {
      screen = presented;
      continue;
    }
    // A navigation controller with an empty stack falls through, and the loop stops on the
    // container itself.
    if (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(screen)) {
      if (auto top = navigation->topViewController()) {
        screen = top;
        continue;
      }
    }
    if (auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(screen)) {
      if (auto selected = tabs->selectedViewController()) {
        screen = selected;
        continue;
      }
    }
    break;
  }
  return screen;
}

bool isAlert(const ViewController& screen) { return dynamic_cast<const platform::ui::AlertController*>(&screen); }

bool asksQuestion(const ViewController& screen) {
  auto* alert = dynamic_cast<const platform::ui::AlertController*>(&screen);
  // More than one action means a choice; an alert with one action or none counts as a notice.
  return alert && alert->actions().size() > 1;
}

std::string screenName(const ViewController& screen) {
  // An alert with an empty title is named by its message: title "" and message "Saved" give alert
  // "Saved".
  if (auto* alert = dynamic_cast<const platform::ui::AlertController*>(&screen)) {
    std::string title = alert->title().value_or("");
    if (title.empty()) title = alert->message.value_or("");
    return "alert \"" + title + "\"";
  }
  const std::string kind = screen.kind();
  // A subclass's kind wins; only the plain kind, or an empty one, falls back to the storyboard
  // identifier, then the title, then "untitled".
  if (kind != "ViewController" && !kind.empty()) return kind;
  if (!screen.storyboardIdentifier.empty()) return screen.storyboardIdentifier;
  return "\"" + screen.title().value_or("untitled") + "\"";
}

bool needsWayBack(const ViewController& screen) {
  if (screen.presentingViewController()) return true;
  // Walks up through the parents, so a child inside a pushed or presented container counts too.
  // Each level is a stack's root only when the stack's front is that level itself.
  for (const ViewController* s = &screen; s; s = s->parent()) {
    if (s->presentingViewController()) return true;
    if (auto* navigation = s->navigationController()) {
      const auto& stack = navigation->viewControllers();
      if (stack.size() > 1 && stack.front().get() != s) return true;
    }
  }
  return false;
}

// The bar's back button is drawn from the navigation item and has no view.
bool isNavigationBack(const RenderedElement& element) { return element.isBackButton() && element.view.expired(); }

bool cancelSystemScreen(ViewController& screen) {
  if (auto* picker = dynamic_cast<platform::ui::ImagePickerController*>(&screen)) {
    picker->cancel();
    return true;
  }
  if (auto* mail = dynamic_cast<platform::ui::MailComposeViewController*>(&screen)) {
    mail->finish(platform::ui::MailComposeResult::Cancelled);
    return true;
  }
  return false;
}

namespace {

// The row that holds the element's view, for a control inside a row (a
// row's ">" or "Power" belongs to that row's device).
const RenderedElement* rowOf(const platform::ui::Rendering& shown, const RenderedElement& element) {
  // Superviews are searched nearest first, so the closest enclosing row wins. A row, or an element
  // whose view is gone, belongs to no row.
  auto view = element.view.lock();
  if (!view || element.kind == RenderedElement::Kind::Row) return nullptr;
  for (const platform::ui::View* v = view->superview(); v; v = v->superview()) {
    for (const auto& e : shown.elements) {
      if (e.kind == RenderedElement::Kind::Row && e.view.lock().get() == v) return &e;
    }
  }
  return nullptr;
}

}  // namespace

std::vector<Control> controlsOf(const platform::ui::Rendering& shown) {
  std::vector<Control> controls;
  std::map<std::string, int> seen;
  for (size_t i = 0; i < shown.elements.size(); ++i) {
    const RenderedElement& e = shown.elements[i];
    if (e.kind == RenderedElement::Kind::Tab || isNavigationBack(e)) continue;
    // A slider counts without tap or swipe, as touch drags it.
    const bool touchable = e.tap || e.swipe || e.kind == RenderedElement::Kind::Slider;
    if (!touchable) continue;
    std::string signature = std::string(1, letter(e.kind)) + " " + e.label;
    if (const RenderedElement* row = rowOf(shown, e)) signature += " @" + row->label;
    // Two "Power" buttons in row "Lamp" give "b Power @Lamp" and then "b Power @Lamp#2"; the first
    // keeps no suffix. The numbering follows the rendering's order, so it is stable only while
    // that order is.
    if (const int n = seen[signature]++; n > 0) signature += "#" + std::to_string(n + 1);
    // The index points into this rendering's elements and means nothing in another rendering.
    controls.push_back({signature, e.label, e.kind, i});
  }
  return controls;
}

const Control* findControl(const std::vector<Control>& controls, const std::string& signature) {
  for (const auto& c : controls) {
    // Returns the first match; signatures are unique within one controlsOf result.
    if (c.signature == signature) return &c;
  }
  return nullptr;
}

bool looksLikeClose(const std::string& label) {
  const std::string l = lowered(label);
  // Whole labels only, so "Close account" is not taken as a close.
  for (const char* word : {"close", "cancel", "done", "back", "ok", "x", "skip", "not now", "dismiss"}) {
    if (l == word) return true;
  }
  // Icons: "(ic_close)", "(cross_icon)", "(back_arrow)".
  return l.size() > 2 && l.front() == '(' &&
         (contains(l, "close") || contains(l, "cross") || contains(l, "back") || contains(l, "cancel"));
}

bool looksLikeCancel(const std::string& label) {
  const std::string l = lowered(label);
  // Unlike the close words, "ok" and "done" are absent, so an alert's confirming answer is never
  // taken for a cancel.
  for (const char* word : {"cancel", "no", "close", "not now", "later", "dismiss"}) {
    if (l == word) return true;
  }
  return false;
}

// A substring test, so "Unsaved changes" matches as well.
bool looksLikeSave(const std::string& label) { return contains(label, "save"); }

bool asksToDestroy(const ViewController& screen, const std::string& opener) {
  auto* alert = dynamic_cast<const platform::ui::AlertController*>(&screen);
  if (!alert) return false;
  // Title, message and opener are joined and searched for substrings, so "Reset password" or
  // "Removed" also match.
  const std::string words = alert->title().value_or("") + " " + alert->message.value_or("") + " " + opener;
  for (const char* word : {"delete", "remove", "reset", "factory"}) {
    if (contains(words, word)) return true;
  }
  return false;
}

bool swipeAway(ViewController& screen) {
  auto view = screen.viewIfLoaded();
  if (!view) return false;
  // The first enabled recognizer listening down or right that takes the simulated swipe ends the
  // search; down is tried before right.
  for (const auto& recognizer : view->gestureRecognizers()) {
    auto* swipe = dynamic_cast<platform::ui::SwipeGestureRecognizer*>(recognizer.get());
    if (!swipe || !swipe->isEnabled) continue;
    for (auto direction : {platform::ui::SwipeDown, platform::ui::SwipeRight}) {
      if ((swipe->direction & direction) && swipe->simulateSwipe(direction)) return true;
    }
  }
  return false;
}

bool touch(const RenderedElement& element) {
  switch (element.kind) {
    case RenderedElement::Kind::Slider: {
      auto slider = std::dynamic_pointer_cast<platform::ui::Slider>(element.view.lock());
      if (!slider) return false;
      // A slider at its maximum goes to its minimum, and any other value to its maximum, so
      // repeated touches swing between the ends.
      const float to = slider->value() < slider->maximumValue ? slider->maximumValue : slider->minimumValue;
      return slider->slide(to);
    }
    // true is the same direction as the swipe command's "left", which shows the next page.
    case RenderedElement::Kind::Pages: return element.swipe && element.swipe(true);
    default: return element.tap && element.tap();
  }
}

}  // namespace razad::crawl
