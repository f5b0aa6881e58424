#pragma once
// The switch screen of one load, laid over the room: its name, the power
// button showing its state, and a menu to rename it, change its icon or move
// it in or out of Care. A swipe down closes it. Scene
// "SwitchPalateViewController", opened with open(). A new presenter is made each time it appears; while shown the screen
// takes the connectivity status codes. Main thread.
#include <functional>
#include <memory>

#include "app/model/BleDevice.hpp"
#include "connectivity/StatusMessageDelegate.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/home/SwitchPalatePresenter.hpp"

class SwitchPalateViewController : public BaseViewController, public SwitchViewProtocol, public EditSucessDelegate,
                                   public StatusMessageDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "SwitchPalateViewController";
  // The palette of the load `device` presented over `opener`; `onClose` runs
  // when it closes. Nothing opens without a load.
  static std::shared_ptr<SwitchPalateViewController> open(platform::ui::ViewController& opener,
                                                          std::shared_ptr<BleDevice> device,
                                                          std::function<void()> onClose);
  const char* kind() const override { return "SwitchPalateViewController"; }

  std::weak_ptr<platform::ui::Label> titleLabel;
  std::weak_ptr<platform::ui::Button> menuButton;
  std::weak_ptr<platform::ui::Button> statusButton;
  std::shared_ptr<SwitchPalatePresenter> presenter;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void statusButtonAction();
  void menuButtonAction();
  void close();

  void showSuccess(const SuccessAlertStruct& content) override;
  void reloadUI() override;
  void showFailure(const std::string& message) override;
  void editDidSucceed(bool isName) override;
  // The toast of a code about the Bluetooth road; other roads are not this screen's.
  void showStatusMessage(ConnectionError code, DeviceIdentifier family) override;

 private:
  static std::shared_ptr<SwitchPalateViewController> instantiate();

  std::shared_ptr<BleDevice> device;
  // Called once the screen closes, so that the opener shows what changed
  // while it was covered (a new name, icon or Care flag).
  std::function<void()> onClose;
};
