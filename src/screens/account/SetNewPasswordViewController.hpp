#pragma once
// The last step of a password reset: the new password twice, sent as its
// SHA-512 digest with the user's identifier; a success alert whose button
// makes the sign-in screen the window's root. Scene
// "SetNewPasswordViewController". Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "cloud/CloudReply.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/FloatingLabelTextField.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ViewController.hpp"
#include "utilities/AlertDelegate.hpp"

class SetNewPasswordViewController : public platform::ui::ViewController,
                                     public platform::ui::TextFieldDelegate,
                                     public AlertDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "SetNewPasswordViewController";
  static constexpr size_t kLongestPassword = 30;  // characters
  // The new password of the user `userUuid`, pushed on the opener's navigation.
  static std::shared_ptr<SetNewPasswordViewController> open(platform::ui::ViewController& opener,
                                                            std::optional<std::string> mobile,
                                                            std::optional<std::string> email,
                                                            std::optional<std::string> userUuid);
  const char* kind() const override { return "SetNewPasswordViewController"; }

  std::weak_ptr<platform::ui::FloatingLabelTextField> passwordTextField, confirmPasswordField;
  std::weak_ptr<platform::ui::Label> passwordErrorLabel, confirmPasswordErrorLabel, errorMessageLabel;
  std::weak_ptr<platform::ui::Button> setNewpasswordButton;

  // The user whose password it sets, as it was opened.
  const std::optional<std::string>& uuid() const { return uuid_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  bool validatePassword(const std::string& text);
  bool validateConfirmPassword(const std::string& confirmation, const std::string& password);
  void updateSetPasswordButton(platform::ui::TextField& field, const std::string& proposed);
  void didTapOnSetPasswordButton();
  void handleResetPasswordResponse(const CloudReply& reply);
  void didTapOnBackButton();

  bool textFieldShouldChangeCharacters(platform::ui::TextField& field, platform::ui::TextRange range,
                                       const std::string& replacement) override;
  void didTapOnAlertAction() override;

 private:
  void setPasswordDetails(std::optional<std::string> mobile, std::optional<std::string> email,
                          std::optional<std::string> userUuid);
  void showResetSuccess();
  static std::shared_ptr<SetNewPasswordViewController> instantiate();

  std::optional<std::string> mobileNum_, emailId_, uuid_;
};
