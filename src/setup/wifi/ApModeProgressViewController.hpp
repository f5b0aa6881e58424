#pragma once
// The access-point set-up running: two images and two texts show its
// progress, an activity indicator its waits; a banner reports success and,
// confirmed, leads on (the gateway to its result screen, a new fan to its
// naming screen); a failure pushes the result screen with "Oops!". Owns its
// presenter, which holds it weakly. Scene "ApModeProgressViewController",
// opened with open(). Main thread only (the presenter's calls arrive there).
#include <memory>
#include <optional>
#include <string>

#include "platform/SecureClear.hpp"
#include "platform/ui/ActivityIndicatorView.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/home/BannerView.hpp"
#include "setup/wifi/ConfigWifiDevicePresenter.hpp"

class ApModeProgressViewController : public BaseViewController,
                                     public ConfigWifideviceViewprotocol,
                                     public BannerDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "ApModeProgressViewController";
  // The set-up of `device` onto the home network `ssid` with `password`,
  // pushed on the opener's navigation without animation. Nothing opens
  // without a device. The screen holds the password only until its
  // presenter has handed it to the device.
  static std::shared_ptr<ApModeProgressViewController> open(platform::ui::ViewController& opener,
                                                            std::shared_ptr<SmartDeviceObject> device,
                                                            std::string ssid, platform::SecretText password,
                                                            std::optional<platform::LocationCoordinate> coordinate);
  const char* kind() const override { return "ApModeProgressViewController"; }
  ~ApModeProgressViewController() override;

  std::weak_ptr<platform::ui::ImageView> progressImageView;
  std::weak_ptr<platform::ui::ImageView> statusImageView;
  std::weak_ptr<platform::ui::Label> titleLabel;
  std::weak_ptr<platform::ui::Label> descriptionLabel;
  std::weak_ptr<platform::ui::ActivityIndicatorView> activityIndicator;
  std::shared_ptr<ConfigWifiDevicePresenter> presenter;
  std::shared_ptr<BannerView> banner = std::make_shared<BannerView>();

  void loadView() override;
  void viewDidLoad() override;

  // ConfigWifideviceViewprotocol
  void updateProgress(const ApModeProgress& progress) override;
  void showConnectedBanner() override;
  void showFailure() override;
  void setActivityRunning(bool running) override;
  void presentAlert(const std::string& title, const std::string& message) override;
  // BannerDelegate
  void bannerButtonTapped() override;

  void continueAfterSuccess();

 private:
  static std::shared_ptr<ApModeProgressViewController> instantiate();

  std::shared_ptr<SmartDeviceObject> device;
  std::optional<std::string> ssid;
  platform::SecretText password;
  std::optional<platform::LocationCoordinate> coordinate;
};
