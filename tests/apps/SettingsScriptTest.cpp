// `razad script` of the settings tab on the demo home: the profile name, the
// mailed log, the voice assistant's link, sign-out and signing in again.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "apps/razad/DemoRun.hpp"
#include "support/AppTest.hpp"

namespace {

class SettingsScriptTest : public razad_test::AppTest {};

TEST_F(SettingsScriptTest, ProfileLogLinkSignOutAndBack) {
  std::ifstream file(std::string(RAZAD_SOURCE_DIR) + "/tests/apps/settings.txt");
  ASSERT_TRUE(file);
  std::ostringstream out, err;
  EXPECT_EQ(razad::runDemoScript(file, out, err), 0) << err.str() << out.str();
}

}  // namespace
