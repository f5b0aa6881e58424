#pragma once
// Additions to the screens: the coloured strip behind the status bar and the
// "Connection Unsuccessful" alerts. Main thread only.
#include <functional>
#include <string>

#include "platform/ui/AlertController.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/ViewController.hpp"

// RGB (52, 61, 108): the strip behind the status bar.
platform::ui::Color statusBarBlue();

// Paints the strip behind the status bar. From system version 13 on, a view
// of that colour is pinned to the top of the screen's view (the status bar's
// height, the view's width, centred) and, when the screen belongs to a tab
// bar controller, the tab bar gets a soft black shadow (offset 0, radius 2,
// opacity 0.3, not clipped). Earlier systems colour the status bar itself,
// which a headless phone does not have, so nothing happens there.
void setStatusBarColor(platform::ui::ViewController& controller);
// The same in white, without the tab bar's shadow.
void setWhiteStatusBar(platform::ui::ViewController& controller);

// Alerts titled "Connection Unsuccessful" with one "OK" button, styled
// (applyStyle) and presented by the screen without animation:
//   showConnectionUnsuccessfulAlert  "Please make sure your Internet is ON", no handler
//   showConnectionAlert              the given message, the given handler
//   showInternetOffAlert             "Please make sure your Internet is ON", a handler that does nothing
//   showBluetoothOffAlert            "Please Turn ON Bluetooth and make sure you are in range", likewise
void showConnectionUnsuccessfulAlert(platform::ui::ViewController& controller);
void showConnectionAlert(platform::ui::ViewController& controller, const std::string& message,
                         platform::ui::AlertAction::Handler handler);
void showInternetOffAlert(platform::ui::ViewController& controller);
void showBluetoothOffAlert(platform::ui::ViewController& controller);
