#pragma once
// What the application-mode pop-up asks of the screen that shows it (a screen
// inside the tab bar controller): confirm the gateway mode or the
// Bluetooth-only mode, each storing the place's gateway flag on its "OK".
// Main thread only.
namespace platform::ui {
class ViewController;
}

class ModeSelectionDeleagte {
 public:
  virtual ~ModeSelectionDeleagte() = default;
  // The screen itself, whose tab bar the pop-up shows again.
  virtual platform::ui::ViewController& modeSelectionScreen() = 0;
  virtual void showZoneOnlyAlert() = 0;
  virtual void showBluetoothOnlyAlert() = 0;
};
