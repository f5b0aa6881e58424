// Table-driven encoding and decoding of sensor and actuator values, and the
// argument checks of the action model.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "mesh/actions/RangeCheck.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Settings.hpp"
#include "platform/Singletons.hpp"
#include "support/AppTest.hpp"

namespace {

using platform::Bytes;
using platform::Value;

// Maps a refused encoding or decoding to the string "nothing" so each case compares one string.
std::string hexOrNothing(const std::optional<Bytes>& b) { return b ? platform::toHex(*b) : "nothing"; }

// Points the resources folder at a fresh folder holding `json` (or no table
// at all) and drops the table loaded before.
class RangeCheckTest : public razad_test::AppTest {
 protected:
  void useTable(const std::optional<std::string>& json) {
    std::string dir = home() + "/resources";
    std::filesystem::create_directories(dir);
    // The old table is removed before writing, so an empty `json` leaves no file at all rather
    // than one from a previous case.
    std::filesystem::remove(dir + "/SensorActuatorTypes.json");
    if (json) std::ofstream(dir + "/SensorActuatorTypes.json") << *json;
    platform::Settings::set("resources.dir", dir);
    // The setting is changed before the reset, so the next RangeCheck call loads from the new
    // folder instead of returning the table cached earlier.
    platform::Singletons::resetAll();
  }

  // A table whose type 5 ("probe") has the given format.
  void useFormat(const std::string& format) {
    // The lookup runs number → name in "sensor_type" → format name in "sensor_type_formats" →
    // format body in "sensor_value_formats". Here that is 5 → "probe" → "probeFormat".
    useTable(R"({"sensor_type": {"enumeration": {"probe": 5}},
                 "sensor_type_formats": {"probe": "probeFormat"},
                 "sensor_value_formats": {"probeFormat": )" + format + "}}");
  }
};

// Both a missing file and unparsable text leave getJson null; every encode and decode then refuses
// and both size queries return 0.
TEST_F(RangeCheckTest, WithoutATableEverythingFails) {
  for (const auto& json : {std::optional<std::string>(), std::optional<std::string>("not json {")}) {
    useTable(json);
    EXPECT_EQ(RangeCheck::getJson(), nullptr);
    EXPECT_FALSE(RangeCheck::encodeSensorActuatorType(5, 1));
    EXPECT_FALSE(RangeCheck::decodeSensorActuatorType(Bytes{5, 0, 1}));
    EXPECT_EQ(RangeCheck::sizeForType(5), 0u);
    EXPECT_EQ(RangeCheck::sizeForNumberType(5), 0u);
  }
  // A table without one of the required keys fails as well.
  useTable(R"({"sensor_type": {"enumeration": {"probe": 5}}, "sensor_type_formats": {"probe": "f"}})");
  // The table parses, but without "sensor_value_formats" the format lookup fails, so encoding
  // refuses and the size is 0.
  EXPECT_NE(RangeCheck::getJson(), nullptr);
  EXPECT_FALSE(RangeCheck::encodeSensorActuatorType(5, 1));
  EXPECT_EQ(RangeCheck::sizeForType(5), 0u);
}

struct EncodeCase {
  const char* format;
  Value value;
  const char* bytes;  // hex of the result, or "nothing"
};

