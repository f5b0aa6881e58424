#include "utilities/ProgressView.hpp"

#include "platform/Dispatch.hpp"
#include "platform/ui/ProgressHUD.hpp"

using platform::ui::ProgressHUD;

namespace {

void setNoFades() {
  ProgressHUD::setFadeInAnimationDuration(0);
  ProgressHUD::setFadeOutAnimationDuration(0);
}

}  // namespace

void ProgressView::show() {
  platform::DispatchQueue::main().async([] {
    setNoFades();
    ProgressHUD::setDefaultMaskType(platform::ui::ProgressHUDMaskType::Custom);
    ProgressHUD::show();
  });
}

void ProgressView::showWithStatus(std::optional<std::string> status) {
  platform::DispatchQueue::main().async([status = std::move(status)] {
    setNoFades();
    ProgressHUD::setDefaultMaskType(platform::ui::ProgressHUDMaskType::Custom);
    if (status) {
      ProgressHUD::show(*status);
    } else {
      ProgressHUD::show();
    }
  });
}

void ProgressView::showError(std::optional<std::string> status) {
  platform::DispatchQueue::main().async([status = std::move(status)] {
    setNoFades();
    ProgressHUD::showError(status);
  });
}

void ProgressView::hide() {
  platform::DispatchQueue::main().async([] { ProgressHUD::dismiss(); });
}
