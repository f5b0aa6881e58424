// Device and command kinds, the kind-name normaliser, switch bits, log
// categories and notification names.
#include <gtest/gtest.h>

#include "app/model/AppNotifications.hpp"
#include "app/model/ControlObject.hpp"
#include "app/model/DeviceKinds.hpp"
#include "app/model/LogCategory.hpp"
#include "app/model/SwitchBitMask.hpp"

namespace {

// Each enumerator's integer must equal its place in the table, so inserting or reordering an
// enumerator fails here as well as a changed raw text.
TEST(Vocabulary, DeviceTypesRoundTripTheirExactRawValues) {
  const std::pair<DeviceType, const char*> table[] = {
      {DeviceType::light, "LIGHT"},     {DeviceType::fan, "FAN"},         {DeviceType::batten, "BATTEN"},
      {DeviceType::switCh, "SWITCH"},   {DeviceType::gateway, "GATEWAY"}, {DeviceType::wifiFan, "WIFIFAN"},
  };
  // Counts 0 to 5 along the table; wifiFan, for example, must be 5.
  int ordinal = 0;
  for (const auto& [type, raw] : table) {
    EXPECT_EQ(static_cast<int>(type), ordinal++);
    EXPECT_EQ(rawValue(type), raw);
    EXPECT_EQ(deviceTypeFromRawValue(raw), type);
  }
  // Parsing is exact and case-sensitive. Lower-case, mixed-case, empty and "UNKNOWN" all give no
  // DeviceType, even though the normaliser returns "UNKNOWN" as a kind.
  for (const char* unknown : {"light", "Switch", "", "UNKNOWN"}) EXPECT_FALSE(deviceTypeFromRawValue(unknown));
}

// Only raw values 1 to 6 map to a CommandType, and 0 and 7 bound that range on both sides.
// CommandModeType is a separate enum: its deviceOp is 2, while CommandType::deviceOp comes from 3.
TEST(Vocabulary, CommandTypesCoverOneToSix) {
  EXPECT_FALSE(commandTypeFromRawValue(0));
  EXPECT_FALSE(commandTypeFromRawValue(7));
  EXPECT_EQ(commandTypeFromRawValue(1), CommandType::update);
  EXPECT_EQ(commandTypeFromRawValue(3), CommandType::deviceOp);
  EXPECT_EQ(rawValue(CommandType::floor), 6);
  EXPECT_EQ(static_cast<int>(CommandModeType::deviceOp), 2);
}

// Case does not matter. A light name becomes BATTEN, and "WiFiFan 2" becomes FAN rather than a
// Wi-Fi fan kind. Absent, empty or unmatched names give "UNKNOWN".
TEST(Vocabulary, NormalisedNamesTakeTheFirstWordFound) {
  const std::pair<std::optional<std::string>, const char*> cases[] = {
      {"Smart Light", "BATTEN"},  {"smart LIGHT", "BATTEN"}, {"Batten 2", "BATTEN"},
      {"WiFiFan 2", "FAN"},       {"Switchboard", "SWITCH"}, {"My Gateway", "GATEWAY"},
      {"fan and light", "BATTEN"}, {"", "UNKNOWN"},          {std::nullopt, "UNKNOWN"},
      {"Socket", "UNKNOWN"},
  };
  for (const auto& [name, kind] : cases) {
    // Labels any failure with its input, or "(absent)" for std::nullopt.
    SCOPED_TRACE(name.value_or("(absent)"));
    EXPECT_EQ(normalizedDeviceTypeName(name), kind);
  }
}

TEST(Vocabulary, SwitchBitsForChannelsOneToEight) {
  // Channel n gives 1 << (n - 1), so 3 gives 4 and 8 gives 128. Channels 0, 9 and -1 give 0.
  const std::pair<int64_t, int64_t> cases[] = {{1, 1}, {3, 4}, {8, 128}, {0, 0}, {9, 0}, {-1, 0}};
  for (const auto& [channel, bit] : cases) EXPECT_EQ(switchBitMask(channel), bit) << channel;
}

TEST(Vocabulary, AnEmptyCommandIsAValidValue) {
  ControlObject command;
  EXPECT_FALSE(command.deviceID || command.withSwitch || command.status || command.deviceUid ||
               command.contrlloer || command.type || command.entityType || command.typeOfCommand);
  // Designated initializers must follow the order in which the fields are declared.
  ControlObject master{.deviceID = 32769, .withSwitch = 255, .status = 1, .deviceUid = "board", .contrlloer = nullptr,
                       .type = CommandType::deviceOp, .entityType = "SmartDevice",
                       .typeOfCommand = CommandModeType::masterOnOff};
  // Changing the copy's status leaves the master's at 1, and the copy keeps withSwitch 255.
  ControlObject copy = master;
  copy.status = 0;
  EXPECT_EQ(master.status, 1);
  EXPECT_EQ(copy.withSwitch, 255);
}

TEST(Vocabulary, LogCategoriesInOrderWithTheirTexts) {
  const char* texts[] = {"Login", "Control", "Registration", "Error", "Initialzing",
                         "Create Place", "WiFi Fan", "Ap mode", "iotHubCommunication", "Details"};
  for (int value = 0; value < 10; ++value) {
    auto category = logCategoryFromValue(value);
    // ASSERT ends the test before an empty optional could be dereferenced.
    ASSERT_TRUE(category);
    EXPECT_EQ(text(*category), texts[value]);
  }
  // 10 and -1 bound the valid values 0 to 9 on both sides.
  EXPECT_FALSE(logCategoryFromValue(10));
  EXPECT_FALSE(logCategoryFromValue(-1));
}

TEST(Vocabulary, NotificationNamesAsTheOtherSideSpellsThem) {
  EXPECT_EQ(AppNotification::updateDeleteNotification, "UpdateDelete.notifictaion");
  EXPECT_EQ(AppNotification::updateGatewayUI, "UpdateUI.gateway");
  EXPECT_EQ(AppNotification::wifiFanConfigurationStatus, "configurationStatu.wifiFan");
  EXPECT_EQ(AppNotification::wifiDeviceStatus, "WifiDeviceNotification.status");
  EXPECT_EQ(AppNotification::wifiFanDisconnected, "wifiFanDisconnected.wifiFan");
  EXPECT_EQ(AppNotification::updateFanUI, "UpdateFanUI.wifiFan");
}

}  // namespace
