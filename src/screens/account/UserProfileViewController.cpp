/*
 * Shows and edits the signed-in user's profile. loadView builds the picture, its change button,
 * the name and number fields, and the save and reset buttons. Each is kept through a weak field
 * while the view hierarchy owns it. viewDidLoad creates the picker and, when online, asks the
 * cloud for the picture. viewWillAppear fills the fields from user defaults and the keychain and
 * shows the stored picture. Saving runs two cloud calls in turn, the picture upload and then the
 * user update; each reply reaches the screen only while it is alive, and the name is stored only
 * after the second call succeeds.
 */
#include "screens/account/UserProfileViewController.hpp"

#include "app/model/StoredKeys.hpp"
#include "app/model/User.hpp"
#include "cloud/UserProfileNetworkInterface.hpp"
#include "platform/Dispatch.hpp"
#include "platform/Keychain.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/account/ForgotPassword.hpp"
#include "screens/common/CloudReplyReading.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "screens/common/TypedName.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/CurrentUser.hpp"
#include "utilities/Helper.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/ViewStyles.hpp"

using namespace platform::ui;
using platform::onMainWhileAlive;
using platform::runOnMainWhileAlive;
using platform::whileAlive;

namespace {

constexpr const char* kProfileLoading = "Loading...";

// Returns null for absent or empty bytes, so callers leave the current image in place.
ImagePtr profilePictureOf(const std::optional<platform::Bytes>& bytes) {
  return bytes && !bytes->empty() ? Image::withData(*bytes) : nullptr;
}

}  // namespace

std::shared_ptr<UserProfileViewController> UserProfileViewController::instantiate() {
  return instantiateScene<UserProfileViewController>();
}

void UserProfileViewController::loadView() {
  ViewController::loadView();
  auto band = addHeaderBand(*this, [this] { backButtonAction(); });
  band.title->setText(std::string("Profile"));
  auto picture = std::make_shared<ImageView>();
  auto change = std::make_shared<Button>();
  change->setTitle(std::string("Change picture"));
  auto name = std::make_shared<TextField>();
  auto number = std::make_shared<TextField>();
  auto save = std::make_shared<Button>();
  save->setTitle(std::string("Save"));
  auto reset = std::make_shared<Button>();
  for (auto child : std::initializer_list<std::shared_ptr<View>>{picture, change, name, number, save, reset})
    view()->addSubview(child);
  // The weak fields do not keep these views alive; the subviews added above do.
  profileImage = picture;
  changeProfileButton = change;
  nameTextFeild = name;
  numberTextFeild = number;
  saveButton = save;
  forgotPasswordButton = reset;
}

void UserProfileViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // The screen is both the presenter and the delegate of the picker, so the person's choice
  // arrives in didSelect.
  imagePicker = ImagePicker::make(shared_from_this(), std::dynamic_pointer_cast<ImagePickerDelegate>(shared_from_this()));
  // With no connection there is only a toast and no download; the stored or placeholder picture
  // stays.
  if (Reachability::isConnectedToNetwork()) {
    UserProfileNetworkInterface::shared().getProfilePicture(
        onMainWhileAlive(this, [](UserProfileViewController& self, const std::optional<platform::Bytes>& bytes) {
          self.showDownloadedPicture(bytes);
        }));
  } else {
    Helper::showToast("Please make sure your Internet is ON");
  }
  // The placeholder is set after the request has gone out, and a downloaded picture delivered on
  // the main queue replaces it.
  profileImage.lock()->image = Image::named("user");
  // This target is added once, at load, while setupButtons runs on every appearance and re-adds
  // only the save and change actions.
  forgotPasswordButton.lock()->addTarget(this, [this](Control&) { didTapOnForgotPassword(); }, TouchUpInside);
}

void UserProfileViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setupButtons();
  auto& defaults = platform::UserDefaults::standard();
  auto name = nameTextFeild.lock();
  name->setText(defaults.stringIfPresent(user_default::kName).value_or(""));
  name->placeholder = "Enter user name";
  auto number = numberTextFeild.lock();
  number->placeholder = "Number";
  number->setText(platform::Keychain::shared().string(keychain_item::kUserName).value_or(""));
  // The number comes from the keychain and is shown here but cannot be edited.
  number->isUserInteractionEnabled = false;
  saveButton.lock()->layer().cornerRadius = 10;
  setTabBarHidden(*this, true);
  roundPicture();
  // Every appearance shows the picture kept in user defaults when its data makes an image;
  // otherwise the current image stays.
  if (auto stored = defaults.object(user_default::kProfilePicture); stored && stored->asBytes()) {
    if (auto image = profilePictureOf(*stored->asBytes())) profileImage.lock()->image = image;
  }
  AnalyticsManager::shared().logScreenView("Settings_UserProfile", kind());
}

void UserProfileViewController::setupButtons() {
  auto save = saveButton.lock();
  applyShadowStyle(*save);
  // Removing the old target first leaves a single action per button however often the screen
  // appears.
  save->removeTarget(this, TouchUpInside);
  save->addTarget(this, [this](Control&) { saveUserDetailsAction(); }, TouchUpInside);
  auto change = changeProfileButton.lock();
  change->removeTarget(this, TouchUpInside);
  change->addTarget(this, [this](Control&) { changeProfileViewAction(); }, TouchUpInside);
  forgotPasswordButton.lock()->setTitle(std::string("Reset Password"));
}

