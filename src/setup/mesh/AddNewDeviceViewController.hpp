#pragma once
// "Add Smart Device": the ways a new device joins the place. Switch boards
// through an installer's access, a mesh smart load through the scan wizard
// (its button is hidden on every appearance, the action stays connected),
// and a Wi-Fi fan. Scene "AddNewDeviceViewController". Main thread only.
#include <memory>
#include <string>

#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "screens/common/BaseViewController.hpp"

class AddNewDeviceViewController : public BaseViewController {
 public:
  static constexpr const char* kSceneIdentifier = "AddNewDeviceViewController";
  static std::shared_ptr<AddNewDeviceViewController> instantiate();
  const char* kind() const override { return "AddNewDeviceViewController"; }

  std::weak_ptr<platform::ui::Button> addSwitchButton, addDeviceBUtton, addWifiDeviceButton, backButn;
  std::weak_ptr<platform::ui::Label> titleLabel;
  std::weak_ptr<platform::ui::View> navigatioView;  // the header band
  std::string noWifi = "Ensure mobile is connected to WIFI to proceed";

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void addSwitchAction();
  void addDeviceAction();
  void addWifiDeviceAction();
  void didTapOnbackButton();
};
