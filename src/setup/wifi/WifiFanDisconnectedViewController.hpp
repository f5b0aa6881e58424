#pragma once
// The card that slides up over a screen when a Wi-Fi fan has no recent report
// of being connected. It closes on a tap on the dimmed area, on a downward
// swipe that ends 200 pt or more down, or as soon as a live status reports
// that fan connected. Scene "WifiFanDisconnectedViewController", opened with
// open(). Main thread.
//
// States: hidden (loaded, card height 0) -> shown (viewDidAppear, after the
// 0.5 s slide) -> closed (dismissAlert, handlePan, handleLiveStatus).
#include <memory>

#include "app/model/WifiFan.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ViewController.hpp"
#include "screens/common/FanDisconnectDelegate.hpp"

class WifiFanDisconnectedViewController : public platform::ui::ViewController {
 public:
  static constexpr const char* kSceneIdentifier = "WifiFanDisconnectedViewController";
  static constexpr double kCloseDistance = 200;
  // The card of `fan` presented over `opener`'s context; `delegate`, when
  // given, gets its tab bar back when the card closes. Nothing opens without
  // a fan.
  static std::shared_ptr<WifiFanDisconnectedViewController> open(platform::ui::ViewController& opener,
                                                                 std::shared_ptr<WifiFan> fan,
                                                                 std::weak_ptr<FanDisconnectDelegate> delegate);
  const char* kind() const override { return "WifiFanDisconnectedViewController"; }
  ~WifiFanDisconnectedViewController() override;

  std::weak_ptr<platform::ui::Label> fanNameLabel;
  std::weak_ptr<platform::ui::Label> titleLabel;
  std::weak_ptr<platform::ui::Label> descriptionLabel;
  std::weak_ptr<platform::ui::ImageView> statusImageView;
  std::weak_ptr<platform::ui::View> maskView;
  std::weak_ptr<platform::ui::View> alertView;
  platform::ui::Point viewTranslation;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  virtual void dismissAlert();
  virtual void handlePan(platform::ui::PanGestureRecognizer& pan);
  virtual void handleLiveStatus(const platform::Notification& notification);

 private:
  void springTo(double shift);
  void setTabBarHidden(bool hidden);
  std::optional<platform::NotificationCenter::Token> observer_;
  static std::shared_ptr<WifiFanDisconnectedViewController> instantiate();

  std::shared_ptr<WifiFan> wifiFan;
  std::weak_ptr<FanDisconnectDelegate> delegate;
};
