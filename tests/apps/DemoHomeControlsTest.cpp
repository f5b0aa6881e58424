// Every control of the demo home that switches loads, on both roads, as one
// table: each load of each switch board on and off from its room, and each
// room's and floor's master, through the launcher's commands on a home the
// test holds. After each step the boards on the air hold exactly what the
// step names (the other loads and boards as they were) and the screen shows
// the same. The installer's boards of the second homeowner's place are
// switched likewise once the installer has configured it.
//
// Roads: Bluetooth (the gateway offline, a bridge connected) and the cloud
// (the gateway back, both bridges out of range), where a new state shows at
// the next live-status poll. One board has a gap in its channels (its loads'
// ordinals are their channels): its rows, its palette and Care switch on both
// roads, and on the cloud road a tap after its room's master stands.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apps/razad/ApplicationEntry.hpp"
#include "apps/razad/CommandInterpreter.hpp"
#include "apps/razad/PeerCommand.hpp"
#include "connectivity/BLEManager.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/WiFiManager.hpp"
#include "platform/RunLoop.hpp"
#include "platform/ui/Application.hpp"
#include "sim/home/DemoHome.hpp"
#include "sim/home/DemoNewcomers.hpp"
#include "sim/home/DemoPlace.hpp"
#include "sim/radio/SimMeshNode.hpp"
#include "support/AppTest.hpp"

