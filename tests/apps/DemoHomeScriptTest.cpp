// The scripted runs of tests/apps on the demo home, one row per script: what
// the run must show (and never show) on the screens it prints, and, for a run
// whose outcome lies in the home itself, a watch that follows it line by line.
//
// A printed run is `razad script`: the demo home (with its gateway waiting in
// SmartConfig mode on loopback), the welcome line, then every command and
// each screen it changed. A watched run plays the same commands through the
// launcher's interpreter on a home the test holds, so the watch can look at
// the screen before a line runs and at the simulated peers at the end.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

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
#include "support/TestCaseNames.hpp"

namespace {

// Follows a watched run: hears of each line before it runs, then looks at
// the home once the script has ended.
class ScriptWatch {
 public:
  virtual ~ScriptWatch() = default;
  virtual void before(const std::string& line, razad::CommandInterpreter& phone) = 0;
  virtual void after(sim::DemoHome& home) = 0;
};

template <typename Watch>
std::unique_ptr<ScriptWatch> watch() {
  return std::make_unique<Watch>();
}

struct ScriptCase {
  const char* file;
  std::vector<std::string> shows = {};       // texts the printed run shows somewhere
  std::vector<std::string> neverShows = {};  // texts no printed screen may hold
  // Set: the run is watched (line by line on a home the test holds) instead
  // of printed.
  std::unique_ptr<ScriptWatch> (*watched)() = nullptr;
};

void PrintTo(const ScriptCase& row, std::ostream* out) { *out << row.file; }

// Help hides the tabs while it is shown; the edge swipe back to Settings
// brings them back.
class HelpHidesTheTabsUntilTheEdgeSwipe : public ScriptWatch {
 public:
  void before(const std::string& line, razad::CommandInterpreter& phone) override {
    if (line != "edge" && (line != "tab 1" || !sawHelp_)) return;
    const std::string shown = phone.screen();
    const bool tabsShown = shown.find("tabs:") != std::string::npos;
    (line == "edge" ? sawHelp_ : leftHelp_) = true;
    EXPECT_EQ(tabsShown, line != "edge") << shown;
  }
  void after(sim::DemoHome&) override { EXPECT_TRUE(sawHelp_ && leftHelp_); }

 private:
  bool sawHelp_ = false, leftHelp_ = false;
};

// The load switched on the cloud road reaches its board itself, and not over
// a bridge.
class CloudRoadReachesTheBoard : public ScriptWatch {
 public:
  void before(const std::string& line, razad::CommandInterpreter&) override {
    if (line != "tap r1") return;
    ASSERT_FALSE(BLEManager::shared().isBridgeConnected) << "the phone still has a bridge";
    switched_ = true;
  }
  void after(sim::DemoHome& home) override {
    constexpr uint16_t kLivingRoomBoard = 0x0011;
    ASSERT_TRUE(switched_);
    ASSERT_TRUE(home.node(kLivingRoomBoard));
    EXPECT_TRUE(home.node(kLivingRoomBoard)->models().device().channelOn(1));
  }

