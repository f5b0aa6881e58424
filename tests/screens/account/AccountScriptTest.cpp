// The scripted account runs of tests/apps, played with the launcher's
// commands on the simulated cloud, the sign-in screen first (as a start-up
// without a stored user shows it). The demo home is not in this tree yet: the
// cloud holds only the demo homeowner with a named place.
#include <gtest/gtest.h>

#include <fstream>

#include "AccountHarness.hpp"
#include "screens/account/LoginViewController.hpp"

namespace account_test {
namespace {

class AccountScriptTest : public AccountHarness {
 protected:
  void populateCloud(sim::SimulatedCloud& cloud) override {
    const std::string owner = cloud.addUser("9876543210", sha512("demo1234"), "Asha", "asha@example.com");
    cloud.addPlace(owner, "Demo Home");
  }
  void play(const std::string& file) {
    std::ifstream script(std::string(RAZAD_SOURCE_DIR) + "/tests/apps/" + file);
    ASSERT_TRUE(script) << file;
    show(LoginViewController::instantiate());
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
      ++number;
      ASSERT_TRUE(run(line)) << file << " line " << number;
    }
  }
};

TEST_F(AccountScriptTest, RegisterVerifyAndNameTheFirstHome) {
  play("account.txt");
  EXPECT_TRUE(onHomeTabs());
  EXPECT_TRUE(keychain("PlaceUID").has_value());
}

TEST_F(AccountScriptTest, TheDemoHomeownerSignsInAfterAWrongPassword) {
  play("account_sign_in.txt");
  EXPECT_TRUE(onHomeTabs());
}

}  // namespace
}  // namespace account_test
