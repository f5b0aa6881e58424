#pragma once
// Confirms that the installer has been let into the place and leads on to the
// configuration screen. Scene "AccesGrantedViewController". Main thread only.
#include <memory>

#include "app/model/PlaceAuthConfig.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "screens/common/BaseViewController.hpp"

class AccesGrantedViewController : public BaseViewController {
 public:
  static constexpr const char* kSceneIdentifier = "AccesGrantedViewController";
  static constexpr const char* kGrantedText = "You have successfully granted access to ";
  static std::shared_ptr<AccesGrantedViewController> instantiate();
  const char* kind() const override { return "AccesGrantedViewController"; }

  std::weak_ptr<platform::ui::Button> proceedButton;
  std::weak_ptr<platform::ui::Label> electricianNameLabel;
  PlaceAuthConfig placeAuthConfigObj;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void proceedButtonAction();
};
