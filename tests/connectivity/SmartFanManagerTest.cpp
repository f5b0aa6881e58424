// Fan frames, their hex form, the road choice, the cloud command records and
// the reading of state reports.
#include <gtest/gtest.h>

#include "connectivity/SmartFanManager.hpp"
#include "support/AppTest.hpp"

using platform::Bytes;

// Uses the plain app fixture; these calls need no mesh or cloud.
class SmartFanManagerTest : public razad_test::AppTest {};

// A frame is A5 05 06 value check, where check is the XOR of the four bytes before it: A5^05^06^03
// = A5, and A5^05^06^64 = C2.
TEST_F(SmartFanManagerTest, SetStateFramesAndTheirHexForm) {
  struct Case {
    uint8_t value;
    const char* hex;
  } cases[] = {{3, "a5050603a5"}, {0, "a5050600a6"}, {100, "a5050664c2"}, {5, "a5050605a3"}};
  auto& manager = SmartFanManager::shared();
  for (const auto& c : cases) {
    Bytes frame = manager.setStateFrame(c.value);
    EXPECT_EQ(SmartFanManager::hexForm(frame), c.hex);
    // The manager keeps the length of the last frame it built, 5 for every set-state frame.
    EXPECT_EQ(manager.length, 5);
  }
}

// A positive mesh id chooses Bluetooth whether or not a MAC is known; otherwise a MAC chooses the
// Internet, and with neither there is no road.
TEST_F(SmartFanManagerTest, RoadChoice) {
  EXPECT_EQ(SmartFanManager::chooseRoad(4, "aa:bb"), FanRoad::bluetooth);
  EXPECT_EQ(SmartFanManager::chooseRoad(4, std::nullopt), FanRoad::bluetooth);
  EXPECT_EQ(SmartFanManager::chooseRoad(0, "aa:bb"), FanRoad::internet);
  EXPECT_EQ(SmartFanManager::chooseRoad(-1, "aa:bb"), FanRoad::internet);
  EXPECT_EQ(SmartFanManager::chooseRoad(0, std::nullopt), FanRoad::none);
}

// Set state is op code 11 with the frame as lower-case hex and an empty second provision field;
// the timestamp is rounded to whole seconds.
TEST_F(SmartFanManagerTest, CommandRecords) {
  Bytes frame = SmartFanManager::shared().setStateFrame(3);
  auto set = SmartFanManager::setStateCommand(frame, "fan-uid", "18fe34a1b2c3", 1700000000.5);
  EXPECT_EQ(set.opCode, 11);
  EXPECT_EQ(set.payload, "a5050603a5");
  EXPECT_EQ(set.deviceUid, "fan-uid");
  EXPECT_EQ(set.provision1, "ONLY_WI_FI");
  EXPECT_EQ(set.proision2, "");
  EXPECT_EQ(set.sourceId, "");
  EXPECT_EQ(set.destinationId, "18fe34a1b2c3");
  EXPECT_EQ(set.timestamp, 1700000001.0);  // halves away from zero

  // Delete (op code 15) has no payload, and .4 rounds down; reboot is op code 17, and a missing
  // device uid stays missing.
  auto remove = SmartFanManager::deleteCommand("18fe34a1b2c3", "fan-uid", 1700000000.4);
  EXPECT_EQ(remove.opCode, 15);
  EXPECT_FALSE(remove.payload);
  EXPECT_EQ(remove.timestamp, 1700000000.0);
  auto reboot = SmartFanManager::rebootCommand("18fe34a1b2c3", std::nullopt, 0);
  EXPECT_EQ(reboot.opCode, 17);
  EXPECT_FALSE(reboot.deviceUid);
  EXPECT_EQ(reboot.destinationId, "18fe34a1b2c3");
}

// Kind 6 reports power only, so off has no level; kind 7 reports level 4 with power 100.
TEST_F(SmartFanManagerTest, StateReports) {
  auto off = SmartFanManager::readFanReply(Bytes{0xA5, 0x05, 0x06, 0x00, 0xA6}, 0, "18fe34a1b2c3");
  ASSERT_TRUE(off);
  EXPECT_FALSE(off->level);
  EXPECT_EQ(off->power, 0);
  EXPECT_EQ(off->macAddress, "18fe34a1b2c3");

  auto level = SmartFanManager::readFanReply(Bytes{0xA5, 0x05, 0x07, 0x04}, 7, "ignored");
  ASSERT_TRUE(level);
  EXPECT_EQ(level->level, 4);
  EXPECT_EQ(level->power, 100);
  // With a mesh id of 7 the given MAC is not kept.
  EXPECT_EQ(level->meshDeviceId, 7);
  EXPECT_FALSE(level->macAddress);  // a mesh fan is stored by its device id
}

// Empty and one-byte frames, a kind 6 frame without its value, a header other than 0xA5 and kind 8
// all read as nothing.
TEST_F(SmartFanManagerTest, MalformedReportsChangeNothing) {
  const Bytes cases[] = {{}, {0xA5}, {0xA5, 0x05, 0x06}, {0xA4, 0x05, 0x06, 0x03}, {0xA5, 0x05, 0x08, 0x03}};
  for (const auto& frame : cases) EXPECT_FALSE(SmartFanManager::readFanReply(frame, 3, "m")) << frame.size();
  // A Wi-Fi fan's report without a MAC is dropped.
  EXPECT_FALSE(SmartFanManager::readFanReply(Bytes{0xA5, 0x05, 0x06, 0x03}, 0, std::nullopt));
}
