#pragma once
// The card on which a person chooses between the Internet (through the
// gateway) and Bluetooth. The Internet is offered only once the gateway's
// loop-back test has completed. The card is removed through the
// selection-alert manager. Scene "SelectionAlertViewController". Main thread.
#include <memory>

#include "platform/ui/Button.hpp"
#include "platform/ui/ViewController.hpp"

class SelectBleOrGateWayDelegate {
 public:
  virtual ~SelectBleOrGateWayDelegate() = default;
  virtual void didSelectBluetooth() = 0;
  virtual void didSelectInternet() = 0;
};

class SelectionAlertViewController : public platform::ui::ViewController {
 public:
  static constexpr const char* kSceneIdentifier = "SelectionAlertViewController";
  static std::shared_ptr<SelectionAlertViewController> instantiate();
  const char* kind() const override { return "SelectionAlertViewController"; }

  std::weak_ptr<platform::ui::Button> internetButton;
  std::weak_ptr<platform::ui::Button> bluetoothButton;
  std::weak_ptr<platform::ui::View> customView;
  std::weak_ptr<SelectBleOrGateWayDelegate> delegate;

  void loadView() override;
  void viewDidLoad() override;
  void selectBluetooth();
  void selectInternet();
};
