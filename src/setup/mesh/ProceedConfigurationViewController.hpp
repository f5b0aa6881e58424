#pragma once
// The intro of the installer flow: explains that an installer sets up the
// switch boards (or, opened from the configuration screen, the gateway) and
// leads to the phone-number screen. Scene "ProceedConfigurationViewController"
// of storyboard "Main". Main thread only.
#include <memory>

#include "platform/ui/Button.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ViewController.hpp"

class ProceedConfigurationViewController : public platform::ui::ViewController {
 public:
  static constexpr const char* kSceneIdentifier = "ProceedConfigurationViewController";
  // Pushed without animation on the opener's navigation, over the full
  // screen; `fromConfigStatus` when the configuration status screen opens it.
  static std::shared_ptr<ProceedConfigurationViewController> open(platform::ui::ViewController& opener,
                                                                  bool fromConfigStatus);
  const char* kind() const override { return "ProceedConfigurationViewController"; }

  std::weak_ptr<platform::ui::Button> proceedButton, backButton;
  std::weak_ptr<platform::ui::Label> titleLabel, decpLabel;
  std::weak_ptr<platform::ui::ImageView> statusImageView;

  // Opened from the configuration screen to add a gateway.
  bool isFromConfigStatus() const { return isFromConfigStatus_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void proceedButtonAction();
  void backButtonAction();

 private:
  static std::shared_ptr<ProceedConfigurationViewController> instantiate();

  bool isFromConfigStatus_ = false;
};
