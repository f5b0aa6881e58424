#pragma once
// The launcher's own small application, shown until the real application's
// start-up is wired in: a tab bar with a home screen (a text field, a
// button that greets in an alert, a switch, a slider and a list of rooms that
// open a room screen) and an about screen.
#include <memory>

#include "platform/ui/Application.hpp"

namespace razad {

class DemoAppDelegate : public platform::ui::ApplicationDelegate {
 public:
  bool didFinishLaunching(const platform::Value::Map& options) override;
};

}  // namespace razad