void UserProfileViewController::roundPicture() {
  auto picture = profileImage.lock();
  picture->setClipsToBounds(true);
  // The radius is half the current frame width, so a 120-point-wide picture gets radius 60 and
  // shows as a circle.
  picture->layer().cornerRadius = picture->frame().size.width / 2;
  picture->layer().masksToBounds = true;
  picture->contentMode = ContentMode::ScaleAspectFill;
}

void UserProfileViewController::showDownloadedPicture(const std::optional<platform::Bytes>& bytes) {
  if (auto image = profilePictureOf(bytes)) profileImage.lock()->image = image;
}

void UserProfileViewController::backButtonAction() {
  if (auto* navigation = navigationController()) navigation->popViewController(false);
}

void UserProfileViewController::changeProfileViewAction() { imagePicker->present(view()); }

// A null image clears the view. The picture data is stored so later appearances can show it, and a
// null image or one without data removes the stored entry. Rounding is reapplied for the new
// image.
void UserProfileViewController::didSelect(ImagePtr image) {
  profileImage.lock()->image = image;
  auto& defaults = platform::UserDefaults::standard();
  if (image && !image->data().empty()) {
    defaults.set(user_default::kProfilePicture, image->data());
  } else {
    defaults.remove(user_default::kProfilePicture);
  }
  roundPicture();
}

// The checks run in order and stop at the first failure with a toast: blank name, then no picture,
// then no connection. A missing user uid stops the save without any message.
void UserProfileViewController::saveUserDetailsAction() {
  auto field = nameTextFeild.lock();
  // The name goes as typed, but for control characters, which the field drops.
  const std::string name = typedName(field->text());
  // The field is rewritten only when typedName dropped something, so the person sees exactly what
  // will be sent.
  if (name != field->text()) field->setText(name);
  if (isBlankName(name)) return Helper::showToast("Please enter user name");
  // Whatever image is on display is uploaded, whether it was picked, downloaded, stored or is the
  // placeholder.
  auto picture = profileImage.lock()->image;
  if (!picture) return Helper::showToast("Please select profile picture");
  if (!Reachability::isConnectedToNetwork()) return Helper::showToast("Check your internet connection");
  if (!currentUserUid()) return;
  ProgressView::showWithStatus(kProfileLoading);
  // The handle reaches the screen only while it is alive. The name is captured by value so that
  // the later steps send exactly what was checked here.
  auto handle = whileAlive(this, [name](UserProfileViewController& self, const CloudReply& reply) {
    self.handleProfileResponse(reply, name);
  });
  UserProfileNetworkInterface::shared().uploadProfilePicture(picture, [handle](const CloudReply& reply) {
    ProgressView::hide();  // whether or not the screen is still there
    handle(reply);
  });
}

// An unreadable reply ends the save with its message. Any other reply's dictionary goes to
// handleUploadResult on the main queue, where it is sorted again.
void UserProfileViewController::handleProfileResponse(const CloudReply& reply, const std::string& name) {
  const auto read = readReply(reply);
  if (read.is(ReadReply::Kind::unreadable)) return Helper::showToast(read.message);
  runOnMainWhileAlive(this, [dictionary = read.dictionary, name](UserProfileViewController& self) {
    self.handleUploadResult(dictionary, name);
  });
}

// A refusal shows the cloud's message, and a reply that is neither a refusal nor a success ends
// the save silently. Only a success sends the user update, carrying the uid and the checked name,
// under a second progress view.
void UserProfileViewController::handleUploadResult(const platform::Json& reply, const std::string& name) {
  const auto read = readReply(reply);
  if (read.is(ReadReply::Kind::refused)) return Helper::showToast(read.message);
  if (!read.is(ReadReply::Kind::success)) return;
  User user;
  user.uuid = currentUserUid();
  user.firstName = name;
  ProgressView::showWithStatus(kProfileLoading);
  auto handle = whileAlive(this, [name](UserProfileViewController& self, const CloudReply& answer) {
    self.handleUpdateUserResponse(answer, name);
  });
  UserProfileNetworkInterface::shared().updateUser(&user, [handle](const CloudReply& answer) {
    ProgressView::hide();  // whether or not the screen is still there
    handle(answer);
  });
}

// Unreadable and refused replies show their message, and other non-success replies do nothing. On
// success the name is stored in user defaults on the main queue, so the next appearance shows the
// confirmed name.
void UserProfileViewController::handleUpdateUserResponse(const CloudReply& reply, const std::string& name) {
  const auto read = readReply(reply);
  if (read.is(ReadReply::Kind::unreadable) || read.is(ReadReply::Kind::refused)) return Helper::showToast(read.message);
  if (!read.is(ReadReply::Kind::success)) return;
  AnalyticsManager::shared().logEvent("updated_profile");
  runOnMainWhileAlive(this, [name](UserProfileViewController&) {
    Helper::showToast("Updated successfully");
    platform::UserDefaults::standard().set(user_default::kName, name);
  });
}

void UserProfileViewController::didTapOnForgotPassword() {
  ForgotPassword::open(*this, true);
}