// The value is divided by a positive multiplier: 10 / 0.5 = 20 = 0x14, while 10 / 3 = 3.33 is
// truncated to 3. A zero or negative multiplier is ignored. An enumeration replaces the minimum
// check, so 7 passes and 10 fails. Without a range, 300 = 0x12c keeps its low byte 0x2c. Lengths
// outside 1..4, a missing length, a null value or a string value are refused.
TEST_F(RangeCheckTest, EncodeAppliesMultiplierLengthAndRange) {
  const EncodeCase cases[] = {
      {R"({"length": 1, "multiplier": 0.5})", 10, "050014"},
      {R"({"length": 1, "multiplier": 0})", 10, "05000a"},
      {R"({"length": 1, "multiplier": -2})", 10, "05000a"},
      {R"({"length": 2, "multiplier": 3})", 10, "05000300"},  // 3.33 truncated
      {R"({"length": 1, "minimum": 10, "maximum": 20})", 20, "050014"},
      {R"({"length": 1, "minimum": 10, "maximum": 20})", 10, "05000a"},
      {R"({"length": 1, "minimum": 10, "maximum": 20})", 21, "nothing"},
      {R"({"length": 1, "minimum": 10, "maximum": 20})", 9, "nothing"},
      {R"({"length": 1, "minimum": 10, "enumeration": {"a": 3, "b": 7}})", 7, "050007"},
      {R"({"length": 1, "minimum": 10, "enumeration": {"a": 3, "b": 7}})", 10, "nothing"},
      {R"({"length": 1, "minimum": 10})", 200, "0500c8"},
      {R"({"length": 1})", 300, "05002c"},
      {R"({"length": 4})", 0x12345678, "050078563412"},
      {R"({"length": 3})", 0x12345678, "0500785634"},
      {R"({"length": 0})", 1, "nothing"},
      {R"({"length": 5})", 1, "nothing"},
      {R"({})", 1, "nothing"},
      {R"({"length": 1})", nullptr, "nothing"},
      {R"({"length": 1})", "7", "nothing"},
      // The whole value is compared, not the bytes kept.
      {R"({"length": 1, "minimum": 0, "maximum": 255})", 300, "nothing"},
      // A quotient that no 32-bit value holds is refused rather than wrapped.
      {R"({"length": 4, "multiplier": 0.000001})", 5000000, "nothing"},
  };
  // Each case installs a fresh table, since the format is part of the case.
  for (const auto& c : cases) {
    useFormat(c.format);
    EXPECT_EQ(hexOrNothing(RangeCheck::encodeSensorActuatorType(5, c.value)), c.bytes) << c.format;
  }
  useFormat(R"({"length": 1})");
  // A null type and an unlisted type (6) are refused; only the low 16 bits of 0x10005 are used,
  // giving 5.
  EXPECT_FALSE(RangeCheck::encodeSensorActuatorType(nullptr, 1));
  EXPECT_FALSE(RangeCheck::encodeSensorActuatorType(6, 1));
  EXPECT_EQ(hexOrNothing(RangeCheck::encodeSensorActuatorType(0x10005, 1)), "050001");  // the type's low 16 bits
}

// Decoding returns everything after the two type bytes, trailing bytes included ("3207"), and
// fills the type, value and size outputs. 0x65 = 101 exceeds the maximum of 100 and is refused.
TEST_F(RangeCheckTest, DecodeChecksTheValueAndReturnsTheRest) {
  useFormat(R"({"length": 1, "minimum": 0, "maximum": 100})");
  Value type, value, size;
  EXPECT_EQ(hexOrNothing(RangeCheck::decodeSensorActuatorType(Bytes{0x05, 0x00, 0x32, 0x07}, &type, &value, &size)), "3207");
  EXPECT_EQ(type, Value(5));
  EXPECT_EQ(value, Value(0x32));
  EXPECT_EQ(size, Value(1));
  EXPECT_FALSE(RangeCheck::decodeSensorActuatorType(Bytes{0x05, 0x00, 0x65}));
  EXPECT_FALSE(RangeCheck::decodeSensorActuatorType(Bytes{0x06, 0x00, 0x01}));
  // Too short for the type or for the value: refused, never over-read.
  EXPECT_FALSE(RangeCheck::decodeSensorActuatorType(Bytes{0x05}));
  EXPECT_FALSE(RangeCheck::decodeSensorActuatorType(Bytes{}));
  EXPECT_FALSE(RangeCheck::decodeSensorActuatorType(Bytes{0x05, 0x00}));
  useFormat(R"({"length": 4})");
  // A 4-byte format needs all four value bytes; three are refused.
  EXPECT_FALSE(RangeCheck::decodeSensorActuatorType(Bytes{0x05, 0x00, 1, 2, 3}));
  EXPECT_EQ(hexOrNothing(RangeCheck::decodeSensorActuatorType(Bytes{0x05, 0x00, 1, 2, 3, 4})), "01020304");
  // No multiplier on decoding: the stored number is compared as it is.
  useFormat(R"({"length": 1, "multiplier": 0.5, "minimum": 0, "maximum": 10})");
  // The encode direction would store 10 as 20; reading 20 back without the multiplier exceeds the
  // maximum of 10.
  EXPECT_FALSE(RangeCheck::decodeSensorActuatorType(Bytes{0x05, 0x00, 20}));
  useFormat(R"({"length": 5})");
  // Length 5 is refused on decoding even when enough bytes follow.
  EXPECT_FALSE(RangeCheck::decodeSensorActuatorType(Bytes{0x05, 0x00, 1, 2, 3, 4, 5}));
}

