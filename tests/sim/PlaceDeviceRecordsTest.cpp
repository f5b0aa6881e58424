// The device records a phone uploads for its place land in the place tree the
// cloud hands back at the next sign-in.
#include <gtest/gtest.h>

#include "platform/Json.hpp"
#include "sim/cloud/PlaceDeviceRecords.hpp"

namespace {

using platform::Json;

// One floor: room-a holds the fan's board (with its fan's MAC and status) and a board with one
// load, "Lamp"; room-b is empty.
Json twoRooms() {
  Json fan{{"uuid", "fan-1"}, {"name", "Living Room Wi-Fi Fan"}, {"macAddress", "18fe34a1b2c3"},
           {"smartDeviceUid", "dev-fan"}, {"wifiFanStatus", 1}};
  Json fanBoard{{"uid", "dev-fan"},   {"uuid", "dev-fan"},         {"name", "Living Room Wi-Fi Fan"},
                {"roomUid", "room-a"}, {"hardwareUid", "18fe34a1b2c3"}, {"deviceType", "WIFIFAN"},
                {"wifiFans", Json::array({fan})}};
  Json board{{"uid", "dev-board"}, {"uuid", "dev-board"}, {"name", "Board"}, {"roomUid", "room-a"},
             {"devices", Json::array({{{"uuid", "load-1"}, {"name", "Lamp"}}})}};
  Json rooms = Json::array({{{"uuid", "room-a"}, {"switchboards", Json::array({fanBoard, board})}},
                            {{"uuid", "room-b"}, {"switchboards", Json::array()}}});
  return Json{{"uuid", "place-1"}, {"floors", Json::array({{{"uuid", "floor-1"}, {"rooms", rooms}}})}};
}

// Room 0 is room-a and room 1 is room-b.
const Json& boards(const Json& place, size_t room) { return place["floors"][0]["rooms"][room]["switchboards"]; }

TEST(PlaceDeviceRecordsTest, ARenamedFanIsNamedAnewInItsRoomWithWhatTheUploadLeftOutKept) {
  Json place = twoRooms();
  // Matched by uid; the fan entry carries only uuid and name, and devices is an empty array.
  Json upload{{"uid", "dev-fan"},
              {"name", "Study Fan"},
              {"roomUid", "room-a"},
              {"hardwareUid", "18fe34a1b2c3"},
              {"devices", Json::array()},
              {"wifiFans", Json::array({{{"uuid", "fan-1"}, {"name", "Study Fan"}}})}};
  ASSERT_TRUE(sim::storeDeviceInPlace(place, upload));

  // Still two boards in room-a, and the renamed one is now the second, last in the list.
  ASSERT_EQ(boards(place, 0).size(), 2u);
  const Json& stored = boards(place, 0)[1];
  EXPECT_EQ(stored["name"], "Study Fan");
  EXPECT_EQ(stored["deviceType"], "WIFIFAN");
  ASSERT_EQ(stored["wifiFans"].size(), 1u);
  EXPECT_EQ(stored["wifiFans"][0]["name"], "Study Fan");
  // MAC and status, which the upload's fan entry left out, survive from the stored record.
  EXPECT_EQ(stored["wifiFans"][0]["macAddress"], "18fe34a1b2c3");
  EXPECT_EQ(stored["wifiFans"][0]["wifiFanStatus"], 1);
}

TEST(PlaceDeviceRecordsTest, AnUploadWithoutChildrenRemovesNone) {
  Json place = twoRooms();
  // Matched by uuid alone; the empty devices array must not clear the board's loads.
  const Json upload{{"uuid", "dev-board"}, {"name", "Hall Board"}, {"devices", Json::array()}};
  ASSERT_TRUE(sim::storeDeviceInPlace(place, upload));
  const Json& stored = boards(place, 0)[1];
  EXPECT_EQ(stored["name"], "Hall Board");
  ASSERT_EQ(stored["devices"].size(), 1u);
  EXPECT_EQ(stored["devices"][0]["name"], "Lamp");
}

TEST(PlaceDeviceRecordsTest, ARecordGoesToTheRoomItNames) {
  struct Case {
    const char* what;
    Json upload;
    bool stored;
    size_t inFirst, inSecond;
  };
  // Matched by hardwareUid it moves to room-b (1 and 1); an existing record naming an unknown room
  // is kept where it is and reported stored; a new record is appended to a known room but refused
  // for an unknown one; a non-object upload is refused.
  const Case cases[] = {
      {"moved to another room", {{"hardwareUid", "18fe34a1b2c3"}, {"roomUid", "room-b"}}, true, 1, 1},
      {"naming an unknown room stays", {{"uid", "dev-fan"}, {"roomUid", "room-x"}}, true, 2, 0},
      {"a new device in a known room", {{"uid", "dev-new"}, {"roomUid", "room-b"}}, true, 2, 1},
      {"a new device in no room", {{"uid", "dev-new"}, {"roomUid", "room-x"}}, false, 2, 0},
      {"not a record", Json::array(), false, 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Json place = twoRooms();
    EXPECT_EQ(sim::storeDeviceInPlace(place, c.upload), c.stored);
    EXPECT_EQ(boards(place, 0).size(), c.inFirst);
    EXPECT_EQ(boards(place, 1).size(), c.inSecond);
  }
}

}  // namespace
