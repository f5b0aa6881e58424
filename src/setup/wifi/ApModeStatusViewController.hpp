#pragma once
// The result of an access-point set-up: success or "Oops!", with "Try again"
// (back to the new-device screen), "Add another device" (after a new fan's
// naming), home, and the customer-care help. On appearing it uploads the
// place's device records that the cloud does not have yet. Scene
// "ApModeStatusViewController", opened with open(). Main thread; the cache
// work runs on the cache queue.
#include <memory>
#include <optional>
#include <string>

#include "app/model/SmartDevice.hpp"
#include "app/model/WifiFan.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "screens/common/BaseViewController.hpp"
#include "setup/wifi/ApModeProgress.hpp"

class ApModeStatusViewController : public BaseViewController {
 public:
  static constexpr const char* kSceneIdentifier = "ApModeStatusViewController";
  static constexpr int kAddAnotherTag = 100;
  static constexpr int kTryAgainTag = 200;
  // The result `progress` pushed with animation on the opener's navigation;
  // `fan` is the new fan just named (nothing after a gateway or a failure).
  static std::shared_ptr<ApModeStatusViewController> open(platform::ui::ViewController& opener,
                                                          ApModeProgress progress,
                                                          std::shared_ptr<WifiFan> fan = nullptr);
  const char* kind() const override { return "ApModeStatusViewController"; }

  std::weak_ptr<platform::ui::ImageView> progressImageView;
  std::weak_ptr<platform::ui::ImageView> statusImageView;
  std::weak_ptr<platform::ui::Label> titleLabel;
  std::weak_ptr<platform::ui::Label> descriptionLabel;
  std::weak_ptr<platform::ui::Button> retryButton;
  std::weak_ptr<platform::ui::Button> gotoHomeButton;
  std::weak_ptr<platform::ui::Button> helpButtonButton;

  static std::string helpText();

  void loadView() override;
  void viewWillAppear(bool animated) override;

  void retryButtonAction();
  void gotoHomeButtonAction();
  void helpButtonAction();

 private:
  static std::shared_ptr<ApModeStatusViewController> instantiate();
  void configure(const std::optional<ApModeProgress>& progress);
  void syncUnsyncedDevices();
  bool isAddDeviceInStack() const;
  void callCustomerCare();

  std::optional<ApModeProgress> apModeProgress;
  std::shared_ptr<WifiFan> wifiFan;
};
