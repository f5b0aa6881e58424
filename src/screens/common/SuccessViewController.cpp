/*
 * Builds and shows the full-screen success pop-up. present makes the scene, copies the content
 * into alertContent and presents it. loadView builds the views and keeps only weak pointers to
 * them, since the view tree holds them. viewDidLoad then reads alertContent into the image and the
 * label, so the content must be set before the view loads.
 */
#include "screens/common/SuccessViewController.hpp"

#include "platform/ui/Image.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/common/ScreenChrome.hpp"

using namespace platform::ui;

std::shared_ptr<SuccessViewController> SuccessViewController::instantiate() {
  return instantiateScene<SuccessViewController>();
}

bool SuccessViewController::present(ViewController& presenter, const SuccessAlertStruct& content) {
  auto popUp = instantiate();
  if (!popUp) return false;
  popUp->alertContent = content;
  popUp->modalPresentationStyle = ModalPresentationStyle::FullScreen;
  presenter.present(popUp, true);
  return true;
}

void SuccessViewController::loadView() {
  ViewController::loadView();
  auto back = std::make_shared<View>();
  auto imageBack = std::make_shared<View>();
  auto image = std::make_shared<ImageView>();
  auto details = std::make_shared<Label>();
  details->numberOfLines = 0;
  auto close = std::make_shared<Button>();
  close->setTitle("Close");
  close->addTarget(this, [this](Control&) { closeButtonAction(); }, TouchUpInside);
  imageBack->addSubview(image);
  back->addSubview(imageBack);
  back->addSubview(details);
  back->addSubview(close);
  view()->addSubview(back);
  cutsomBackView = back;
  imageBackView = imageBack;
  alertImageView = image;
  detailsLabel = details;
  closeButton = close;
}

void SuccessViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  setTabBarHidden(*this, true);
  // With no content or no image name, the stored name is empty and the image is looked up by that
  // empty name.
  shownImageName_ = alertContent && alertContent->imageName ? *alertContent->imageName : "";
  if (auto image = alertImageView.lock()) image->image = Image::named(shownImageName_);
  if (auto details = detailsLabel.lock())
    details->setText(alertContent && alertContent->decp ? alertContent->decp : std::nullopt);
}

void SuccessViewController::closeButtonAction() {
  // Holds a strong reference so the controller outlives the dismissal, even when dismissing drops
  // the presenter's hold on it.
  auto keep = shared_from_this();
  dismiss(true);
}