namespace {

enum class Road { bluetooth, cloud };

std::string roadName(Road road) { return road == Road::bluetooth ? "bluetooth" : "cloud"; }

// A room of a demo place and the floor page it is on.
struct RoomAt {
  std::string room, floor;
};

const std::vector<RoomAt>& homeRooms() {
  static const std::vector<RoomAt> rooms{{"Living Room", "Ground Floor"},
                                         {"Kitchen", "Ground Floor"},
                                         {"Bedroom", "First Floor"},
                                         {"Study", "First Floor"}};
  return rooms;
}

const std::vector<RoomAt>& installerRooms() {
  static const std::vector<RoomAt> rooms{{"Hall", "Ground Floor"}, {"Dining Room", "Ground Floor"}};
  return rooms;
}

// The demo home's room whose board has a gap in its channels (its loads'
// ordinals are their channels, not 1, 2, 3 ...).
RoomAt roomWithAGap() {
  for (const auto& board : sim::DemoHome::devices()) {
    if (board.kind != "switchBoard") continue;
    const uint8_t channels = sim::demoBoardChannels(board.name);
    if ((channels & (channels + 1)) == 0) continue;  // channels 1 to n: no gap
    for (const auto& at : homeRooms())
      if (at.room == board.room) return at;
  }
  return {};
}

// Every switch board on the demo air: the demo home's and the installer's.
std::vector<sim::DemoDevice> allBoards() {
  std::vector<sim::DemoDevice> boards;
  for (const auto& device : sim::DemoHome::devices())
    if (device.kind == "switchBoard") boards.push_back(device);
  for (const auto& device : sim::DemoNewcomers::boards()) boards.push_back(device);
  return boards;
}

// One load: its room, its name and where it sits.
struct Load {
  std::string room, name;
  uint16_t board;
  int channel;
};

std::vector<Load> loadsIn(const std::vector<RoomAt>& rooms) {
  std::vector<Load> loads;
  for (const auto& at : rooms)
    for (const auto& board : allBoards()) {
      if (board.room != at.room) continue;
      for (const auto& load : sim::demoBoardLoads(board.name))
        loads.push_back({at.room, load.name, board.deviceId, load.channel});
    }
  return loads;
}

using BoardStates = std::map<uint16_t, uint8_t>;  // device id -> channels on

uint8_t everyChannel(const sim::DemoDevice& board) { return sim::demoBoardChannels(board.name); }

// Every board off, but the boards of `rooms` with every channel on.
BoardStates withRoomsOn(const std::vector<std::string>& rooms) {
  BoardStates states;
  for (const auto& board : allBoards()) {
    bool on = false;
    for (const auto& room : rooms) on = on || board.room == room;
    states[board.deviceId] = on ? everyChannel(board) : 0;
  }
  return states;
}

std::string describe(const BoardStates& states) {
  std::ostringstream out;
  for (const auto& [id, pad] : states) out << "board " << id << ": 0x" << std::hex << int(pad) << std::dec << "; ";
  return out.str();
}

class DemoHomeControls : public razad_test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    platform::RunLoop::main().useTestClock();
    home_.emplace();
    home_->start();
    razad::setPeerDirectory(&home_->cloud().peers());
    platform::ui::Application::shared().launch(razad::makeApplicationDelegate());
  }

  void TearDown() override {
    razad::setPeerDirectory(nullptr);
    home_.reset();
    AppTest::TearDown();
  }

  // Runs one launcher command; a failure stops the test with the screen.
  void run(const std::string& line) {
    const auto result = phone_.execute(line);
    ASSERT_TRUE(result.ok) << line << ": " << result.message << "\n" << phone_.screen();
  }

  // Lets time pass a second at a time until `shown` is on the screen, for
  // at most `seconds` (a state through the cloud waits for the next poll).
  void waitToSee(const std::string& shown, int seconds = 30) {
    for (int i = 0; i < seconds && phone_.screen().find(shown) == std::string::npos; ++i) run("wait 1");
    ASSERT_NE(phone_.screen().find(shown), std::string::npos) << "never shown: " << shown << "\n" << phone_.screen();
  }

  // Lets time pass until the progress overlay, when one shows, is gone (the
  // cloud's answers to a master take it down).
  void waitForNoOverlay(int seconds = 30) {
    for (int i = 0; i < seconds && phone_.screen().find("(( ") != std::string::npos; ++i) run("wait 1");
    ASSERT_EQ(phone_.screen().find("(( "), std::string::npos) << "the overlay stays\n" << phone_.screen();
  }

  void signIn(const char* user, const char* password) {
    run(std::string("type f1 ") + user);
    run(std::string("type f2 ") + password);
    run("tap Login");
  }

  void signInAsHomeowner(Road road) {
    signIn(sim::DemoHome::kUserName, sim::DemoHome::kPassword);
    waitToSee("Smart Switches");
    run("wait 10");
    if (road == Road::cloud) {
      run("peer gateway back");
      run("peer BRIDGE-1 quiet");
      run("peer BRIDGE-2 quiet");
      run("wait 35");
    }
    assertRoad(road);
  }

  // The second homeowner asks for the installer, who configures the hall
  // and the dining room; the home then shows them.
  void signInAsNewcomerOnceConfigured() {
    signIn(sim::DemoNewcomers::kUserName, sim::DemoNewcomers::kPassword);
    run("wait 3");
    run("open ProceedConfigurationViewController");
    run("tap Proceed");
    run("type f1 9123456780");
    run("tap \"Generate OTP\"");
    waitToSee("You have successfully granted access");
    run("tap Proceed");
    waitToSee("Setup complete");
    run("tap \"Go to Home\"");
    waitToSee("Smart Switches");
    run("wait 12");
    assertRoad(Road::bluetooth);
  }

  void assertRoad(Road road) {
    const bool cloud = ConnectivityManager::shared().wifiManager.isGWConncted;
    const bool bridge = BLEManager::shared().isBridgeConnected;
    ASSERT_EQ(cloud, road == Road::cloud) << "the gateway's road";
    ASSERT_EQ(bridge, road == Road::bluetooth) << "a bridge";
  }

  // The floor page of the home tab that lists `at`'s room.
  // Back from a room screen to the tab bar.
  void backToTabs() {
    for (int i = 0; i < 3 && phone_.screen().find("< Back]") != std::string::npos; ++i) run("back");
  }

  void openFloor(const RoomAt& at) {
    backToTabs();
    run("tab 1");
    run("tap \"Smart Switches\"");
    run("tap \"" + at.floor + "\"");
  }

  void openRoom(const RoomAt& at) {
    openFloor(at);
    run("tap \"" + at.room + "\"");
    waitToSee(at.room + "\n");
  }

  BoardStates boardStates() const {
    BoardStates states;
    for (const auto& board : allBoards()) {
      auto* node = home_->node(board.deviceId);
      states[board.deviceId] = node ? node->models().device().controlPad() : 0xEE;
    }
    return states;
  }

  // The loads the open room screen shows, by name: "On" or "Off".
  std::map<std::string, std::string> shownLoads() {
    static const std::regex row(R"(^\*?r\d+ \([^)]*\) \| (.+) \| (On|Off) \| \[)");
    std::map<std::string, std::string> shown;
    std::istringstream lines(phone_.screen());
    for (std::string line; std::getline(lines, line);) {
      std::smatch m;
      if (std::regex_search(line, m, row)) shown[m[1]] = m[2];
    }
    return shown;
  }

  void expectShown(const std::vector<Load>& roomLoads, const std::optional<std::string>& on) {
    std::map<std::string, std::string> want;
    for (const auto& load : roomLoads) want[load.name] = on && load.name == *on ? "On" : "Off";
    EXPECT_EQ(shownLoads(), want) << phone_.screen();
  }

  void expectBoards(const BoardStates& want) {
    const BoardStates got = boardStates();
    EXPECT_EQ(got, want) << "boards: " << describe(got) << "\nwanted: " << describe(want);
  }

  // Each load of `rooms` on, then off, from its room's row.
  void switchEveryLoad(const std::vector<RoomAt>& rooms) {
    const BoardStates allOff = withRoomsOn({});
    expectBoards(allOff);
    for (const auto& at : rooms) {
      openRoom(at);
      std::vector<Load> roomLoads = loadsIn({at});
      for (const auto& load : roomLoads) {
        if (HasFatalFailure()) return;
        SCOPED_TRACE(load.room + " / " + load.name);
        run("tap \"" + load.name + "\"");
        waitToSee("| " + load.name + " | On");
        BoardStates want = allOff;
        want[load.board] = static_cast<uint8_t>(1u << (load.channel - 1));
        expectBoards(want);
        expectShown(roomLoads, load.name);
        waitToSee("1 Active / " + std::to_string(roomLoads.size()) + " Devices");

        run("tap \"" + load.name + "\"");
        waitToSee("| " + load.name + " | Off");
        expectBoards(allOff);
        expectShown(roomLoads, std::nullopt);
      }
    }
  }

  // The handle of the button whose title starts with `title`.
  std::string buttonTitled(const std::string& title) {
    const std::regex button("\\[(b\\d+) " + title);
    std::smatch m;
    const std::string screen = phone_.screen();
    if (std::regex_search(screen, m, button)) return m[1];
    ADD_FAILURE() << "no button " << title << "\n" << screen;
    return title;
  }

  // Each load of the room on from its switch palette's Power, which still
  // shows it on after the load is added to Care from the palette's menu;
  // then off from the Care tab's Appliances.
  void switchFromPaletteAndCare(const RoomAt& at) {
    const BoardStates allOff = withRoomsOn({});
    for (const auto& load : loadsIn({at})) {
      if (HasFatalFailure()) return;
      SCOPED_TRACE(load.room + " / " + load.name + " from the palette and Care");
      openRoom(at);
      run("tap " + handleOnRow(load.name, ">"));
      waitToSee("Power (off)");
      run("tap " + buttonTitled("Power"));
      waitToSee("Power (on)");
      BoardStates want = allOff;
      want[load.board] = static_cast<uint8_t>(1u << (load.channel - 1));
      expectBoards(want);

      run("tap Menu");
      run("tap \"Add Device to Care\"");
      waitToSee("successfully added to care");
      run("tap Close");
      EXPECT_NE(phone_.screen().find("Power (on)"), std::string::npos) << phone_.screen();
      run("tap Menu");
      EXPECT_NE(phone_.screen().find("Remove Device from Care"), std::string::npos) << phone_.screen();
      run("tap Cancel");
      run("tap Close");

      backToTabs();
      run("tab 2");
      run("tap Appliances");
      waitToSee("| " + load.name + " | On");
      run("tap " + rowOf(load.name));
      waitToSee("| " + load.name + " | Off");
      expectBoards(allOff);
    }
  }

  // The room's own master: its screen's Menu, then the confirmation.
  void roomScreenMaster(const RoomAt& at, bool on) {
    openRoom(at);
    run("tap Menu");
    run(on ? "tap \"Turn on Everything\"" : "tap \"Turn off Everything\"");
    run("tap Yes");
    waitForNoOverlay();
  }

  // The room's master from its row on the floor page.
  void floorRowMaster(const RoomAt& at, bool on) {
    openFloor(at);
    run("tap " + rowMenuOf(at.room));
    run(on ? "tap \"Turn on Everything\"" : "tap \"Turn off Everything\"");
    run("tap Yes");
    waitForNoOverlay();
  }

  // The room's master on the Care tab's Rooms page, once the room is in Care.
  void careRoomMaster(const RoomAt& at, bool) {
    if (!inCare_.count(at.room)) {
      openFloor(at);
      run("tap " + rowMenuOf(at.room));
      run("tap \"Add to Care\"");
      waitToSee("room successfully added to care");
      run("tap Close");
      inCare_.insert(at.room);
    }
    backToTabs();
    run("tab 2");
    run("tap Rooms");
    run("tap " + rowOf(at.room));
    waitForNoOverlay();
  }

  // The handle of the row that names `room` (or a load).
  std::string rowOf(const std::string& room) {
    const std::regex row("^ *\\*?(r\\d+) [^|]*\\| +" + room + " \\|");
    std::istringstream lines(phone_.screen());
    std::smatch m;
    for (std::string line; std::getline(lines, line);)
      if (std::regex_search(line, m, row)) return m[1];
    ADD_FAILURE() << "no row of " << room << "\n" << phone_.screen();
    return room;
  }

  // The handle of the Menu button on the floor page's row of `room`.
  std::string rowMenuOf(const std::string& room) { return handleOnRow(room, "Menu"); }

  // The handle of the button `title` on the row that names `room`.
  std::string handleOnRow(const std::string& room, const std::string& title) {
    const std::regex row("\\| +" + room + " \\| [^\\[]*\\[(b\\d+) " + title + "\\]");
    std::smatch m;
    const std::string screen = phone_.screen();
    if (std::regex_search(screen, m, row)) return m[1];
    ADD_FAILURE() << "no " << title << " on the row of " << room << "\n" << screen;
    return title;
  }

  // Each room's master on and off, from where `send` sends it: exactly the
  // room's own boards change, and the room's count follows.
  template <typename Send>
  void switchEveryRoom(const std::vector<RoomAt>& rooms, Send send) {
    for (const auto& at : rooms) {
      SCOPED_TRACE(at.room);
      const size_t loads = loadsIn({at}).size();
      const std::string count = std::to_string(loads) + " Devices";
      send(at, true);
      openFloor(at);
      waitToSee(at.room + " | " + std::to_string(loads) + " Active / " + count);
      expectBoards(withRoomsOn({at.room}));
      send(at, false);
      openFloor(at);
      waitToSee(at.room + " | 0 Active / " + count);
      expectBoards(withRoomsOn({}));
      if (HasFatalFailure()) return;
    }
  }

  // Each floor's "Floor on/off", on then off: exactly the floor's boards.
  void switchEveryFloor(const std::vector<RoomAt>& rooms) {
    std::map<std::string, std::vector<std::string>> floors;
    for (const auto& at : rooms) floors[at.floor].push_back(at.room);
    for (const auto& [floor, floorRooms] : floors) {
      SCOPED_TRACE(floor);
      size_t loads = 0;
      for (const auto& room : floorRooms) loads += loadsIn({{room, floor}}).size();
      const std::string count = std::to_string(loads) + " Devices";
      openFloor({floorRooms.front(), floor});
      run("tap \"Floor on/off\"");
      run("tap Yes");
      waitForNoOverlay();
      waitToSee(std::to_string(loads) + " Active / " + count);
      expectBoards(withRoomsOn(floorRooms));
      run("tap \"Floor on/off\"");
      run("tap Yes");
      waitForNoOverlay();
      waitToSee("0 Active / " + count);
      expectBoards(withRoomsOn({}));
      if (HasFatalFailure()) return;
    }
  }

  razad::CommandInterpreter phone_{razad::CommandInterpreter::Clock::Test};
  std::set<std::string> inCare_;
  std::optional<sim::DemoHome> home_;
};