// Sizes report the length as written, including 0 and 5, which encoding refuses. A format without
// a length, an unlisted type or a null type give 0.
TEST_F(RangeCheckTest, SizesReportTheLengthUnchanged) {
  for (int length : {0, 1, 4, 5}) {
    useFormat(R"({"length": )" + std::to_string(length) + "}");
    EXPECT_EQ(RangeCheck::sizeForType(5), static_cast<uint32_t>(length));
    EXPECT_EQ(RangeCheck::sizeForNumberType(5), static_cast<uint32_t>(length));
  }
  useFormat("{}");
  EXPECT_EQ(RangeCheck::sizeForType(5), 0u);
  EXPECT_EQ(RangeCheck::sizeForType(0), 0u);
  EXPECT_EQ(RangeCheck::sizeForType(6), 0u);
  EXPECT_EQ(RangeCheck::sizeForNumberType(nullptr), 0u);
}

TEST_F(RangeCheckTest, TypeNamesAreWalkedInTheTablesOrder) {
  // Two names share the number 5: the first with a usable format wins.
  useTable(R"({"sensor_type": {"enumeration": {"noFormat": 5, "broken": 5, "first": 5, "second": 5}},
               "sensor_type_formats": {"broken": "missing", "first": "one", "second": "two"},
               "sensor_value_formats": {"one": {"length": 1}, "two": {"length": 2}}})");
  // "noFormat" has no format name and "broken" names a missing format, so "first" (length 1) is
  // used and "second" is never reached. The test depends on the names being visited in the order
  // written.
  EXPECT_EQ(RangeCheck::sizeForType(5), 1u);
  EXPECT_EQ(hexOrNothing(RangeCheck::encodeSensorActuatorType(5, 9)), "050009");
}

TEST_F(RangeCheckTest, ActionChecks) {
  // Accepted ids are 1, 32, 257 and 1.9. Refused ids are 0, 33, 256, -1, null and the string "5".
  for (Value id : {Value(1), Value(32), Value(257), Value(1.9)}) EXPECT_TRUE(RangeCheck::rangecheck_actionId(id));
  for (Value id : {Value(0), Value(33), Value(256), Value(-1), Value(), Value("5")})
    EXPECT_FALSE(RangeCheck::rangecheck_actionId(id));

  // A list of ids must be a non-empty array in which every element passes the single-id check.
  EXPECT_TRUE(RangeCheck::rangecheck_actionIds(Value::Array{1, 2, 32}));
  EXPECT_FALSE(RangeCheck::rangecheck_actionIds(Value::Array{}));
  EXPECT_FALSE(RangeCheck::rangecheck_actionIds(Value::Array{1, 0}));
  EXPECT_FALSE(RangeCheck::rangecheck_actionIds(Value::Array{1, "2"}));
  EXPECT_FALSE(RangeCheck::rangecheck_actionIds(Value()));

  // Absolute trigger times are judged against the main run loop's clock: now or later passes, and
  // no time at all passes too.
  double now = platform::RunLoop::main().now();
  EXPECT_TRUE(RangeCheck::rangecheck_absoluteTriggerTime(now + 60));
  EXPECT_TRUE(RangeCheck::rangecheck_absoluteTriggerTime(now));
  EXPECT_FALSE(RangeCheck::rangecheck_absoluteTriggerTime(now - 1));
  EXPECT_TRUE(RangeCheck::rangecheck_absoluteTriggerTime(std::nullopt));
  // Advancing the run loop by 120 seconds moves its clock past now + 60, so the same time is now
  // in the past.
  runFor(120);
  EXPECT_FALSE(RangeCheck::rangecheck_absoluteTriggerTime(now + 60));

  // Relative trigger times pass when null and even when negative; the recurring interval must be
  // present and greater than zero, with fractions allowed.
  EXPECT_TRUE(RangeCheck::rangecheck_relativeTriggerTime(Value()));
  EXPECT_TRUE(RangeCheck::rangecheck_relativeTriggerTime(-5));

  EXPECT_FALSE(RangeCheck::rangecheck_recurringSeconds(Value()));
  EXPECT_FALSE(RangeCheck::rangecheck_recurringSeconds(0));
  EXPECT_FALSE(RangeCheck::rangecheck_recurringSeconds(-1));
  EXPECT_TRUE(RangeCheck::rangecheck_recurringSeconds(1));
  EXPECT_TRUE(RangeCheck::rangecheck_recurringSeconds(0.5));
}

}  // namespace
