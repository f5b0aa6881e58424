#pragma once
// The installer flow's phone-number screen: the homeowner types the
// installer's mobile number (up to ten digits) and asks the cloud for an
// authorisation; its one-time password opens the password screen. Without
// `isEnableBackButton` the screen is the flow's current step ("view.type"
// "electrician"). Scene "ElectricianVerifyViewController". Main thread only.
//
// The one-time password goes to the keychain (never the user defaults) until
// the flow reaches the home.
#include <memory>
#include <string>

#include "cloud/CloudReply.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/TextField.hpp"
#include "screens/common/BaseViewController.hpp"

class ElectricianVerifyViewController : public BaseViewController, public platform::ui::TextFieldDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "ElectricianVerifyViewController";
  static constexpr size_t kLongestPhoneNumber = 10;
  // Opened from another screen (with a back button): pushed without
  // animation on the opener's navigation, over the full screen.
  static std::shared_ptr<ElectricianVerifyViewController> open(platform::ui::ViewController& opener);
  const char* kind() const override { return "ElectricianVerifyViewController"; }

  std::weak_ptr<platform::ui::TextField> phoneNoTextField;
  std::weak_ptr<platform::ui::Button> generateOTPButton, backButton;

  // Opened from another screen rather than as the flow's current step.
  bool isEnableBackButton() const { return isEnableBackButton_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void touchesBegan(platform::ui::Point) override;

  void generateOTPBtnAction();
  void backButtonAction();
  void didTapOnbackButton();
  void handleVerifyReply(const CloudReply& reply);

  bool textFieldShouldChangeCharacters(platform::ui::TextField& field, platform::ui::TextRange range,
                                       const std::string& replacement) override;
  bool textFieldShouldReturn(platform::ui::TextField& field) override;

  // The phone field's rule: "." in the field shows as " " at once; an edit
  // stands when the text after it has at most ten characters, all digits.
  static bool phoneFieldAccepts(platform::ui::TextField& field, platform::ui::TextRange range,
                                const std::string& replacement);

 private:
  static std::shared_ptr<ElectricianVerifyViewController> instantiate();
  void didVerify(const platform::Json& reply);

  bool isEnableBackButton_ = false;
};
