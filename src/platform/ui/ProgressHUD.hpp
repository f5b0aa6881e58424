#pragma once
// The progress overlay: a modal spinner with an optional status text, a
// progress value, and success, error and info states, over a mask that dims
// the screen and (unless the mask is None) blocks touches beneath it.
//
// Every call, from any thread, only queues its work on the main queue, so
// calls take effect in the order made once the main queue runs. Success,
// error and info states dismiss themselves after a time that grows with the
// text: 0.06 s per character plus 0.5 s, kept between the minimum and
// maximum dismiss intervals. A later show cancels a pending dismissal.
// Dismissing takes the fade-out duration before the overlay is gone.
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace platform::ui {

enum class ProgressHUDMaskType { None = 1, Clear = 2, Black = 3, Gradient = 4, Custom = 5 };
enum class ProgressHUDStyle { Light, Dark, Custom };

class ProgressHUD {
 public:
  enum class Kind { Indicator, Progress, Success, Error, Info, Image };

  struct State {
    bool visible = false;
    Kind kind = Kind::Indicator;
    std::optional<std::string> status;
    float progress = 0;
    std::string imageName;
    ProgressHUDMaskType maskType = ProgressHUDMaskType::None;
    // Settings.
    ProgressHUDMaskType defaultMaskType = ProgressHUDMaskType::None;
    ProgressHUDStyle defaultStyle = ProgressHUDStyle::Light;
    double fadeInAnimationDuration = 0.15;
    double fadeOutAnimationDuration = 0.15;
    double minimumDismissTimeInterval = 5.0;
    double maximumDismissTimeInterval = std::numeric_limits<double>::infinity();
    double graceTimeInterval = 0;
    int showCount = 0;  // how many times it was shown, for tests
  };

  static void show();
  static void show(const std::string& status);
  static void showProgress(float progress, std::optional<std::string> status = std::nullopt);
  static void showSuccess(std::optional<std::string> status);
  static void showError(std::optional<std::string> status);
  static void showInfo(std::optional<std::string> status);
  static void showImage(const std::string& imageName, std::optional<std::string> status);
  static void setStatus(std::optional<std::string> status);
  static void dismiss();
  static void dismiss(double delay, std::function<void()> completion = {});

  static void setDefaultMaskType(ProgressHUDMaskType type);
  static void setDefaultStyle(ProgressHUDStyle style);
  static void setFadeInAnimationDuration(double seconds);
  static void setFadeOutAnimationDuration(double seconds);
  static void setMinimumDismissTimeInterval(double seconds);
  static void setMaximumDismissTimeInterval(double seconds);

  // Reading, on the main thread, after the main queue has run.
  static const State& state();
  static bool isVisible() { return state().visible; }
  // Whether a person's touches beneath are blocked.
  static bool blocksTouches() { return state().visible && state().maskType != ProgressHUDMaskType::None; }
  // How long a success, error or info state with this text stays up.
  static double displayDuration(const std::optional<std::string>& status);
};

}  // namespace platform::ui
