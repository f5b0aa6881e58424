// The place hierarchy: the skip rules of rooms, boards and loads, the strict
// reading of fields, and the dictionaries handed to the mesh store.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/model/Device.hpp"
#include "app/model/GatewayDevice.hpp"
#include "app/model/Parser.hpp"
#include "app/model/SmartBatten.hpp"
#include "app/model/SmartFan.hpp"
#include "app/model/WifiFan.hpp"
#include "app/model/MeshPlaceStore.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
#include "mesh/app/MeshStoreSeams.hpp"
#include "platform/Json.hpp"
#include "support/AppTest.hpp"
#include "support/ScopedSeam.hpp"

using platform::Json;
using platform::Value;

namespace {

// Reads a fixture from RAZAD_VECTORS_DIR under "app/" and throws when its text does not parse, so
// a bad fixture fails the test instead of yielding empty JSON.
Json loadVector(const std::string& name) {
  std::ifstream in(std::string(RAZAD_VECTORS_DIR) + "/app/" + name);
  std::stringstream text;
  text << in.rdbuf();
  auto json = platform::parseJson(text.str());
  if (!json) throw std::runtime_error("bad fixture " + name);
  return *json;
}

// Same setup as the account tests: the registered seams route each place hand-over to the
// DIZDatabaseManager that store() reads.
class ParserPlaceTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    registerMeshStoreSeams();
  }
  // Each call parses place_skip_rules.json afresh through the shared Parser, and each parse is one
  // hand-over to the mesh store.
  std::shared_ptr<Place> parseFixture() { return Parser::shared().parsePlace(loadVector("place_skip_rules.json")); }
  // Gives the tests the store's insert count and the place and device arrays of its last insert.
  const DIZDatabaseManager& store() { return DIZDatabaseManager::sharedInstance(); }
};

TEST_F(ParserPlaceTest, ReadsThePlaceFieldsByTheirReplyKeys) {
  auto place = parseFixture();
  EXPECT_EQ(place->id, 7);
  EXPECT_EQ(place->status, 1);
  EXPECT_EQ(place->uuid, "place-1");
  EXPECT_EQ(place->descrip, "Our home");  // "description", never "descrip"
  // Both times are reals; modifiedTime keeps its .5.
  EXPECT_EQ(place->createdTime, 1600000000000.0);
  EXPECT_EQ(place->modifiedTime, 1600000000500.5);
  EXPECT_FALSE(place->modifiedOn);  // a number does not fill a text field
  EXPECT_FALSE(place->gwEnabled);   // no "gwEnabled": empty, not 0
}

TEST_F(ParserPlaceTest, KeepsFloorsWhateverTheirRooms) {
  auto place = parseFixture();
  // All three floors are kept, even the one with no "rooms" and the one whose list cannot be used.
  ASSERT_EQ(place->floors.size(), 3u);
  EXPECT_EQ(place->floors[0]->descrip, "Ground floor");
  EXPECT_EQ(place->floors[1]->uuid, "floor-2");
  EXPECT_TRUE(place->floors[1]->rooms.empty());  // no "rooms"
  EXPECT_TRUE(place->floors[2]->rooms.empty());  // a list holding a non-object is unusable
}

TEST_F(ParserPlaceTest, AddsOnlyRoomsWithAUsableSwitchboardList) {
  auto place = parseFixture();
  const auto& rooms = place->floors[0]->rooms;
  // Room-4's empty switchboard list still counts as usable, since an empty list holds no element
  // that is not an object.
  ASSERT_EQ(rooms.size(), 2u);  // no key and null are left out
  EXPECT_EQ(rooms[0]->uuid, "room-1");
  EXPECT_EQ(rooms[0]->userUid, "user-1");  // from "useruid"
  EXPECT_FALSE(rooms[0]->floorUid);        // nothing copied from the floor
  EXPECT_EQ(rooms[0]->favourite, true);    // 1 counts as true
  EXPECT_EQ(rooms[1]->uuid, "room-4");
  ASSERT_TRUE(rooms[1]->switchboards);
  EXPECT_TRUE(rooms[1]->switchboards->empty());
  EXPECT_FALSE(rooms[1]->userUid);  // camel-case "userUid" is not the room's key
}

