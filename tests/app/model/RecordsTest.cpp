// Defaults of new records, their read-only views, value semantics, and the
// write-out by field name.
#include <gtest/gtest.h>

#include "app/model/BarChartViewInitialValues.hpp"
#include "app/model/Device.hpp"
#include "app/model/DeviceOpHistory.hpp"
#include "app/model/GatewayDevice.hpp"
#include "app/model/ObjectMapper.hpp"
#include "app/model/Place.hpp"
#include "app/model/SmartBatten.hpp"
#include "app/model/SmartFan.hpp"
#include "app/model/WifiFan.hpp"
#include "platform/Json.hpp"
#include "platform/Settings.hpp"
#include "support/AppTest.hpp"

using platform::Json;

namespace {

class RecordsTest : public razad_test::AppTest {};

TEST_F(RecordsTest, NewRecordsHoldTheirDefaults) {
  // A new place has gwEnabled 0 and no floors; its optional fields start empty.
  Place place;
  EXPECT_EQ(place.gwEnabled, 0);
  EXPECT_TRUE(place.floors.empty());
  EXPECT_FALSE(place.id || place.name || place.descrip);
  EXPECT_FALSE(Room().switchboards);  // no list at all

  // Like the other device records, a new board starts active with 1.
  SmartDevice device;
  EXPECT_EQ(device.active, 1);
  EXPECT_FALSE(device.isSynced || device.deviceId || device.dmKey);

  Device load;
  EXPECT_EQ(load.status, 0);
  EXPECT_EQ(load.active, 1);
  EXPECT_FALSE(load.isSwitchBusy);
  // The read-only views give "" and 0 rather than nothing when their fields are empty.
  EXPECT_EQ(load.deviceName(), "");
  EXPECT_EQ(load.deviceUuid(), "");
  EXPECT_EQ(load.bleDeviceId(), 0);

  WifiFan fan;
  EXPECT_EQ(fan.wifiFanStatus, 0);
  EXPECT_EQ(fan.userSetSpeed, 0);
  EXPECT_EQ(fan.active, 1);
  EXPECT_FALSE(fan.isFavourite || fan.recentUpdatedTime || fan.isSynced);

  GatewayDevice gateway;
  EXPECT_EQ(gateway.isMqttConfigured, 0);
  EXPECT_EQ(gateway.active, 1);
}

TEST_F(RecordsTest, OperationHistoryStartsUnsyncedWithTheTenantWord) {
  DeviceOpHistory history;
  EXPECT_EQ(history.isSynced, 0);
  // tenantUid is filled when the record is made; below, a record made after "cloud.tenantUid"
  // changes takes the new word.
  EXPECT_EQ(history.tenantUid, "pwwxyslqx");
  EXPECT_FALSE(history.id || history.command || history.type || history.respReceivedState ||
               history.commandSentTime);
  platform::Settings::set("cloud.tenantUid", "otherword");
  EXPECT_EQ(DeviceOpHistory().tenantUid, "otherword");
}

TEST_F(RecordsTest, PlaceModelsCopyTheirListButShareTheRecords) {
  auto floor = std::make_shared<Floor>();
  auto room = std::make_shared<Room>();
  // Copying a PlaceModel copies its rooms vector, so replacing second.rooms leaves first's list
  // alone, while the shared_ptr records stay shared: a name set on the room shows through first.
  PlaceModel first{floor, std::vector<std::shared_ptr<Room>>{room}};
  PlaceModel second = first;
  second.rooms = std::vector<std::shared_ptr<Room>>{};
  EXPECT_EQ(first.rooms->size(), 1u);
  EXPECT_EQ(first.floor, second.floor);
  room->name = "Kitchen";
  EXPECT_EQ((*first.rooms)[0]->name, "Kitchen");
}

TEST_F(RecordsTest, APlaceIsWrittenWithItsFieldNames) {
  // The write-out uses field names, such as "descrip" and "userUid", drops empty optionals, and
  // writes plain defaults like gwEnabled 0, active 1 and isSwitchBusy false.
  auto load = std::make_shared<Device>();
  load->status = 1;
  load->ordinal = 2;
  load->identifier = 2;
  auto board = std::make_shared<SmartDevice>();
  board->deviceId = 32769;
  // Key bytes are written as lowercase hex text, so these two bytes become "0aff".
  board->dmKey = platform::Bytes{0x0A, 0xFF};
  board->devices.push_back(load);
  board->smartBattens.push_back(std::make_shared<SmartBatten>());
  auto room = std::make_shared<Room>();
  room->userUid = "u-1";
  room->switchboards = std::vector<std::shared_ptr<SmartDevice>>{board};
  auto floor = std::make_shared<Floor>();
  floor->descrip = "Ground floor";
  floor->rooms.push_back(room);
  // A room with no switchboards list is written as an empty object, while a board's five device
  // lists appear even when empty.
  floor->rooms.push_back(std::make_shared<Room>());
  Place place;
  place.name = "Home";
  place.descrip = "Our home";
  place.floors.push_back(floor);

  Json expected = *platform::parseJson(R"({
    "name": "Home", "descrip": "Our home", "gwEnabled": 0,
    "floors": [{"descrip": "Ground floor", "rooms": [
      {"userUid": "u-1", "switchboards": [{
        "deviceId": 32769, "dmKey": "0aff",
        "devices": [{"status": 1, "identifier": 2, "ordinal": 2, "active": 1, "isSwitchBusy": false}],
        "smartBattens": [{"intensity": 0, "dimming": 100, "warmWhite": 127, "coolWhite": 127, "active": 1}],
        "smartFans": [], "smartGateways": [], "wifiFans": [],
        "active": 1}]},
      {}]}]})");
  // Comparing the dumped text checks the order of keys as well as their values.
  EXPECT_EQ(ObjectMapper::toJson(place).dump(), expected.dump());
}

