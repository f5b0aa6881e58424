#pragma once
// A short-lived text banner laid over whatever screen is showing, in the
// application's window, above every screen; it takes no input. Helper and
// Toast each own one (created on first use); the two are independent labels
// and may be on screen together, at the same place, the later on top.
//
// show(text):
//   1. takes the label out of its window (a banner still showing is replaced);
//   2. styles it: dark grey at alpha 0.7, white centred medium 14-point text,
//      corner radius 5 with clipping, as many lines as needed, alpha 0;
//   3. sets the text;
//   4. hosts it in the application delegate's window, else the key window,
//      else the first window; with no window at all nothing is shown;
//   5. constrains it: centre x on the window's, width 275, height 50, bottom
//      68 above the window's bottom, top at least 200 below the window's top;
//   6. fades it in over 0.5 s (ease-in);
//   7. two seconds after the call, on the main queue, fades it out over 0.9 s
//      (ease-in) and then takes it out of the window.
// Each call schedules its own fade-out; a later call does not cancel the
// fade-out of an earlier one. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Label.hpp"
#include "platform/ui/Window.hpp"

class KeyWindowBanner {
 public:
  static constexpr double kWidth = 275;
  static constexpr double kHeight = 50;
  static constexpr double kBottomMargin = 68;
  static constexpr double kMinimumTopMargin = 200;
  static constexpr double kFadeInSeconds = 0.5;
  static constexpr double kVisibleSeconds = 2.0;  // from the call to the start of the fade-out
  static constexpr double kFadeOutSeconds = 0.9;

  KeyWindowBanner();
  void show(const std::string& text);
  const std::shared_ptr<platform::ui::Label>& label() const { return state_->label; }

  // The window a banner goes to (see step 4), or null.
  static std::shared_ptr<platform::ui::Window> hostWindow();

 private:
  // Shared with the pending fade-outs, which hold it weakly: a banner that is
  // gone (a test reset it) leaves them nothing to do.
  struct State {
    std::shared_ptr<platform::ui::Label> label;
    // The constraints tying the label to its window, dropped with it.
    std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> constraints;
    void takeOutOfWindow();
  };
  std::shared_ptr<State> state_;
};
