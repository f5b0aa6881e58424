#pragma once
// A small application with one widget of each kind the launcher's commands
// drive, for the launcher's own tests: a tab bar with a home screen (a text
// field, a button that greets in an alert, a switch, a slider and a list of
// rooms that open a room screen) and an about screen.
#include <memory>

#include "platform/ui/Application.hpp"

namespace razad_test {

class LauncherFixtureDelegate : public platform::ui::ApplicationDelegate {
 public:
  bool didFinishLaunching(const platform::Value::Map& options) override;
};

}  // namespace razad_test
