// Saving the configuration from the settings: "Yes" before sign-out uploads
// the cached place, tells the person, then signs out; the configuration
// screen's "Save configuration" row uploads it too.
#include <gtest/gtest.h>

#include <optional>

#include "platform/Keychain.hpp"
#include "platform/ui/AlertController.hpp"
#include "screens/home/HomeFixture.hpp"
#include "screens/settings/SettingsConfigViewController.hpp"
#include "screens/settings/SettingsSeams.hpp"
#include "screens/settings/SettingsViewController.hpp"
#include "support/ScopedSeam.hpp"
#include "utilities/StringExtensions.hpp"

namespace home_test {
namespace {

struct RecordingSignOut : SignOutHook {
  int calls = 0;
  void signOut(std::function<void(bool)> ended) override {
    ++calls;
    ended(true);
  }
};

class SaveConfigurationTest : public HomeFixture {
 protected:
  // A signed-in homeowner, so that the upload carries a token.
  void populateCloud(sim::SimulatedCloud& simulated) override {
    simulated.addUser("9876543210", sha512("secret123"));
    platform::Keychain::shared().set("UserName", "9876543210");
    platform::Keychain::shared().set("Password", sha512("secret123"));
  }
  void SetUp() override {
    HomeFixture::SetUp();
    storeDemoPlace();
    signOutSeam_.emplace(&signOut);
  }
  void TearDown() override {
    signOutSeam_.reset();
    HomeFixture::TearDown();
  }
  // Runs the clock until the save chain shows its outcome (bounded); the toast.
  std::optional<std::string> settle() {
    for (int i = 0; i < 100; ++i) {
      runFor(0.1);
      if (auto toast = lastToast()) return toast;
    }
    return std::nullopt;
  }

  RecordingSignOut signOut;

 private:
  std::optional<razad_test::ScopedSeam<SignOutSeam>> signOutSeam_;
};

TEST_F(SaveConfigurationTest, YesBeforeSignOutSavesTellsThenSignsOut) {
  auto settings = SettingsViewController::instantiate();
  show(settings);
  settings->didSelectSettingsItem(7);
  answerAlert("Save Configuration", "Yes");
  EXPECT_EQ(settle(), "Successfully saved to Cloud");
  EXPECT_EQ(cloud().requests("/place/save").size(), 1u);
  EXPECT_EQ(signOut.calls, 1);
}

TEST_F(SaveConfigurationTest, TheConfigurationScreensSaveRowUploadsThePlace) {
  auto screen = SettingsConfigViewController::instantiate();
  show(screen);
  screen->configTableView.lock()->tapRow({0, 2});  // "Save configuration"
  EXPECT_EQ(settle(), "Successfully saved to Cloud");
  EXPECT_EQ(cloud().requests("/place/save").size(), 1u);
  EXPECT_EQ(signOut.calls, 0);
}

}  // namespace
}  // namespace home_test
