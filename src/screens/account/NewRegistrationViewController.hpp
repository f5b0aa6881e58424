#pragma once
// Registration: name, e-mail address, mobile number, password and its
// confirmation, and the terms. Every field is checked while typed and when it
// loses focus; the register button is usable only when every check passes and
// the terms are accepted. A registered user goes on to the one-time-password
// screen. Scene "NewRegistrationViewController". Main thread only.
//
// The typed credentials (mobile number, password digest) go to the keychain
// only, where the sign-in after verification reads them.
#include <memory>
#include <string>

#include "cloud/CloudReply.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/FloatingLabelTextField.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ViewController.hpp"

class NewRegistrationViewController : public platform::ui::ViewController, public platform::ui::TextFieldDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "NewRegistrationViewController";
  static constexpr size_t kLongestPassword = 15;  // characters
  static std::shared_ptr<NewRegistrationViewController> instantiate();
  const char* kind() const override { return "NewRegistrationViewController"; }

  std::weak_ptr<platform::ui::FloatingLabelTextField> userNameTextField, emaiTextFeild, phoneNumberTextField,
      passwordTextField, confirmPasswordTextField;
  std::weak_ptr<platform::ui::Label> userNameErrorLabel, emaiErrorLabel, phoneNumberErrorLabel, passwordErrorLabel,
      confirmPasswordErrorLabel, errorMessageLabel;
  std::weak_ptr<platform::ui::Button> registrationButton, loginButton, termsAndConditionsButton,
      confirmPasswordButton;
  // True while the terms are not accepted (each tap on the checkbox flips it).
  bool isTermsSelected = true;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  bool validateName(const std::string& text);
  bool validateEmail(const std::string& text);
  bool validateMobileNumber(const std::string& text);
  bool validatePassword(const std::string& text);
  bool validateConfirmPassword(const std::string& text);
  void updateRegistrationButton();
  void termsAndCoditionAction();
  void termsAction();
  void privacypolocyButton();
  void registerAction();
  void handleRegistrationResponse(const CloudReply& reply);

  bool textFieldShouldChangeCharacters(platform::ui::TextField& field, platform::ui::TextRange range,
                                       const std::string& replacement) override;
  void textFieldDidEndEditing(platform::ui::TextField& field) override;

 private:
  bool judge(const std::weak_ptr<platform::ui::Label>& label, const char* failure);
  void showTick(bool shown, bool matches);
  void submitRegistration();
  void handleRegistrationSuccess(const platform::Json& reply);
  // The field's own text (the empty text without a field): a password is
  // read where it stands.
  const std::string& textOfField(const std::weak_ptr<platform::ui::FloatingLabelTextField>& field) const;
};
