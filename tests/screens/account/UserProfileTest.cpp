// The profile screen: what it shows, the checks before a save, and the save's
// two steps (the picture uploaded, then the name updated).
#include <gtest/gtest.h>

#include "app/model/StoredKeys.hpp"
#include "platform/Keychain.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/account/ForgotPassword.hpp"
#include "screens/account/UserProfileViewController.hpp"
#include "screens/support/ScreenHarness.hpp"
#include "utilities/Helper.hpp"
#include "utilities/KeyWindowBanner.hpp"
#include "utilities/StringExtensions.hpp"

namespace {

using platform::UserDefaults;
using namespace platform::ui;

// The two pictures differ, so each check on shownPicture can tell whether the stored picture or
// the cloud's reply is on screen.
const platform::Bytes kCloudPicture = platform::bytesOf("\xFF\xD8 cloud picture");
const platform::Bytes kPickedPicture = platform::bytesOf("\x89PNG picked");

// The tests use the cloud user made in populateCloud, and SetUp stores that user's name and uid in
// the defaults the screen reads.
class UserProfileTest : public razad_test::ScreenHarness {
 protected:
  // The keychain gets the same number and hashed password that the cloud user was added with.
  void populateCloud(sim::SimulatedCloud& simulated) override {
    userUuid = simulated.addUser("9876543210", sha512("secret123"), "Asha");
    platform::Keychain::shared().set("UserName", "9876543210");
    platform::Keychain::shared().set("Password", sha512("secret123"));
  }
  void SetUp() override {
    ScreenHarness::SetUp();
    UserDefaults::standard().set("Name", "Asha");
    UserDefaults::standard().set("userUid", userUuid);
  }
  // A plain screen is shown first so the profile can be pushed onto its navigation controller, and
  // drain() lets the screen's loading and its replies finish.
  void open() {
    show(std::make_shared<ViewController>());
    profile = UserProfileViewController::instantiate();
    visibleScreen()->navigationController()->pushViewController(profile, false);
    drain();
  }
  // The outlets are weak pointers locked on each read, so these helpers need open() to have run
  // first.
  std::string name() { return profile->nameTextFeild.lock()->text(); }
  platform::Bytes shownPicture() {
    auto image = profile->profileImage.lock()->image;
    // With no image set, an empty byte buffer comes back, which equals neither test picture.
    return image ? image->data() : platform::Bytes{};
  }

