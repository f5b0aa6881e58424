#pragma once
// The application-mode pop-up: two radio buttons (Bluetooth and gateway, or
// Bluetooth only) over a dimmed background, set from the current place's
// gateway flag in the cache (`gwEnabled` 1: gateway; anything else, or no
// cache: Bluetooth only), and OK, which hands the pick to the delegate's
// confirmation and closes. Scene "ModeSelectionViewController". Main thread.
#include <memory>

#include "platform/ui/Button.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/settings/ModeSelectionDeleagte.hpp"
#include "utilities/AppModeEnum.hpp"

class ModeSelectionViewController : public BaseViewController {
 public:
  static constexpr const char* kSceneIdentifier = "ModeSelectionViewController";
  static std::shared_ptr<ModeSelectionViewController> instantiate();
  const char* kind() const override { return "ModeSelectionViewController"; }

  std::weak_ptr<platform::ui::Button> enableButton;
  std::weak_ptr<platform::ui::Button> disableButton;
  std::weak_ptr<platform::ui::View> customView;
  std::weak_ptr<ModeSelectionDeleagte> delegate;
  const std::string uncheck = "radio_button_unselected";
  const std::string check = "radio_button_selected";
  AppModeEnum selectedMode;

  ModeSelectionViewController();
  void loadView() override;
  void viewDidLoad() override;

  void enableButtonAction();
  void disableButtonAction();
  void okButtonAction();

 private:
  void showRadios(bool gateway);
};
