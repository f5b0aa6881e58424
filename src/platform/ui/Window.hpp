#pragma once
// A window: the top of a view hierarchy, with a root controller that can be
// swapped. A window is hidden until made visible; while it is visible its
// root controller is in view (and gets the appearance calls when it changes).
// Windows at a higher level lie above the others (alerts above the normal
// level).
#include <memory>

#include "platform/ui/View.hpp"
#include "platform/ui/ViewController.hpp"

namespace platform::ui {

enum class UserInterfaceStyle { Unspecified, Light, Dark };

class Window : public View {
 public:
  static constexpr double kLevelNormal = 0;
  static constexpr double kLevelStatusBar = 1000;
  static constexpr double kLevelAlert = 2000;

  Window();
  explicit Window(const Rect& frame);
  ~Window() override;
  const char* kind() const override { return "Window"; }

  std::shared_ptr<ViewController> rootViewController() const { return root_; }
  // Replaces the root: its view becomes the window's bottom subview; when the
  // window is visible the old root goes out of view and the new one in.
  void setRootViewController(std::shared_ptr<ViewController> controller);

  void makeKeyAndVisible();
  void makeKey();
  bool isKeyWindow() const;
  void setHidden(bool hidden) override;

  double windowLevel = kLevelNormal;
  UserInterfaceStyle overrideUserInterfaceStyle = UserInterfaceStyle::Unspecified;

  // The controller a person is looking at: the end of the root's chain of
  // presented controllers (the root when it presents nothing).
  std::shared_ptr<ViewController> topPresentedController() const;

 private:
  std::shared_ptr<ViewController> root_;
};

using WindowPtr = std::shared_ptr<Window>;

}  // namespace platform::ui
