#pragma once
// The activity overlay shown during network work. Every operation returns at
// once and does its work on the main queue, so it may be called from any
// thread; calls made in one order are carried out in that order.
//   show            fade durations 0, default mask "custom" (the screen is
//                   dimmed and touches beneath are blocked), spinner, no text
//   showWithStatus  the same with the text below the spinner
//   showError       fade durations 0, the error state with the text; the mask
//                   is left as it was
//   hide            dismisses the overlay
#include <optional>
#include <string>

class ProgressView {
 public:
  static void show();
  static void showWithStatus(std::optional<std::string> status);
  static void showError(std::optional<std::string> status);
  static void hide();
};
