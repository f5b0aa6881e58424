#pragma once
// The success pop-up: an image and one sentence with a close button, shown
// full screen after an action has succeeded. Scene "SuccessViewController" of
// storyboard "Main". Closing only dismisses it: no delegate is told and
// nothing goes back to the caller. Main thread only.
#include <memory>
#include <optional>

#include "platform/ui/Button.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ViewController.hpp"
#include "screens/common/SuccessAlertStruct.hpp"

class SuccessViewController : public platform::ui::ViewController {
 public:
  static constexpr const char* kSceneIdentifier = "SuccessViewController";
  static std::shared_ptr<SuccessViewController> instantiate();
  // Made, given the content, set full screen and presented animated by
  // `presenter`; false when the scene cannot be made.
  static bool present(platform::ui::ViewController& presenter, const SuccessAlertStruct& content);
  const char* kind() const override { return "SuccessViewController"; }

  std::weak_ptr<platform::ui::View> cutsomBackView, imageBackView;
  std::weak_ptr<platform::ui::ImageView> alertImageView;
  std::weak_ptr<platform::ui::Button> closeButton;
  std::weak_ptr<platform::ui::Label> detailsLabel;

  std::optional<SuccessAlertStruct> alertContent;
  std::weak_ptr<EditSucessDelegate> delegate;  // kept for the callers; unused here

  void loadView() override;
  void viewDidLoad() override;
  void closeButtonAction();
  // The name of the image shown ("" without content or name).
  const std::string& shownImageName() const { return shownImageName_; }

 private:
  std::string shownImageName_;
};