TEST_F(ParserPlaceTest, AddsOnlyBoardsWithAUsableChildList) {
  auto place = parseFixture();
  const auto& boards = *place->floors[0]->rooms[0]->switchboards;
  // Of the four boards met, only 31 and 33 carry a usable child list and are added; the device
  // dictionaries below still include 32 and 34.
  ASSERT_EQ(boards.size(), 2u);
  EXPECT_EQ(boards[0]->id, 31);
  EXPECT_EQ(boards[1]->id, 33);  // listed once although it carries all five lists

  const SmartDevice& board = *boards[0];
  EXPECT_EQ(board.deviceId, 32769);
  // uuidHigh and uuidLow are reals, so 12.0 and 1.5 keep their kind.
  EXPECT_EQ(board.uuidHigh, 12.0);
  EXPECT_EQ(board.uuidLow, 1.5);
  EXPECT_FALSE(board.dmKey);            // bytes: nothing in JSON qualifies
  EXPECT_EQ(board.active, 1);           // not read
  EXPECT_FALSE(board.hubDeviceUid2);    // not read
  EXPECT_EQ(board.isSynced, 1);

  // Board 33 has no usable "devices" list but fills the other four lists with one record each.
  const SmartDevice& holder = *boards[1];
  EXPECT_TRUE(holder.devices.empty());
  ASSERT_EQ(holder.smartBattens.size(), 1u);
  ASSERT_EQ(holder.smartFans.size(), 1u);
  ASSERT_EQ(holder.smartGateways.size(), 1u);
  ASSERT_EQ(holder.wifiFans.size(), 1u);
  EXPECT_EQ(holder.smartBattens[0]->deviceId, 12);
  EXPECT_FALSE(holder.smartFans[0]->deviceId);  // the text "12"
  EXPECT_EQ(holder.wifiFans[0]->identifier(), "11:22:33:44:55:66");
}

TEST_F(ParserPlaceTest, SkipsLoadsWithoutWholeNumberStatusAndOrdinal) {
  auto place = parseFixture();
  const auto& loads = (*place->floors[0]->rooms[0]->switchboards)[0]->devices;
  std::vector<std::string> uuids;
  // A load without a uuid shows as "?" so the comparison fails readably instead of throwing.
  for (const auto& load : loads) uuids.push_back(load->uuid.value_or("?"));
  // Loads whose status or ordinal is missing or not a whole number are skipped; the three listed
  // survive.
  EXPECT_EQ(uuids, (std::vector<std::string>{"load-1", "load-2", "load-7"}));

  EXPECT_EQ(loads[0]->identifier, 4);  // ordinal 3
  EXPECT_EQ(loads[0]->status, 1);
  EXPECT_EQ(loads[0]->favourite, true);
  EXPECT_EQ(loads[0]->active, 1);
  EXPECT_FALSE(loads[0]->roomUid);     // nothing copied from the board
  EXPECT_EQ(loads[1]->identifier, 0);  // ordinal 9
  EXPECT_EQ(loads[2]->ordinal, 1);     // 1.0 is whole
  EXPECT_EQ(loads[2]->identifier, 1);
}

