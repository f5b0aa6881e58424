// `razad script` on the demo home through flows that cross peers: switching
// on the cloud road with the gateway back, a password reset before anyone is
// signed in, and the pages whose way back is the page's own (privacy, Help).
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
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

  // The script's lines one by one against a home the test can look into;
  // `before` hears of each line before it runs.
  template <typename Before>
  void runLines(const char* name, Before before) {
    platform::RunLoop::main().useTestClock();
    home.emplace();
    home->start();
    razad::setPeerDirectory(&home->cloud().peers());
    platform::ui::Application::shared().launch(razad::makeApplicationDelegate());
    razad::CommandInterpreter phone(razad::CommandInterpreter::Clock::Test);
    std::ifstream file(path(name));
    ASSERT_TRUE(file) << name;
    for (std::string line; std::getline(file, line);) {
      before(line, phone);
      const auto result = phone.execute(line);
      ASSERT_TRUE(result.ok) << line << ": " << result.message << "\n" << phone.screen();
    }
  }

  void TearDown() override {
    razad::setPeerDirectory(nullptr);
    home.reset();
    AppTest::TearDown();
  }

  std::optional<sim::DemoHome> home;
};

TEST_F(DemoFlowsScriptTest, APasswordIsResetEndToEnd) { run("password_reset.txt"); }

// Help hides the tabs while it is shown; the edge swipe back to Settings
// brings them back.
TEST_F(DemoFlowsScriptTest, ThePrivacyPageLoadsAndHelpHidesTheTabsUntilTheEdgeSwipe) {
  bool sawHelp = false, leftHelp = false;
  runLines("privacy_and_help.txt", [&](const std::string& line, razad::CommandInterpreter& phone) {
    if (line != "edge" && (line != "tab 1" || !sawHelp)) return;
    const std::string shown = phone.screen();
    const bool tabsShown = shown.find("tabs:") != std::string::npos;
    (line == "edge" ? sawHelp : leftHelp) = true;
    EXPECT_EQ(tabsShown, line != "edge") << shown;
  });
  EXPECT_TRUE(sawHelp && leftHelp);
}

// The script's lines against a home the test can look into: the board
// itself switched, and not over a bridge.
TEST_F(DemoFlowsScriptTest, ALoadSwitchedOnTheCloudRoadReachesItsBoard) {
  constexpr uint16_t kLivingRoomBoard = 0x0011;
  bool switched = false;
  runLines("cloud_road.txt", [&](const std::string& line, razad::CommandInterpreter&) {
    if (line != "tap r1") return;
    ASSERT_FALSE(BLEManager::shared().isBridgeConnected) << "the phone still has a bridge";
    switched = true;
  });
  ASSERT_TRUE(switched);
  ASSERT_TRUE(home->node(kLivingRoomBoard));
  EXPECT_TRUE(home->node(kLivingRoomBoard)->models().device().load(1));
}

}  // namespace