TEST_F(RecordsTest, HistoryRecordsAreWrittenWithEveryFieldName) {
  DeviceOpHistory h;
  h.id = 1;
  h.command = 1;
  h.currentState = 1;
  h.deviceUid = "load-1";
  h.userUid = "user-1";
  h.placeUid = "place-1";
  // An empty deviceName is still a value and is written, not dropped.
  h.deviceName = "";
  h.placeName = "Home";
  h.type = 3;
  h.respReceivedState = -1;
  h.respReceivedTime = -1.0;
  h.commandSentTime = 1700000000.0;
  Json written = ObjectMapper::toJson(h);
  std::vector<std::string> keys;
  // The keys are collected in written order, so the expected list below also fixes their order.
  for (auto it = written.begin(); it != written.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "command", "currentState", "deviceUid", "userUid", "placeUid",
                                            "deviceName", "placeName", "isSynced", "type", "tenantUid",
                                            "respReceivedState", "respReceivedTime", "commandSentTime"}));
  // -1.0 is written as a real like any other value.
  EXPECT_EQ(written["respReceivedTime"], -1.0);
}

TEST_F(RecordsTest, AnUnconfiguredBarChartKeepsItsInitialValues) {
  BarChartViewInitialValues chart;
  EXPECT_EQ(chart.topSpace, 40);
  EXPECT_EQ(chart.bottomSpace, 40);
  EXPECT_FALSE(chart.totalSections);
  EXPECT_TRUE(chart.shouldDrawAverageLine);
  EXPECT_TRUE(chart.showAverageLine);
  EXPECT_EQ(chart.xAxisLabelColor, (ChartColor{"", 128, 128, 128, 1.0}));
  EXPECT_EQ(chart.barTint.systemName, "systemBlue");
  EXPECT_EQ(chart.yAxisNumberOfInterval, 24);
  EXPECT_EQ(chart.xAxisNumberOfInterval, 5);
  // rightSpace and firstBarXpos are class constants, read without an instance.
  EXPECT_EQ(std::string(BarChartViewInitialValues::rightSpace), "rSpace");
  EXPECT_EQ(BarChartViewInitialValues::firstBarXpos, 28);
  EXPECT_EQ(chart.displayType, DisplayTypeEnum::day);
}

}  // namespace