TEST_F(ParserPlaceTest, HandsThePlaceAndEveryBoardMetToTheMeshStore) {
  parseFixture();
  // One parse is exactly one insert into the store.
  ASSERT_EQ(store().insertCount(), 1u);
  const auto& places = store().lastInsertedPlaces();
  ASSERT_EQ(places.size(), 1u);
  // The place dictionary holds the reply's own keys, only where present with a usable value, and
  // no nested lists.
  Value::Map expectedPlace{
      {"id", 7},
      {"status", 1},
      {"uuid", "place-1"},
      {"userUid", "user-1"},
      {"templateUid", "tpl-1"},
      {"description", "Our home"},
      {"createdTime", 1600000000000.0},
      {"modifiedTime", 1600000000500.5},
      {"createdOn", "2020-09-13"},
      {"createdBy", "owner"},
      {"submittedTime", "2020-09-15"},
      {"name", "Home"},
  };  // no "modifiedOn" (a number), no "gwEnabled", no "floors", no "descrip"
  EXPECT_EQ(places[0], Value(expectedPlace));

  // Every board met, in order, also those not added to their room.
  const auto& devices = store().lastInsertedDevices();
  ASSERT_EQ(devices.size(), 4u);
  // The board dictionary keeps the reply's text key "strDmKey" even though the dmKey field itself
  // stays empty.
  Value::Map expectedBoard{
      {"id", 31},
      {"deviceHash", 305419896},
      {"deviceId", 32769},
      {"name", "Board A"},
      {"appearance", 4},
      {"modelHigh", 0},
      {"modelLow", 1099},
      {"authCode", 1234},
      {"numGroups", 4},
      {"uuidHigh", 12.0},
      {"uuidLow", 1.5},
      {"strDmKey", "00112233445566778899aabbccddeeff"},
      {"uid", "1B2A3C4D-0000-0000-0000-000000000001"},
      {"roomUid", "room-1"},
  };  // "deviceType", "active" and "hubDeviceUid2" are not mesh keys
  EXPECT_EQ(devices[0], Value(expectedBoard));
  // Board 32's text "deviceId" is left out of its dictionary, so it keeps only id, name and uid.
  Value::Map listless{{"id", 32}, {"name", "Board without lists"}, {"uid", "1B2A3C4D-0000-0000-0000-000000000002"}};
  EXPECT_EQ(devices[1], Value(listless));  // "deviceId" was text
  EXPECT_EQ(devices[2]["id"], Value(33));
  EXPECT_EQ(devices[3]["id"], Value(34));
}

TEST_F(ParserPlaceTest, UnusableFloorListsGiveAnEmptyPlaceAndStillHandOver) {
  // A missing, null, empty, or partly non-object floor list: each leaves the place without floors.
  const char* cases[] = {
      R"({"name": "no floors"})",
      R"({"name": "null", "floors": null})",
      R"({"name": "empty", "floors": []})",
      R"({"name": "non-object", "floors": [{"id": 1}, "floor"]})",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    auto place = Parser::shared().parsePlace(*platform::parseJson(text));
    EXPECT_TRUE(place->floors.empty());
    // Each parse still hands over one place dictionary and no device ones, and each replaces the
    // last inserted arrays.
    ASSERT_EQ(store().lastInsertedPlaces().size(), 1u);
    EXPECT_TRUE(store().lastInsertedDevices().empty());
  }
  // The insert count adds up across parses: one per place, four in all.
  EXPECT_EQ(store().insertCount(), 4u);
}

// The data model sits below the mesh store: it reaches whatever store is
// registered in its seam, and parses alone when none is.
TEST_F(ParserPlaceTest, TheHandOverGoesThroughTheSeam) {
  // A store that records, for each insertPlaceEntity call, how many place and device dictionaries
  // it received.
  struct RecordingStore : MeshPlaceStore {
    void insertPlaceEntity(const Value::Array& places, const Value::Array& devices) override {
      calls.emplace_back(places.size(), devices.size());
    }
    std::vector<std::pair<size_t, size_t>> calls;
  } recording;
  // While swapped in, the recording store receives the hand-over in place of the
  // DIZDatabaseManager, whose insert count stays 0.
  razad_test::ScopedSeam<MeshPlaceStoreSeam> swap(&recording);
  parseFixture();
  ASSERT_EQ(recording.calls.size(), 1u);
  EXPECT_EQ(recording.calls[0].first, 1u);
  EXPECT_EQ(store().insertCount(), 0u);

  // With no store in the seam the place is still parsed and returned, and the recording store gets
  // no further call.
  swap.set(nullptr);
  EXPECT_EQ(parseFixture()->uuid, "place-1");
  EXPECT_EQ(recording.calls.size(), 1u);
}