class DemoHomeControlsTest : public DemoHomeControls, public testing::WithParamInterface<Road> {};

TEST_P(DemoHomeControlsTest, EveryLoadSwitchesItselfAlone) {
  signInAsHomeowner(GetParam());
  switchEveryLoad(homeRooms());
}

TEST_P(DemoHomeControlsTest, ThePaletteAndCareSwitchTheLoadTheyName) {
  const RoomAt gapped = roomWithAGap();
  ASSERT_FALSE(gapped.room.empty()) << "the demo home has a board with a gap";
  signInAsHomeowner(GetParam());
  switchFromPaletteAndCare(gapped);
}

TEST_P(DemoHomeControlsTest, EveryMasterSwitchesItsOwnBoardsAlone) {
  signInAsHomeowner(GetParam());
  SCOPED_TRACE("the room screen's master");
  switchEveryRoom(homeRooms(), [this](const RoomAt& at, bool on) { roomScreenMaster(at, on); });
  SCOPED_TRACE("the floor page's row master");
  switchEveryRoom(homeRooms(), [this](const RoomAt& at, bool on) { floorRowMaster(at, on); });
  SCOPED_TRACE("the Care tab's room master");
  switchEveryRoom(homeRooms(), [this](const RoomAt& at, bool on) { careRoomMaster(at, on); });
  SCOPED_TRACE("the floor's master");
  switchEveryFloor(homeRooms());
}

