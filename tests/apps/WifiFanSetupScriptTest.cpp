// `razad script` of a new Wi-Fi fan's set-up on the demo home: the cloud's
// provisioning, the fan's access point, the naming and the result.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "apps/razad/DemoRun.hpp"
#include "support/AppTest.hpp"

namespace {

class WifiFanSetupScriptTest : public razad_test::AppTest {};

TEST_F(WifiFanSetupScriptTest, SmartFanProvisionedJoinedAndNamed) {
  std::ifstream file(std::string(RAZAD_SOURCE_DIR) + "/tests/apps/wifi_fan_setup.txt");
  ASSERT_TRUE(file);
  std::ostringstream out, err;
  EXPECT_EQ(razad::runDemoScript(file, out, err), 0) << err.str() << out.str();
}

}  // namespace
