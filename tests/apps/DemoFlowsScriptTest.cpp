// `razad script` on the demo home through flows that cross peers: switching
// on the cloud road with the gateway back, a password reset before anyone is
// signed in, and the pages whose way back is the page's own (privacy, Help).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "apps/razad/ApplicationEntry.hpp"
#include "apps/razad/CommandInterpreter.hpp"
#include "apps/razad/DemoRun.hpp"
#include "apps/razad/PeerCommand.hpp"
#include "connectivity/BLEManager.hpp"
#include "platform/RunLoop.hpp"
#include "platform/ui/Application.hpp"
#include "sim/home/DemoHome.hpp"
#include "sim/radio/SimMeshNode.hpp"
#include "support/AppTest.hpp"

namespace {

class DemoFlowsScriptTest : public razad_test::AppTest {
 protected:
  static std::string path(const char* name) { return std::string(RAZAD_SOURCE_DIR) + "/tests/apps/" + name; }
  static int run(const char* name) {
    std::ifstream file(path(name));
    EXPECT_TRUE(file) << name;
    std::ostringstream out, err;
    const int status = razad::runDemoScript(file, out, err);
    EXPECT_EQ(status, 0) << err.str() << out.str();
    return status;
  }
};

TEST_F(DemoFlowsScriptTest, APasswordIsResetEndToEnd) { run("password_reset.txt"); }

TEST_F(DemoFlowsScriptTest, ThePrivacyPageLoadsAndHelpIsLeftByTheEdgeSwipe) { run("privacy_and_help.txt"); }

// The script's lines against a home the test can look into: the board
// itself switched, and not over a bridge.
TEST_F(DemoFlowsScriptTest, ALoadSwitchedOnTheCloudRoadReachesItsBoard) {
  constexpr uint16_t kLivingRoomBoard = 0x0011;
  platform::RunLoop::main().useTestClock();
  sim::DemoHome home;
  home.start();
  razad::setPeerDirectory(&home.cloud().peers());
  platform::ui::Application::shared().launch(razad::makeApplicationDelegate());
  razad::CommandInterpreter phone(razad::CommandInterpreter::Clock::Test);
  std::ifstream file(path("cloud_road.txt"));
  ASSERT_TRUE(file);
  bool switched = false;
  for (std::string line; std::getline(file, line);) {
    if (line == "tap r1") {
      ASSERT_FALSE(BLEManager::shared().isBridgeConnected) << "the phone still has a bridge";
      switched = true;
    }
    const auto result = phone.execute(line);
    ASSERT_TRUE(result.ok) << line << ": " << result.message << "\n" << phone.screen();
  }
  ASSERT_TRUE(switched);
  ASSERT_TRUE(home.node(kLivingRoomBoard));
  EXPECT_TRUE(home.node(kLivingRoomBoard)->models().device().load(1));
  razad::setPeerDirectory(nullptr);
}

}  // namespace
