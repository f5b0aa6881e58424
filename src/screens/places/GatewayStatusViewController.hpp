#pragma once
// The gateway card: one gateway's state (not configured, connected,
// disconnected) over the dimmed screen that opened it, with the menus that
// rename, reconfigure, test, reboot and delete it through GatewayPresenter.
// The state texts are fixed when the view loads. Each appearance makes a new
// presenter; each disappearance detaches and drops it. Scene
// "GatewayStatusViewController". Main thread.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ViewController.hpp"
#include "screens/common/SetupScreens.hpp"
#include "screens/places/GatewayPresenter.hpp"
#include "screens/places/GatewayViewProtocol.hpp"

class GatewayDevice;

// The screen that opens the card.
class GatewayStatuDelegate {
 public:
  virtual ~GatewayStatuDelegate() = default;
  virtual void gatewayDidDelete() = 0;
  virtual void gatewayStatusDidDismiss() = 0;
};

class GatewayStatusViewController : public platform::ui::ViewController,
                                    public GatewayViewProtocol,
                                    public EditFanDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "GatewayStatusViewController";
  // The customer-care telephone number behind "CALL".
  static constexpr const char* kCareNumberSetting = "care.phoneNumber";
  static constexpr const char* kDefaultCareNumber = "1800000000";
  // Sets the gateway and the delegate and presents the card, wrapped in a
  // navigation controller, over the whole of `opener`.
  static std::shared_ptr<GatewayStatusViewController> open(platform::ui::ViewController& opener,
                                                            std::shared_ptr<GatewayDevice> gateway,
                                                            std::weak_ptr<GatewayStatuDelegate> delegate);
  const char* kind() const override { return "GatewayStatusViewController"; }

  std::weak_ptr<platform::ui::Label> titleLabel;
  std::weak_ptr<platform::ui::Label> decpLabel;
  std::weak_ptr<platform::ui::Button> menuButton;
  std::weak_ptr<platform::ui::Button> configureGatewayButton;
  std::weak_ptr<platform::ui::Button> helpCentreButoon;
  std::weak_ptr<platform::ui::View> modelView;

  std::shared_ptr<GatewayPresenter> presenter;
  static std::string helpText();

  // The gateway it shows (the record the presenter works on) and whom it
  // tells, as it was opened.
  const std::shared_ptr<GatewayDevice>& gateway() const { return gateway_; }
  const std::weak_ptr<GatewayStatuDelegate>& gatewayDelegate() const { return gatewayDelegate_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void updateStatus();
  void menuButtonAction();
  void reconfigureGatewayAction();
  void helpCentreAction();
  void respondToSwipeGesture();
  // EditFanDelegate: the naming screen's new name, in memory only.
  void didUpdateName(const std::string& name) override;

  // GatewayViewProtocol
  void showGateways(const std::vector<std::shared_ptr<GatewayDevice>>&) override {}
  void showAlert(const std::string& title, const std::string& message) override;
  void showProgress(const std::string& text) override;
  void hideProgress() override;
  void provisioningFailed(const std::string& message) override;
  void provisioningCompleted() override;
  void uploadCompleted(bool) override {}
  void showToast(const std::string& text) override;
  void gatewayDeleted() override;
  void deleteTimedOut() override;

 private:
  void showMoreSheet();
  void confirmDelete();
  void fadeAndDismiss(bool tellDismissed);
  static std::shared_ptr<GatewayStatusViewController> instantiate();

  std::shared_ptr<GatewayDevice> gateway_;
  std::weak_ptr<GatewayStatuDelegate> gatewayDelegate_;
};