 private:
  bool switched_ = false;
};

const ScriptCase kScripts[] = {
    // A fresh phone starts on the login screen; the homeowner's credentials
    // are printed before it.
    {.file = "demo_script.txt", .shows = {"Mobile number"}},
    // Both floors' rooms with their counts, a floor's confirmation, a room
    // added to Care.
    {.file = "home_screens.txt"},
    // A load switched as the simulated board changes, renamed from its
    // palette, the room turned off after the confirmation.
    {.file = "room_screens.txt"},
    // A Wi-Fi fan switched on and set to speed 3, then silenced and shown
    // disconnected, then back.
    {.file = "gateway_and_fans.txt"},
    // The installer configures the place, then a batten is associated
    // through the wizard.
    {.file = "installer.txt"},
    // "Go to Home" while the installer is awaited shows the configuration
    // banner on the home tab at once.
    {.file = "installer_go_home.txt"},
    // The profile name, the mailed log, the voice assistant's link, sign-out
    // and signing in again.
    {.file = "settings.txt"},
    // The gateway answers the "Configure WiFi" screen: neither the time-out
    // nor a failed Internet probe, and the overlay gone.
    {.file = "smartconfig.txt",
     .neverShows = {"Connection Timeout", "Internet access is not available", "Configuring WIFI..."}},
    // Today, the week, the month, the light loads and the Kitchen: every
    // usage request answered, no failure toast on any screen.
    {.file = "usage.txt", .neverShows = {"Something went wrong"}},
    // A new Smart Fan provisioned by the cloud, joined through its access
    // point and named.
    {.file = "wifi_fan_setup.txt"},
    // Screens that open another screen with what it works on: a room renamed
    // and re-iconed from the floor page; a Wi-Fi fan renamed and re-configured
    // from its control screen (listed under its new name again after signing
    // out and in); a gateway renamed from its card and re-configured through
    // its access-point set-up to its end.
    {.file = "rename_room_from_floor.txt"},
    {.file = "wifi_fan_menu.txt"},
    {.file = "gateway_wifi_setup.txt"},
    // The voice assistant's linking request as a universal link: the link is
    // answered with the web sign-in it opened, then allowed.
    {.file = "voice_link.txt",
     .shows = {"> link https://www.razad-ezed.example/alexa/link?client_id=demo-skill\n"
               "web sign-in: waiting for signin allow|cancel\n"}},
    // A password reset before anyone is signed in, end to end.
    {.file = "password_reset.txt"},
    // The privacy page loads behind the overlay; Help hides the tabs until the
    // edge swipe.
    {.file = "privacy_and_help.txt", .watched = &watch<HelpHidesTheTabsUntilTheEdgeSwipe>},
    // With the gateway back and both bridges off, a load is switched on the
    // cloud road.
    {.file = "cloud_road.txt", .watched = &watch<CloudRoadReachesTheBoard>},
    // The same after ten taps over Bluetooth: the gateway's packets on the
    // air are its own, never a repeat of one the phone sent before.
    {.file = "cloud_after_bluetooth_taps.txt", .watched = &watch<CloudRoadReachesTheBoard>},
};

class DemoHomeScriptTest : public razad_test::AppTest, public testing::WithParamInterface<ScriptCase> {
 protected:
  static std::string path(const char* name) { return std::string(RAZAD_SOURCE_DIR) + "/tests/apps/" + name; }

  void runPrinted(std::ifstream& file) {
    std::ostringstream out, err;
    ASSERT_EQ(razad::runDemoScript(file, out, err), 0) << err.str() << out.str();
    const std::string printed = out.str();
    EXPECT_EQ(printed.rfind(sim::DemoHome::welcome() + "\n", 0), 0u) << printed;
    for (const auto& text : GetParam().shows) EXPECT_NE(printed.find(text), std::string::npos) << text << "\n" << printed;
    for (const auto& text : GetParam().neverShows)
      EXPECT_EQ(printed.find(text), std::string::npos) << text << "\n" << printed;
  }

  void runWatched(std::ifstream& file, ScriptWatch& watch) {
    platform::RunLoop::main().useTestClock();
    home_.emplace();
    home_->start();
    razad::setPeerDirectory(&home_->cloud().peers());
    platform::ui::Application::shared().launch(razad::makeApplicationDelegate());
    razad::CommandInterpreter phone(razad::CommandInterpreter::Clock::Test);
    for (std::string line; std::getline(file, line);) {
      watch.before(line, phone);
      ASSERT_FALSE(HasFatalFailure()) << line;
      const auto result = phone.execute(line);
      ASSERT_TRUE(result.ok) << line << ": " << result.message << "\n" << phone.screen();
    }
    watch.after(*home_);
  }

  void TearDown() override {
    razad::setPeerDirectory(nullptr);
    home_.reset();
    AppTest::TearDown();
  }

 private:
  std::optional<sim::DemoHome> home_;
};

TEST_P(DemoHomeScriptTest, RunsToTheEnd) {
  const ScriptCase& row = GetParam();
  std::ifstream file(path(row.file));
  ASSERT_TRUE(file) << row.file;
  if (row.watched) {
    runWatched(file, *row.watched());
  } else {
    runPrinted(file);
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, DemoHomeScriptTest, testing::ValuesIn(kScripts),
                         [](const testing::TestParamInfo<ScriptCase>& info) {
                           const std::string file = info.param.file;
                           return razad_test::testCaseName(file.substr(0, file.rfind('.')));
                         });

}  // namespace
