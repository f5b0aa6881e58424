#pragma once
// The black message strips laid over the bottom of a screen: BannerView with
// a message and an action button (the zone screen's installer banner), and
// FanConnectionAlertView with a message only, a little higher. A second
// configure()/show() lays the same strip out again. Main thread.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ViewController.hpp"

class BannerDelegate {
 public:
  virtual ~BannerDelegate() = default;
  virtual void bannerButtonTapped() = 0;
};

class BannerView : public platform::ui::View {
 public:
  static constexpr const char* kButtonTitleColour = "#8C9CFF";
  BannerView();
  const char* kind() const override { return "BannerView"; }

  std::shared_ptr<platform::ui::Label> decpLabel;
  std::shared_ptr<platform::ui::Button> actionButton;
  std::weak_ptr<BannerDelegate> delegate;

  void configure(platform::ui::ViewController* controller, const std::optional<std::string>& message,
                 const std::optional<std::string>& buttonTitle, std::weak_ptr<BannerDelegate> delegate);
  void didTapOnOK();
};

class FanConnectionAlertView : public platform::ui::View {
 public:
  FanConnectionAlertView();
  const char* kind() const override { return "FanConnectionAlertView"; }

  std::shared_ptr<platform::ui::Label> decpLabel;

  void show(platform::ui::ViewController* controller, const std::optional<std::string>& message);
};
