// `razad script` on the demo home through the gateway card and the fan page:
// the gateway connected and its self-diagnostic test, a Wi-Fi fan set to
// speed 3, then that fan silenced and shown disconnected.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "apps/razad/DemoRun.hpp"
#include "support/AppTest.hpp"

namespace {

class GatewayAndFansScriptTest : public razad_test::AppTest {};

TEST_F(GatewayAndFansScriptTest, GatewayCardAndFanPageOnTheDemoHome) {
  std::ifstream file(std::string(RAZAD_SOURCE_DIR) + "/tests/apps/gateway_and_fans.txt");
  std::ostringstream out, err;
  EXPECT_EQ(razad::runDemoScript(file, out, err), 0) << err.str() << out.str();
}

}  // namespace
