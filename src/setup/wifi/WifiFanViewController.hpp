#pragma once
// The control screen of one Wi-Fi fan: its name, room and level, power, five
// level buttons, one level up or down, and a menu for renaming,
// re-configuring, rebooting, self-diagnostics and deleting. Its presenter
// (WifiFanViewPresenter) is made on every appearance and dropped when the
// screen disappears. While shown it is the connectivity manager's message
// delegate. Scene "WifiFanViewController", opened with open(); it hears
// the naming screen's new name as its EditFanDelegate. Main thread.
#include <array>
#include <memory>
#include <string>

#include "connectivity/StatusMessageDelegate.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ViewController.hpp"
#include "screens/common/SetupScreens.hpp"
#include "setup/wifi/WifiFanViewPresenter.hpp"

class WifiFanViewController : public platform::ui::ViewController,
                              public WifiFanViewProtocol,
                              public StatusMessageDelegate,
                              public EditFanDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "WifiFanViewController";
  // The control screen of `fan`, pushed on the opener's navigation. Nothing
  // opens without a fan.
  static std::shared_ptr<WifiFanViewController> open(platform::ui::ViewController& opener,
                                                     std::shared_ptr<WifiFan> fan);
  const char* kind() const override { return "WifiFanViewController"; }
  ~WifiFanViewController() override;

  // oneSpeedBtn ... fiveSpeedBtn: levels 1 to 5.
  std::array<std::weak_ptr<platform::ui::Button>, 5> speedButtons;
  std::weak_ptr<platform::ui::Button> fanOperationButton;
  std::weak_ptr<platform::ui::Button> backButton;
  std::weak_ptr<platform::ui::Label> titleLabel;
  std::weak_ptr<platform::ui::View> navigatioView;
  std::weak_ptr<platform::ui::ImageView> fanPalateImageView;
  std::weak_ptr<platform::ui::Label> currentSpeedLabel;
  std::weak_ptr<platform::ui::Label> roomNameLabel;
  std::weak_ptr<platform::ui::Button> menuButton;
  std::weak_ptr<platform::ui::Button> increaseButton;
  std::weak_ptr<platform::ui::Button> decreaseButton;
  std::weak_ptr<platform::ui::View> arcView;
  std::shared_ptr<WifiFanViewPresenter> presenter;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // Actions.
  void speedAction(int level);
  void fanOperationAction();
  void increase();
  void decrease();
  void menuButtonAction();
  void goBackAction();
  // EditFanDelegate: the naming screen's new name, on the fan and the title.
  void didUpdateName(const std::string& name) override;

  // WifiFanViewProtocol
  void showFan(std::shared_ptr<WifiFan> fan) override;
  void showDisconnectedAlert() override;
  void showMessage(const std::string& message) override;
  void showDeleteFailed() override;
  void close() override;
  void showAlert(const std::string& title, const std::string& message) override;
  // StatusMessageDelegate: the Wi-Fi family's codes become toasts.
  void showStatusMessage(ConnectionError code, DeviceIdentifier family) override;

  void renderFanState(bool on, int64_t level);

  // The fan it was opened with (the naming screen's new name lands on it).
  const std::shared_ptr<WifiFan>& wifiFan() const { return wifiFan_; }

 private:
  std::shared_ptr<WifiFan> presentersFan() const { return presenter ? presenter->smartWifiFan : nullptr; }
  // The fan the screen shows: the presenter's, else the one it was opened with.
  std::shared_ptr<WifiFan> shownFan() const { return presentersFan() ? presentersFan() : wifiFan_; }
  bool fanIsOn() const;
  void showMoreActions();
  void confirmDelete();
  // Runs `action` when the Internet is reachable, else shows status 2.
  void whenOnline(void (WifiFanViewPresenter::*action)());
  static std::shared_ptr<WifiFanViewController> instantiate();

  std::shared_ptr<WifiFan> wifiFan_;
};