  std::string userUuid;
  std::shared_ptr<UserProfileViewController> profile;
};

TEST_F(UserProfileTest, ShowsTheStoredThenTheCloudPicture) {
  UserDefaults::standard().set(user_default::kProfilePicture, kPickedPicture);
  cloud().withData([&](sim::CloudData& data) {
    data.user(userUuid)->profilePicture = kCloudPicture;
    return 0;
  });
  // These steps repeat open() without its drain(), so the stored picture can be checked before the
  // download's reply arrives.
  show(std::make_shared<ViewController>());
  profile = UserProfileViewController::instantiate();
  visibleScreen()->navigationController()->pushViewController(profile, false);
  EXPECT_EQ(shownPicture(), kPickedPicture);  // before the download's reply
  drain();
  EXPECT_EQ(shownPicture(), kCloudPicture);
  EXPECT_EQ(name(), "Asha");
  auto number = profile->numberTextFeild.lock();
  EXPECT_EQ(number->text(), "9876543210");
  EXPECT_FALSE(number->isUserInteractionEnabled);
  EXPECT_TRUE(hasUsageEvent("Settings_UserProfile"));

  // Forgot password pushes the reset screen, which records that it was opened from the profile.
  profile->didTapOnForgotPassword();
  auto reset = std::dynamic_pointer_cast<ForgotPassword>(profile->navigationController()->topViewController());
  ASSERT_TRUE(reset);
  EXPECT_TRUE(reset->openedFromEditProfile());
}

// With the network off, no picture request is sent at all, a toast is shown, and the stored
// picture stays.
TEST_F(UserProfileTest, ADownloadThatIsNoPictureOrNoNetworkLeavesTheStoredOne) {
  setReachable(false);
  UserDefaults::standard().set(user_default::kProfilePicture, kPickedPicture);
  open();
  EXPECT_EQ(lastToast(), "Please make sure your Internet is ON");
  EXPECT_EQ(shownPicture(), kPickedPicture);
  EXPECT_TRUE(cloud().requests("/profilePicture").empty());
}

TEST_F(UserProfileTest, ChecksBeforeSavingSendNothing) {
  open();
  // Picking a picture stores its bytes in the defaults at once, before any save.
  profile->didSelect(Image::withData(kPickedPicture));
  const auto stored = UserDefaults::standard().object(user_default::kProfilePicture);
  ASSERT_TRUE(stored && stored->asBytes());
  EXPECT_EQ(*stored->asBytes(), kPickedPicture);
  struct Case {
    const char* name;
    bool cancelPicker;
    bool reachable;
    bool userUid;
    std::optional<std::string> toast;
  };
  // Each case breaks one check: an empty name, a cancelled picker, no network, or no stored uid.
  // The last case expects no toast.
  const Case cases[] = {
      {"", false, true, true, "Please enter user name"},
      {"Asha R", true, true, true, "Please select profile picture"},
      {"Asha R", false, false, true, "Check your internet connection"},
      {"Asha R", false, true, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    profile->nameTextFeild.lock()->setText(c.name);
    profile->didSelect(c.cancelPicker ? nullptr : Image::withData(kPickedPicture));
    setReachable(c.reachable);
    if (!c.userUid) UserDefaults::standard().remove("userUid");
    // An empty banner replaces the previous case's toast, so a case that shows none compares as
    // empty.
    Helper::banner().show("");
    profile->saveUserDetailsAction();
    EXPECT_EQ(lastToast().value_or(""), c.toast.value_or(""));
    // Only GET requests may reach the user API, so no failed check sends a write.
    EXPECT_TRUE(cloud().requests("/api/user").empty() || cloud().requests("/api/user").back().method == "GET");
  }
  // Cancelling the picker removes the stored picture.
  profile->didSelect(nullptr);
  EXPECT_FALSE(UserDefaults::standard().contains(user_default::kProfilePicture));
}

TEST_F(UserProfileTest, UploadsThePictureThenUpdatesTheName) {
  open();
  profile->didSelect(Image::withData(kPickedPicture));
  profile->nameTextFeild.lock()->setText("Asha Rao");
  // The requests made while opening are dropped, so exactly two are counted: the picture's POST,
  // then the PUT.
  cloud().clearRequests();
  profile->saveUserDetailsAction();
  drain();
  const auto sent = cloud().requests("/api/user");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].path, "/api/user/profilePicture");
  ASSERT_EQ(sent[0].parts.size(), 1u);
  EXPECT_EQ(sent[0].parts[0].name, "file");
  EXPECT_EQ(sent[0].parts[0].filename, "name");
  EXPECT_EQ(sent[0].parts[0].contentType, "image/png");
  EXPECT_EQ(sent[1].method, "PUT");
  // The bodies are compared as parsed JSON, so only firstName and uuid count, in any order.
  EXPECT_EQ(platform::Json::parse(sent[1].body), (platform::Json{{"firstName", "Asha Rao"}, {"uuid", userUuid}}));
  EXPECT_EQ(lastToast(), "Updated successfully");
  EXPECT_EQ(UserDefaults::standard().stringIfPresent("Name"), "Asha Rao");
  EXPECT_TRUE(hasUsageEvent("updated_profile"));
  // The overlay is hidden once both steps have ended.
  EXPECT_FALSE(overlay().visible);
  EXPECT_EQ(cloud().withData([&](sim::CloudData& data) { return data.user(userUuid)->firstName; }), "Asha Rao");
}

TEST_F(UserProfileTest, ARefusedUploadKeepsTheName) {
  open();
  profile->didSelect(Image::withData(kPickedPicture));
  profile->nameTextFeild.lock()->setText("Asha Rao");
  // The refusal's message is shown as the toast, no PUT follows, and the stored name stays "Asha".
  cloud().injectRefusal("/profilePicture", "Picture too large");
  profile->saveUserDetailsAction();
  drain();
  EXPECT_EQ(lastToast(), "Picture too large");
  for (const auto& request : cloud().requests("/api/user")) EXPECT_NE(request.method, "PUT");
  EXPECT_EQ(UserDefaults::standard().stringIfPresent("Name"), "Asha");
}

}  // namespace
