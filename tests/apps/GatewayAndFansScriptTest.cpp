// `razad script` on the demo home through the fan page: a Wi-Fi fan switched
// on and set to speed 3, then silenced and shown disconnected, then back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "apps/razad/DemoRun.hpp"
#include "support/AppTest.hpp"

namespace {

class GatewayAndFansScriptTest : public razad_test::AppTest {};

TEST_F(GatewayAndFansScriptTest, FanPageOnTheDemoHome) {
  std::ifstream file(std::string(RAZAD_SOURCE_DIR) + "/tests/apps/gateway_and_fans.txt");
  std::ostringstream out, err;
  EXPECT_EQ(razad::runDemoScript(file, out, err), 0) << err.str() << out.str();
}

}  // namespace