TEST_F(ParserPlaceTest, ASecondPlaceHandsOverOnlyItsOwnDictionaries) {
  parseFixture();
  // The second place carries one board with deviceId 40000 and one load with status 0 and ordinal
  // 2.
  auto second = *platform::parseJson(R"({"name": "Cabin", "floors": [{"rooms": [{"switchboards": [
      {"deviceId": 40000, "devices": [{"status": 0, "ordinal": 2}]}]}]}]})");
  Parser::shared().parsePlace(second);
  ASSERT_EQ(store().insertCount(), 2u);
  ASSERT_EQ(store().lastInsertedPlaces().size(), 1u);
  EXPECT_EQ(store().lastInsertedPlaces()[0], Value(Value::Map{{"name", "Cabin"}}));
  ASSERT_EQ(store().lastInsertedDevices().size(), 1u);
  // Only board dictionaries reach the device array; the load adds nothing to it.
  EXPECT_EQ(store().lastInsertedDevices()[0], Value(Value::Map{{"deviceId", 40000}}));
  // The parser keeps them until the next place.
  EXPECT_EQ(Parser::shared().devicesDictionary().size(), 1u);
  EXPECT_EQ(Parser::shared().placeDictionary().size(), 1u);
}

TEST_F(ParserPlaceTest, ARoomRecordHasNoSwitchboardsAndTouchesNoList) {
  // parseRoomRecord reads a room on its own: it leaves switchboards unset and hands nothing over.
  auto room = Parser::shared().parseRoomRecord(*platform::parseJson(
      R"({"id": 5, "useruid": "u", "roomType": "Smart Loads", "favourite": "true",
          "switchboards": [{"devices": []}]})"));
  EXPECT_EQ(room->id, 5);
  EXPECT_EQ(room->userUid, "u");
  EXPECT_FALSE(room->favourite);  // the text "true" is not a flag
  EXPECT_FALSE(room->switchboards);
  EXPECT_TRUE(Parser::shared().devicesDictionary().empty());
  EXPECT_EQ(store().insertCount(), 0u);
}

TEST_F(ParserPlaceTest, AFractionalStatusLeavesThePlaceStatusEmpty) {
  // A status of 1.5 is not whole, so it stays empty, while gwEnabled 1 is read as usual.
  auto place = Parser::shared().parsePlace(*platform::parseJson(R"({"status": 1.5, "gwEnabled": 1})"));
  EXPECT_FALSE(place->status);
  EXPECT_EQ(place->gwEnabled, 1);
}

TEST_F(ParserPlaceTest, AnInstallerAuthorisationWithAPlaceParsesIt) {
  // "configEndedTime" and "serialVersionUID" are present yet left empty; "place" is parsed as a
  // full place.
  auto config = Parser::shared().parsePlaceAuthConfig(*platform::parseJson(
      R"({"placeAuthConfig": {"uuid": "auth-1", "status": 2, "configEndedTime": 5, "serialVersionUID": 1},
          "place": {"name": "Flat"}})"));
  EXPECT_EQ(config.uuid, "auth-1");
  EXPECT_EQ(config.status, 2);
  EXPECT_FALSE(config.configEndedTime);
  EXPECT_FALSE(config.serialVersionUID);
  ASSERT_TRUE(config.place);
  EXPECT_EQ(config.place->name, "Flat");
  // Parsing that place is the one hand-over to the store.
  EXPECT_EQ(store().insertCount(), 1u);
}

}  // namespace
