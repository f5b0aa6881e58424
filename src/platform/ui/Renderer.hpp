#pragma once
// The text renderer: what a person would see, one widget per line, in the
// order of the view tree, with a short handle on everything a person could
// touch (b buttons and other taps, f text inputs, s switches, l sliders,
// r table and collection rows, t tabs, p pages that swipe).
//
//   [b1 < Back] == Title == [b2 Edit]     navigation bar
//   "text"                                label
//   [b3 Login]  [b4 Login (disabled)]     button; a disabled one has no handle
//   {f1 Password: ****|}                  text field (| while typing)
//   <s1 on>  <l1 50 of 0..100>            switch, slider
//   table:  -- Header --  r1 Kitchen | 2 devices >  << [b5 Delete]
//   tabs: [t1 *Home*] [t2 Care]           tab bar
//   +-- Alert! -- | message | [b6 OK] +-- alert on top
//   ~ "Device is offline"                 views laid over the window (toasts)
//   (( Loading... ))                      progress overlay
//
// Only the layer a person can reach gets handles: the topmost screen,
// presented screen or full-window view and what lies above it; nothing while
// the progress overlay blocks touches. A full-screen presentation hides what
// is beneath it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/IndexPath.hpp"

namespace platform::ui {

class View;
class ViewController;
class Window;

struct RenderedElement {
  enum class Kind { Button, TextInput, Switch, Slider, Row, Tab, Pages };
  std::string handle;
  Kind kind = Kind::Button;
  std::string label;            // the text shown for it
  std::weak_ptr<View> view;     // the widget, for typing, sliding and toggling
  std::function<bool()> tap;    // what a tap does (empty when a tap does nothing)
  std::function<bool(bool forward)> swipe;  // pages: turn forward or back

  // A back button: the navigation bar's ("< " and the previous screen's
  // title) or a screen's own button labelled the same way.
  bool isBackButton() const { return label.rfind("< ", 0) == 0; }
};

struct Rendering {
  std::string text;
  std::vector<RenderedElement> elements;
  bool blockedByOverlay = false;
  // The left-edge swipe of the navigation stack in front, when it has a
  // screen to go back to (empty otherwise).
  std::function<bool()> edgeSwipe;

  // The labels of the disabled controls of the layer in reach (shown, with
  // no handle).
  std::vector<std::string> disabled;

  // By handle, else by exact label, else by label ignoring case.
  const RenderedElement* find(const std::string& reference) const;
  // The label of the disabled control `reference` names, by label as find()
  // matches them; null when none.
  const std::string* findDisabled(const std::string& reference) const;
};

class Renderer {
 public:
  // Every visible window of the application, lowest level first.
  static Rendering render();
  static Rendering render(Window& window);
  // One screen on its own (tests), interactive.
  static Rendering render(ViewController& controller);
};

}  // namespace platform::ui
