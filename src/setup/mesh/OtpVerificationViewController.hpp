#pragma once
// The installer's one-time password in four digit boxes, shown while the
// homeowner passes it on. While the screen is shown it borrows the status
// agent; a status of 1 to 3 means the installer is in, and the access-granted
// screen follows. "view.type" is "verify" from the moment it loads. Scene
// "OtpVerificationViewController". Main thread only.
//
// Status replies, from its own request at load or from the agent:
//   "status" 1..3             stop the agent (when it came from it), open access granted
//   else an "otp" text        show its first four characters
//   else                      nothing
#include <memory>
#include <string>
#include <vector>

#include "app/model/PlaceAuthConfig.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TextField.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/places/InstallerConfigSeam.hpp"

class OtpVerificationViewController : public BaseViewController,
                                      public ConfigurationViewProtocol,
                                      public platform::ui::TextFieldDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "OtpVerificationViewController";
  static constexpr size_t kDigits = 4;
  // The installer's code `otpArray` (one character each) for `config`, shown
  // from `opener` as `how`.
  static std::shared_ptr<OtpVerificationViewController> open(platform::ui::ViewController& opener,
                                                             PlaceAuthConfig config,
                                                             std::vector<std::string> otpArray, ShowAs how);
  const char* kind() const override { return "OtpVerificationViewController"; }

  std::weak_ptr<platform::ui::TextField> otpOneDigitTextField, otpTwoDigitTextField, otpThreeDigitTextField,
      otpFourDigitTextField;
  std::weak_ptr<platform::ui::Label> electricianNameLabel, electricianMobileNoLabel;
  std::weak_ptr<platform::ui::View> detailsShadowView, otpShadow;
  std::weak_ptr<platform::ui::Button> gobackToHome;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void touchesBegan(platform::ui::Point) override;

  void getConfigStatus();
  void gotoHome();
  // The four boxes' texts, in order.
  std::vector<std::string> shownDigits() const;

  void didReceiveConfigStatus(const platform::Json& reply) override { handleStatus(reply, true); }
  bool textFieldShouldReturn(platform::ui::TextField& field) override;

 private:
  static std::shared_ptr<OtpVerificationViewController> instantiate();
  void handleStatus(const platform::Json& reply, bool fromAgent);
  // The first four characters in the boxes; fewer leave them as they are.
  void showDigits(const std::vector<std::string>& characters);
  void showInstaller();
  void openAccessGranted(const platform::Json& reply);

  PlaceAuthConfig placeAuthConfigObj;
  std::vector<std::string> otpArray;
};
