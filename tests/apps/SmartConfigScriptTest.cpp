// `razad script` of the gateway's SmartConfig screen on the demo home, with
// the launcher's simulated gateway waiting in SmartConfig mode on loopback.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "apps/razad/DemoRun.hpp"
#include "support/AppTest.hpp"

namespace {

class SmartConfigScriptTest : public razad_test::AppTest {};

TEST_F(SmartConfigScriptTest, TheGatewayAnswersTheConfigureWifiScreen) {
  std::ifstream file(std::string(RAZAD_SOURCE_DIR) + "/tests/apps/smartconfig.txt");
  ASSERT_TRUE(file);
  std::ostringstream out, err;
  ASSERT_EQ(razad::runDemoScript(file, out, err), 0) << err.str() << out.str();
  // Neither the time-out nor a failed Internet probe, and the overlay gone.
  for (const char* unseen : {"Connection Timeout", "Internet access is not available", "Configuring WIFI..."})
    EXPECT_EQ(out.str().find(unseen), std::string::npos) << unseen << "\n" << out.str();
}

}  // namespace
