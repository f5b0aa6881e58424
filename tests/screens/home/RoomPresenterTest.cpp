// The room presenter: the order of the tiles, the commands it builds for the
// status query, master on/off and one load, and what it does when the cache
// cannot answer.
#include <gtest/gtest.h>

#include <regex>

#include "screens/home/RoomFixture.hpp"
#include "screens/home/RoomPresenter.hpp"
#include "screens/places/SwitchboardCommands.hpp"
#include "support/CapturedLog.hpp"

namespace home_test {
namespace {

struct ViewRecorder : RoomViewProtocol {
  int reloads = 0;
  std::vector<SuccessAlertStruct> successes;
  std::vector<std::string> failures;
  void reloadUI() override { ++reloads; }
  void showSuccess(const SuccessAlertStruct& content) override { successes.push_back(content); }
  void showFailure(const std::string& message) override { failures.push_back(message); }
};

class RoomPresenterTest : public RoomFixture {
 protected:
  std::shared_ptr<RoomPresenter> open() {
    auto presenter = RoomPresenter::create(std::string("room-1"));
    presenter->view = view;
    drain();
    return presenter;
  }
  std::shared_ptr<ViewRecorder> view = std::make_shared<ViewRecorder>();
  std::shared_ptr<platform::ui::ViewController> caller = std::make_shared<platform::ui::ViewController>();
};

std::vector<std::string> uuidsOf(const std::vector<std::shared_ptr<BleDevice>>& tiles) {
  std::vector<std::string> out;
  for (const auto& t : tiles) out.push_back(t->deviceUuid().empty() ? t->deviceName() : t->deviceUuid());
  return out;
}

TEST(RoomTiles, BoardsByDeviceIdThenLoadsByOrdinalThenGateways) {
  // Boards 7, none, 3 give none, 3, 7; the gateway board (9) comes last.
  EXPECT_EQ(uuidsOf(RoomPresenter::tilesOf(*kitchen())),
            (std::vector<std::string>{"l01", "l31", "l32", "l34", "l71", "l72", "Hall gateway"}));
  Room noList;
  EXPECT_TRUE(RoomPresenter::tilesOf(noList).empty());
}

TEST(RoomCommands, QueryMasterAndOneLoad) {
  auto room = kitchen();
  // A Wi-Fi fan's record keeps device id 0, which on the mesh reaches every device.
  room->switchboards->push_back(board("bw", 0, {}, "WIFIFAN"));
  auto caller = std::make_shared<platform::ui::ViewController>();
  struct Expected {
    const char* what;
    std::vector<ControlObject> got;
    std::vector<std::tuple<int64_t, int, int64_t, CommandType, CommandModeType>> want;  // id, switch, state
  };
  const auto one = [&](const Device& d) {
    auto c = RoomPresenter::loadCommand(d, caller);
    return c ? std::vector<ControlObject>{*c} : std::vector<ControlObject>{};
  };
  auto on3 = load("x", 3, 4, 1, 3);
  auto off7 = load("y", 7, 2, 1, 0);
  const Expected cases[] = {
      // Boards without a mesh device id and "GATEWAY" boards are never addressed.
      {"query", switchboard_commands::stateQueries({room}),
       {{7, 0, 0, CommandType::floor, CommandModeType::query}, {3, 0, 0, CommandType::floor, CommandModeType::query}}},
      {"master with one on", RoomPresenter::masterCommands(*room, 1, caller),
       {{7, 255, 0, CommandType::deviceOp, CommandModeType::masterOnOff},
        {3, 255, 0, CommandType::deviceOp, CommandModeType::masterOnOff}}},
      {"master with none on", RoomPresenter::masterCommands(*room, 0, caller),
       {{7, 255, 1, CommandType::deviceOp, CommandModeType::masterOnOff},
        {3, 255, 1, CommandType::deviceOp, CommandModeType::masterOnOff}}},
      {"load status 3", one(*on3), {{3, 4, 0, CommandType::deviceOp, CommandModeType::deviceOp}}},
      {"load off", one(*off7), {{7, 2, 1, CommandType::deviceOp, CommandModeType::deviceOp}}},
      {"switch 256", one(*load("z", 7, 256, 1, 0)), {}},
      {"switch -1", one(*load("z", 7, -1, 1, 0)), {}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(c.got.size(), c.want.size()) << c.what;
    for (size_t i = 0; i < c.got.size(); ++i) {
      const auto& [id, sw, state, type, mode] = c.want[i];
      EXPECT_EQ(c.got[i].deviceID, id) << c.what;
      EXPECT_EQ(c.got[i].withSwitch, sw) << c.what;
      EXPECT_EQ(c.got[i].status, state) << c.what;
      EXPECT_EQ(c.got[i].type, type) << c.what;
      EXPECT_EQ(c.got[i].typeOfCommand, mode) << c.what;
      EXPECT_EQ(c.got[i].entityType, "SmartDevice") << c.what;
      EXPECT_EQ(c.got[i].contrlloer != nullptr, mode != CommandModeType::query) << c.what;
    }
  }
  EXPECT_EQ(switchboard_commands::stateQueries({room})[0].deviceUid, "b7");
  EXPECT_EQ(one(*on3)[0].deviceUid, "x");
}

TEST_F(RoomPresenterTest, OpeningLoadsTheRoomAndQueriesEachBoardTwice) {
  storeKitchen();
  razad_test::CapturedLog console("room");
  auto presenter = RoomPresenter::create(std::string("room-1"));
  // Read at once, for the screen's first frame, which the screen draws
  // itself; the boards are asked on the main queue.
  EXPECT_EQ(presenter->userRoom->name, "kitchen");
  EXPECT_EQ(presenter->devices.size(), 7u);
  EXPECT_TRUE(recorder->single.empty());
  presenter->view = view;
  drain();
  EXPECT_EQ(console.lines(), (std::vector<std::string>{"roomuid is: room-1"}));
  EXPECT_EQ(view->reloads, 0);
  ASSERT_EQ(recorder->single.size(), 2u);
  ASSERT_EQ(recorder->lists.size(), 1u);
  EXPECT_EQ(recorder->lists[0].list.size(), 2u);
  EXPECT_TRUE(recorder->lists[0].showStatus);

  // A tap on a load flips it; a gateway tile and a stale index send nothing.
  recorder->single.clear();
  presenter->toggleDevice(caller, 1);  // l31, on
  presenter->toggleDevice(caller, 6);  // the gateway
  presenter->toggleDevice(caller, 7);
  presenter->toggleDevice(caller, -1);
  presenter->toggleDevice(nullptr, 1);
  ASSERT_EQ(recorder->single.size(), 1u);
  EXPECT_EQ(recorder->single[0].deviceUid, "l31");
  EXPECT_EQ(recorder->single[0].status, 0);

  // Master on/off reads the count (2 on) and switches everything off.
  presenter->toggleMasterOnOff(caller);
  drain();
  ASSERT_EQ(recorder->lists.size(), 2u);
  EXPECT_FALSE(recorder->lists[1].showStatus);
  for (const auto& c : recorder->lists[1].list) EXPECT_EQ(c.status, 0);
  // One console line for each board the master command goes to, with the time in UTC.
  const auto lines = console.lines();
  ASSERT_EQ(lines.size(), 3u);
  const std::regex sending(R"(Sending master on/off command : \d{4}-\d\d-\d\d \d\d:\d\d:\d\d \+0000)");
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_TRUE(std::regex_match(lines[i], sending)) << lines[i];
}

TEST_F(RoomPresenterTest, CareStoresTheFlagAndTellsTheUser) {
  storeKitchen();
  auto presenter = open();
  presenter->addRoomToCare(*presenter->userRoom);
  drain();
  ASSERT_EQ(view->successes.size(), 1u);
  EXPECT_EQ(view->successes[0].decp, "Kitchen room successfully added to care");
  EXPECT_EQ(view->successes[0].imageName, "careRoomAdded");
  EXPECT_FALSE(view->successes[0].isCare);
  EXPECT_EQ(presenter->userRoom->favourite, true);
  presenter->removeRoomFromCare(*presenter->userRoom);
  drain();
  EXPECT_EQ(view->successes.back().decp, "Kitchen room successfully removed from care");
  EXPECT_TRUE(view->successes.back().isCare);
  EXPECT_EQ(presenter->userRoom->favourite, false);
}

TEST_F(RoomPresenterTest, AClosedCacheSendsNoMasterCommandAndStoresNoCare) {
  // No signed-in user: no cipher, the cache is not open.
  auto presenter = RoomPresenter::create(std::string("room-1"));
  presenter->view = view;
  presenter->userRoom = kitchen();
  presenter->userRoom->favourite = false;
  drain();
  presenter->toggleMasterOnOff(caller);
  presenter->addRoomToCare(*presenter->userRoom);
  drain();
  EXPECT_TRUE(recorder->lists.empty());
  EXPECT_TRUE(view->successes.empty());
  EXPECT_EQ(view->failures, (std::vector<std::string>{RoomPresenter::kCacheClosedMessage,
                                                      RoomPresenter::kCareFailedMessage}));
  EXPECT_EQ(presenter->userRoom->favourite, false);
}

}  // namespace
}  // namespace home_test
