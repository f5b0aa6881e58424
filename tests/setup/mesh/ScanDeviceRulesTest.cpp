/*
 * Checks the pure rules behind device association and the gateway card by calling the free
 * functions directly with literal inputs, with no fixture or cloud. The cases cover which
 * advertised names are listed and how the next mesh address is picked from the cached ids and the
 * mesh database's ids. They also cover how association progress is worded, how one associated
 * entity becomes a smart-device record plus a batten or fan row, and how gateway ids and status
 * lines are formatted.
 */
#include "setup/mesh/ScanDeviceRules.hpp"

#include <gtest/gtest.h>

#include "setup/mesh/GatewayCardText.hpp"

namespace {

// Copies the text's characters as raw bytes, the byte form the rules take.
platform::Bytes bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(ScanDeviceRules, ListsLightsBattensAndFansInAnyCase) {
  // A name is listed when it contains light, batten or fan in any letter case; "lite" and an empty
  // name are not.
  const std::pair<const char*, bool> cases[] = {
      {"Kas light", true}, {"BATTEN-2", true}, {"ceilingFAN", true}, {"Fan", true},
      {"RADezarEV", false}, {"switch 4", false}, {"", false}, {"lite", false},
  };
  for (const auto& [name, listed] : cases) EXPECT_EQ(scan_rules::isListedDevice(bytes(name)), listed) << name;
  EXPECT_TRUE(scan_rules::isListedDevice({0xFF, 'f', 'a', 'n'}));  // an invalid byte does not hide the name
}

TEST(ScanDeviceRules, NextIdIsOnePastEveryKnownId) {
  // The next id is one past the highest id in either list, with 32768 as the floor, so an empty
  // cache gives 32769 and 65535 leaves none.
  EXPECT_EQ(scan_rules::nextDeviceId({}, {}), 32769);
  EXPECT_EQ(scan_rules::nextDeviceId({32769, 32775}, {}), 32776);
  EXPECT_EQ(scan_rules::nextDeviceId({std::nullopt}, {}), 32769);       // unreadable rows count as 0
  EXPECT_EQ(scan_rules::nextDeviceId({32769, 32775}, {32790}), 32791);  // the mesh database's higher id wins
  EXPECT_EQ(scan_rules::nextDeviceId({32780}, {32770}), 32781);
  EXPECT_EQ(scan_rules::nextDeviceId({65535}, {}), std::nullopt);  // no address left
}

TEST(ScanDeviceRules, ProgressTruncatesAndIgnoresOutOfRangeSteps) {
  // 3 of 7 is 42.86 percent, shown as 42 because the fraction is dropped; zero steps and more
  // steps than the total give no text.
  EXPECT_EQ(scan_rules::progressText(3, 7), "Completed 42%");
  EXPECT_EQ(scan_rules::progressText(7, 7), "Completed 100%");
  EXPECT_EQ(scan_rules::progressText(1, 3), "Completed 33%");
  EXPECT_EQ(scan_rules::progressText(0, 7), std::nullopt);
  EXPECT_EQ(scan_rules::progressText(8, 7), std::nullopt);
}

TEST(ScanDeviceRules, RecordsPerDeviceTypeShareTheReversedUuid) {
  AssociationContext context{"ABCD-1234", "room-1", "floor-1", "place-1", "user-1"};
  AssociatedEntity batten{32770, "Kas Light 2", 1, {0x41, 0xFF, 0x42}};
  auto board = scan_rules::makeSmartDevice(batten, context);
  EXPECT_EQ(board->deviceType, "BATTEN");
  // The uid is the context uuid reversed character by character, "ABCD-1234" to "4321-DCBA", and
  // both the batten and the fan row carry it.
  EXPECT_EQ(board->uid, "4321-DCBA");
  EXPECT_EQ(board->uuid, "ABCD-1234");
  EXPECT_EQ(board->deviceId, 32770);
  // The text form of the key cannot hold the byte 0xFF as it is, while dmKey keeps all three raw
  // bytes.
  EXPECT_EQ(board->strDmKey, "A\xEF\xBF\xBD" "B");
  EXPECT_EQ(board->dmKey, (platform::Bytes{0x41, 0xFF, 0x42}));
  auto row = scan_rules::makeBatten(*board, context);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->smartDeviceUid, "4321-DCBA");
  EXPECT_EQ(row->roomUid, "room-1");
  EXPECT_EQ(row->userUid, "user-1");
  // A board only yields the row of its own type: a batten board gives no fan row, and a switch
  // gives neither.
  EXPECT_FALSE(scan_rules::makeFan(*board, context));

  auto fanBoard = scan_rules::makeSmartDevice({32771, "ceiling fan", 1, {}}, context);
  EXPECT_EQ(fanBoard->deviceType, "FAN");
  auto fan = scan_rules::makeFan(*fanBoard, context);
  ASSERT_TRUE(fan);
  EXPECT_EQ(fan->speed, 100);
  EXPECT_EQ(fan->userSetSpeed, 100);
  EXPECT_EQ(fan->smartDeviceUid, "4321-DCBA");

  auto other = scan_rules::makeSmartDevice({32772, "switch", 1, {}}, context);
  EXPECT_FALSE(scan_rules::makeBatten(*other, context));
  EXPECT_FALSE(scan_rules::makeFan(*other, context));
}

TEST(GatewayCardText, IdInUpperHexAndStatusLine) {
  EXPECT_EQ(gateway_card::idText(32768), "DeviceId : 0x8000");
  EXPECT_EQ(gateway_card::idText(std::nullopt), "DeviceId : 0x0");
  EXPECT_EQ(gateway_card::idText(0xABCD), "DeviceId : 0xABCD");
  EXPECT_EQ(gateway_card::statusText(0, ""), std::nullopt);
  // Forces UTC so the local-time status line is the same on every machine: 86400 + 3661 seconds is
  // one day, one hour, one minute and one second after the epoch, written day first.
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(gateway_card::statusText(86400 + 3661, "1F"), "02/01/1970 01:01:01 : 0x1F");
}

}  // namespace
