// The message catalogue: every factory's model, message, catalogue number and
// field keys, the enumeration tables, and how arguments become entries.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CatalogueSamples.hpp"
#include "mesh/actions/ZUZOzevAction.hpp"
#include "mesh/actions/ZUZOzevActionToMCP.hpp"

namespace {

using platform::Bytes;
using platform::Value;
using A = ZUZOzevAction;

// Only the keys are gathered, so a row can be checked for exactly its expected entries regardless
// of their values.
std::set<std::string> keysOf(const ZUZOzevAction& action) {
  std::set<std::string> keys;
  for (const auto& [k, v] : action.parameters()) keys.insert(k);
  return keys;
}

TEST(ZUZOzevAction, EveryFactoryFillsItsRow) {
  const auto& rows = catalogue_samples::rows();
  const Value& d = catalogue_samples::kDestination;
  // SCOPED_TRACE of the catalogue number identifies which row failed.
  ASSERT_EQ(rows.size(), 68u);  // 67 variants and the free-form message
  for (const auto& row : rows) {
    SCOPED_TRACE(row.id);
    ZUZOzevAction a = row.make();
    const auto& p = a.parameters();
    EXPECT_EQ(p.at("modelname"), Value(row.model));
    EXPECT_EQ(p.at("messagename"), Value(row.message));
    EXPECT_EQ(p.at("ID"), Value(row.id));
    EXPECT_EQ(p.at("destinationDeviceId"), d);
    std::set<std::string> expected(row.fields.begin(), row.fields.end());
    // These four keys are expected on every row in addition to the row's own fields.
    expected.insert({"modelname", "messagename", "ID", "destinationDeviceId"});
    EXPECT_EQ(keysOf(a), expected);
  }
}

TEST(ZUZOzevAction, ArgumentsBecomeEntries) {
  // The boolean picks between two catalogue numbers, 47 for true and 48 for false, and is also
  // stored as "acknowledge". The state number 2 is stored by its name from the power-state table.
  auto set = A::initWithPowerSetState(0x8001, 2, true);
  EXPECT_EQ(set.parameters()["ID"], Value(47));
  EXPECT_EQ(set.parameters()["State"], Value("Standby"));
  EXPECT_EQ(set.parameters()["acknowledge"], Value(true));
  EXPECT_EQ(A::initWithPowerSetState(0x8001, 2, false).parameters()["ID"], Value(48));

  // A number outside the table leaves the key out; everything else is there.
  auto unknown = A::initWithPowerSetState(0x8001, 7, true);
  EXPECT_FALSE(unknown.parameters().count("State"));
  EXPECT_EQ(keysOf(unknown),
            (std::set<std::string>{"modelname", "messagename", "ID", "destinationDeviceId", "acknowledge"}));

  // The last three arguments, 0, 1 and 5, are each stored as their name from the bearer table.
  auto bearer = A::initWithBearerSetState(1, 0, 1, 5);
  EXPECT_EQ(bearer.parameters()["BearerRelayActive"], Value("Le_Advertising"));
  EXPECT_EQ(bearer.parameters()["BearerEnabled"], Value("Le_Gatt_Server"));
  EXPECT_EQ(bearer.parameters()["BearerPromiscuous"], Value("Wifi_Beacon_Bearer"));

  auto value = DIZsensorValue::initWithInternalAirTemperature(293.15);
  // The sensor value is stored in its dictionary form. The absent second value leaves "value1"
  // out, and the flag picks 9 or 10.
  auto write = A::initWithSensorWriteValue(3, value, std::nullopt, true);
  EXPECT_EQ(write.parameters()["ID"], Value(9));
  EXPECT_EQ(write.parameters()["value"], value->toValue());
  EXPECT_FALSE(write.parameters().count("value1"));
  EXPECT_EQ(A::initWithSensorWriteValue(3, value, std::nullopt, false).parameters()["ID"], Value(10));

  EXPECT_EQ(A::initWithPowerToggleState(3, true).parameters()["ID"], Value(45));
  EXPECT_EQ(A::initWithPowerToggleState(3, false).parameters()["ID"], Value(46));

  // The free-form message uses catalogue number 1000 and the model name "extension".
  auto ext = A::initWithExtensionSendMessage(3, 0x50, Bytes{1, 2});
  EXPECT_EQ(ext.parameters()["ID"], Value(1000));
  EXPECT_EQ(ext.parameters()["modelname"], Value("extension"));

  // Objects are stored unchanged; a null one leaves its key out.
  auto ping = A::initWithPingRequest(nullptr, Bytes{1, 2, 3, 4, 5}, nullptr);
  EXPECT_EQ(ping.parameters()["ArbitraryData"], Value(Bytes{1, 2, 3, 4, 5}));
  EXPECT_FALSE(ping.parameters().count("RspTTL"));
  EXPECT_FALSE(ping.parameters().count("destinationDeviceId"));
  // 0xFFFF is stored as the plain number 65535.
  EXPECT_EQ(A::initWithSensorGetTypes(1, 0xFFFF).parameters()["FirstType"], Value(65535));

  // A default action has no entries at all, and setParameters replaces the whole map.
  ZUZOzevAction empty;
  EXPECT_TRUE(empty.parameters().empty());
  empty.setParameters({{"ID", 49}});
  EXPECT_EQ(empty.parameters().size(), 1u);
}

struct TableRow {
  // Each table is reachable from the action and from the codec; both getters are checked against
  // the same entries.
  const mesh_actions::EnumerationTable& (*actionGetter)();
  const mesh_actions::EnumerationTable& (*codecGetter)();
  std::vector<std::pair<std::string, int>> entries;
};

TEST(ZUZOzevAction, EnumerationTablesAnswerBothWays) {
  const TableRow tables[] = {
      {A::getDIZbeacon_type, ZUZOzevActionToMCP::getDIZbeacon_type,
       {{"DIZ", 0}, {"IBeacon", 1}, {"Eddystone_URL", 2}, {"Eddystone_UID", 3}, {"LTE_Direct", 4}, {"Lumicast", 5}}},
      {A::getDIZboolean, ZUZOzevActionToMCP::getDIZboolean, {{"False", 0}, {"True", 1}}},
      {A::getDIZbearer_bitfield, ZUZOzevActionToMCP::getDIZbearer_bitfield,
       {{"Le_Advertising", 0}, {"Le_Gatt_Server", 1}, {"Udp_Ip_4", 2}, {"Udp_Ip_6", 3}, {"Tcp_Ip", 4},
        {"Wifi_Beacon_Bearer", 5}}},
      {A::getDIZdevice_information, ZUZOzevActionToMCP::getDIZdevice_information,
       {{"UUID_Low", 0}, {"UUID_High", 1}, {"Model_Low", 2}, {"Model_High", 3}, {"VID_PID_VErsion", 4},
        {"Appearance", 5}, {"LastETag", 6}}},
      {A::getDIZside_effect_bitfield, ZUZOzevActionToMCP::getDIZside_effect_bitfield,
       {{"Light", 0}, {"Audio", 1}, {"Movement", 2}, {"Stationary", 3}, {"Human", 4}}},
      {A::getDIZpower_state, ZUZOzevActionToMCP::getDIZpower_state,
       {{"Off", 0}, {"On", 1}, {"Standby", 2}, {"OnFromStandby", 3}}},
  };
  for (const auto& t : tables) {
    for (auto getter : {t.actionGetter, t.codecGetter}) {
      const auto& table = getter();
      // Repeated calls must return the same object, not a fresh copy.
      EXPECT_EQ(&table, &getter());  // one shared table
      // count() is expected to be twice the number of name–number pairs.
      EXPECT_EQ(table.count(), 2 * t.entries.size());
      for (const auto& [name, number] : t.entries) {
        EXPECT_EQ(table.number(name), number) << name;
        ASSERT_NE(table.name(number), nullptr) << number;
        EXPECT_EQ(*table.name(number), name);
      }
      // The number just past the last entry and -1 are unknown, and names match only with exact
      // case, so "lumicast" is refused even where "Lumicast" exists.
      EXPECT_EQ(table.name(static_cast<int64_t>(t.entries.size())), nullptr);
      EXPECT_EQ(table.name(-1), nullptr);
      EXPECT_FALSE(table.number("lumicast"));
    }
  }
}

}  // namespace
