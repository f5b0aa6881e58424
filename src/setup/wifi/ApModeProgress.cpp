/*
 * Builds the fixed progress values of the access-point set-up. Each factory passes two image
 * names, a title, a description and a success flag through make(). Only the two success results
 * set the flag to true. The two in-progress values differ only in their status image and carry the
 * caller's message, which may be nullopt.
 */
#include "setup/wifi/ApModeProgress.hpp"

namespace {

ApModeProgress make(const char* progress, const char* status, const char* title, std::optional<std::string> text,
                    bool success) {
  return ApModeProgress{progress, status, title, std::move(text), success};
}

}  // namespace

ApModeProgress ApModeProgress::failureResult() {
  return make("ap_progress0", "failed_setup", "Oops!",
              "There was some problem trying to configure your device, please try again or reach customer centre "
              "for assistance",
              false);
}

ApModeProgress ApModeProgress::gatewaySuccessResult() {
  return make("ap_progress3", "completed_setup", "Awesome! You are all set",
              "You can now enjoy your Gateway with just a touch", true);
}

ApModeProgress ApModeProgress::fanSuccessResult() {
  return make("ap_progress3", "completed_setup", "Awesome! You are all set",
              "You can now enjoy your SmartFan with just a touch", true);
}

ApModeProgress ApModeProgress::connecting() {
  return make("ap_progress1", "apmode_connecting", "Connecting to your WiFi  network",
              "Make sure device is in powered ON position (through the physical switch) at this point", false);
}

ApModeProgress ApModeProgress::onHomeNetwork(const std::optional<std::string>& message) {
  // Uses the "apmode_connected" status image, where configured() uses "apmode_completed"; a
  // nullopt message leaves the description empty.
  return make("ap_progress2", "apmode_connected", "Configuration in progress", message, false);
}

ApModeProgress ApModeProgress::configured(const std::optional<std::string>& message) {
  return make("ap_progress2", "apmode_completed", "Configuration in progress", message, false);
}