INSTANTIATE_TEST_SUITE_P(Roads, DemoHomeControlsTest, testing::Values(Road::bluetooth, Road::cloud),
                         [](const testing::TestParamInfo<Road>& info) { return roadName(info.param); });

// A load tapped in its room once a master's overlay has gone stays as the
// tap left it: the master's later passes through the cloud (a query of the
// boards that did not answer, then their command again, 5 and 10 s on) never
// undo what the person asked for after the master. On the demo home every
// board has answered a query by then, so the master's answers name each
// board and empty the pending list at once: this end-to-end case fails only
// with both the phone's and the simulated cloud's mends out (the phone's
// alone is held by its connectivity tests).
class CloudRoadControlsTest : public DemoHomeControls {};

TEST_F(CloudRoadControlsTest, ATapAfterAMasterStands) {
  const RoomAt at = roomWithAGap();
  ASSERT_FALSE(at.room.empty());
  const std::vector<Load> roomLoads = loadsIn({at});
  ASSERT_GE(roomLoads.size(), 2u);
  const Load& onBefore = roomLoads[0];
  const Load& tapped = roomLoads[1];
  signInAsHomeowner(Road::cloud);
  openRoom(at);
  run("tap \"" + onBefore.name + "\"");
  waitToSee("| " + onBefore.name + " | On");  // the room's master now turns it off

  roomScreenMaster(at, false);  // the overlay goes with the query pass, 5 s on
  run("tap \"" + tapped.name + "\"");  // its row shows Off: on
  run("wait 12");                       // past the second pass
  BoardStates want = withRoomsOn({});
  want[tapped.board] = static_cast<uint8_t>(1u << (tapped.channel - 1));
  expectBoards(want);
  waitToSee("| " + tapped.name + " | On");
  expectShown(roomLoads, tapped.name);
  expectBoards(want);
}

// The installer's boards answer as the demo home's do. The second
// homeowner's place has no gateway: Bluetooth is its one road.
class InstallerBoardsTest : public DemoHomeControls {};

TEST_F(InstallerBoardsTest, EveryLoadAndMasterOfTheInstallersBoardsSwitchesItsOwn) {
  signInAsNewcomerOnceConfigured();
  switchEveryLoad(installerRooms());
  switchEveryRoom(installerRooms(), [this](const RoomAt& at, bool on) { roomScreenMaster(at, on); });
  switchEveryFloor(installerRooms());
}

}  // namespace
