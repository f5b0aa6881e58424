#pragma once
// The signed-in user's profile: the name (editable), the mobile number used to
// sign in (read-only) and the picture. A picked picture is kept on the phone
// at once; saving uploads the picture shown and then updates the name, which
// the phone keeps only once the cloud has confirmed it. The cloud's picture
// is downloaded each time the screen loads and replaces the stored one on
// screen. Scene "UserProfileViewController" of storyboard "Main". Main
// thread only; replies come back on the main queue and find the screen
// through a weak reference.
//
// Save:
//   checks (name, picture, network, user id) -> "Loading..."     saveUserDetailsAction
//   picture uploaded ("200") -> "Loading..." -> name sent         handleProfileResponse, handleUploadResult
//   name updated ("200") -> "Updated successfully", "Name" kept   handleUpdateUserResponse
//   refusal (999) -> the cloud's message; unreadable -> message; other -> nothing
#include <memory>

#include "cloud/CloudReply.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/TextField.hpp"
#include "screens/common/BaseViewController.hpp"
#include "utilities/ImagePicker.hpp"

class UserProfileViewController : public BaseViewController, public ImagePickerDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "UserProfileViewController";
  static std::shared_ptr<UserProfileViewController> instantiate();
  const char* kind() const override { return "UserProfileViewController"; }

  std::weak_ptr<platform::ui::TextField> nameTextFeild, numberTextFeild;
  std::weak_ptr<platform::ui::ImageView> profileImage;
  std::weak_ptr<platform::ui::Button> saveButton, changeProfileButton, forgotPasswordButton;
  std::shared_ptr<ImagePicker> imagePicker;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void backButtonAction();
  void changeProfileViewAction();
  void saveUserDetailsAction();
  void didTapOnForgotPassword();
  // The picked (edited) picture, or nothing when the person cancelled.
  void didSelect(platform::ui::ImagePtr image) override;

  void handleProfileResponse(const CloudReply& reply, const std::string& name);
  void handleUploadResult(const platform::Json& reply, const std::string& name);
  void handleUpdateUserResponse(const CloudReply& reply, const std::string& name);

 private:
  void setupButtons();
  void showDownloadedPicture(const std::optional<platform::Bytes>& bytes);
  void roundPicture();
};
