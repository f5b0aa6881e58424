// Sensor values: the factories' checks and encodings, decoding with units,
// the payload form and reading two values out of a payload.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "mesh/actions/DIZsensorValue.hpp"

namespace {

using platform::Bytes;
using Maker = std::function<std::optional<DIZsensorValue>()>;

// Turns a factory result into one comparable string: the hex of its payload, or "nothing" when the
// factory refused, so accepted and refused cases share one table column.
std::string hex(const std::optional<DIZsensorValue>& v) { return v ? platform::toHex(v->getPayload()) : "nothing"; }

struct FactoryCase {
  const char* what;
  Maker make;
  const char* payload;  // hex, or "nothing" when refused
};

// Payloads are the type as two little-endian bytes followed by the value, e.g. humidity 100 gives
// "0400" then 0x64. Scaled values are stored as whole counts: 293.15 × 32 = 9380.8, stored as 9381
// = 0x24a5 ("a524"); 2047.98 × 32 = 65535.36 still fits in "ffff" while 2048 × 32 = 65536 does
// not; wind 655.35 × 100 and CO2 0.065535 × 1e6 both reach 65535 exactly.
TEST(DIZsensorValue, FactoriesCheckAndEncodeAtTheirBounds) {
  const FactoryCase cases[] = {
      {"humidity 100", [] { return DIZsensorValue::initWithInternalHumidity(100); }, "040064"},
      {"humidity 101", [] { return DIZsensorValue::initWithInternalHumidity(101); }, "nothing"},
      {"humidity 0", [] { return DIZsensorValue::initWithExternalHumidity(0); }, "050000"},
      {"humidity -1", [] { return DIZsensorValue::initWithExternalHumidity(-1); }, "nothing"},
      {"activations 65534", [] { return DIZsensorValue::initWithNumberOfActivations(65534); }, "0c00feff"},
      {"activations 65535", [] { return DIZsensorValue::initWithNumberOfActivations(65535); }, "nothing"},
      {"water flowing 65534", [] { return DIZsensorValue::initWithWaterFlowing(65534); }, "2e00feff"},
      {"water flowing 65535", [] { return DIZsensorValue::initWithWaterFlowing(65535); }, "nothing"},
      {"solar 65535", [] { return DIZsensorValue::initWithSolarEnergy(65535); }, "0b00ffff"},
      {"solar 65536", [] { return DIZsensorValue::initWithSolarEnergy(65536); }, "nothing"},
      {"alarm 1439", [] { return DIZsensorValue::initWithDesiredWakeupAlarmTime(1439); }, "2b009f05"},
      {"alarm 1440", [] { return DIZsensorValue::initWithDesiredSecondWakeupAlarmTime(1440); }, "nothing"},
      {"temperature 293.15", [] { return DIZsensorValue::initWithInternalAirTemperature(293.15); }, "0100a524"},
      {"temperature 2047.98", [] { return DIZsensorValue::initWithFridgeTemperature(2047.98); }, "0d00ffff"},
      {"temperature 2048", [] { return DIZsensorValue::initWithOvenTemperature(2048); }, "nothing"},
      {"temperature -1", [] { return DIZsensorValue::initWithSoilTemperature(-1); }, "nothing"},
      {"temperature NaN", [] { return DIZsensorValue::initWithSoilTemperature(std::nan("")); }, "nothing"},
      {"temperature 1e300", [] { return DIZsensorValue::initWithSoilTemperature(1e300); }, "nothing"},
      {"wind 655.35", [] { return DIZsensorValue::initWithWindSpeed(655.35); }, "3400ffff"},
      {"wind 655.36", [] { return DIZsensorValue::initWithWindSpeedGust(655.36); }, "nothing"},
      {"CO2 0.065535", [] { return DIZsensorValue::initWithCarbonDioxide(0.065535); }, "1800ffff"},
      {"CO 0.07", [] { return DIZsensorValue::initWithCarbonMonoxide(0.07); }, "nothing"},
      {"generic 2-byte typed 16777215", [] { return DIZsensorValue::initWithGeneric_2ByteTyped(16777215); },
       "fb00ffffff"},
      {"generic 2-byte typed 16777216", [] { return DIZsensorValue::initWithGeneric_2ByteTyped(16777216); },
       "nothing"},
      {"generic 3-byte typed max", [] { return DIZsensorValue::initWithGeneric_3ByteTyped(4294967295LL); },
       "fc00ffffffff"},
      {"generic 3-byte typed over", [] { return DIZsensorValue::initWithGeneric_3ByteTyped(4294967296LL); },
       "nothing"},
      {"generic 1-byte typed", [] { return DIZsensorValue::initWithGeneric_1ByteTyped(258); }, "fa000201"},
      {"door 258 keeps its low byte", [] { return DIZsensorValue::initWithInternalDoor(258); }, "070002"},
      {"wind direction 0x1F0", [] { return DIZsensorValue::initWithWindDirection(0x1F0); }, "3600f0"},
      {"audio 255", [] { return DIZsensorValue::initWithAudioLevel(255); }, "3000ff"},
      {"audio 256", [] { return DIZsensorValue::initWithDesiredAudioLevel(256); }, "nothing"},
      {"range 293.15..300", [] { return DIZsensorValue::initWithExternalAirTemperature(293.15, 300); },
       "0200a5248025"},
      {"range first refused", [] { return DIZsensorValue::initWithExternalAirTemperature(2048, 300); }, "nothing"},
      {"range second refused", [] { return DIZsensorValue::initWithExternalAirTemperature(300, -5); }, "nothing"},
  };
  // The streamed `what` names the failing case, since every case shares this one assertion.
  for (const auto& c : cases) EXPECT_EQ(hex(c.make()), c.payload) << c.what;
}

struct DecodeCase {
  uint16_t type;
  const char* encoded;
  std::optional<double> value;  // nothing when getValue refuses
  const char* units;
};

// Each case decodes raw bytes under a given type and expects either a value with its units string
// or a refusal. State types accept only some byte values: door accepts 2 but not 3, window 3 but
// not 4. Wind direction accepts 0, 16 and 240 but not 8 or 241.
TEST(DIZsensorValue, GetValueDecodesWithUnitsAndStateChecks) {
  const DecodeCase cases[] = {
      {1, "a524", 293.15625, "temperatureKelvin"},
      {7, "02", 2, "doorState"},
      {7, "03", std::nullopt, ""},
      {9, "03", 3, "windowState"},
      {9, "04", std::nullopt, ""},
      {19, "03", std::nullopt, ""},
      {20, "05", 5, "applianceState"},
      {23, "06", std::nullopt, ""},
      {31, "0a", 10, "cookerHobState"},
      {42, "0b", std::nullopt, ""},
      {45, "01", 1, "movementState"},
      {45, "02", std::nullopt, ""},
      {54, "00", 0, "direction"},
      {54, "10", 16, "direction"},
      {55, "f0", 240, "direction"},
      {54, "08", std::nullopt, ""},
      {55, "f1", std::nullopt, ""},
      {51, "00", std::nullopt, ""},
      {51, "01", 1, "forwardBackward"},
      {51, "02", 2, "forwardBackward"},
      {51, "03", std::nullopt, ""},
      {12, "ffff", 65535, "_16BitCounter"},  // decoding does not apply the factory's bound
      {4, "c8", 200, "percentage"},
      {52, "ffff", static_cast<double>(65535 * 0.01f), "centimetresPerSecond"},
      {24, "0100", static_cast<double>(0.000001f), "partsPerMillion"},
      {250, "3412", 0x1234, "generic_1ByteTyped"},
      {251, "563412", 0x123456, "generic_2ByteTyped"},
      {252, "78563412", 0x12345678, "generic_3ByteTyped"},
      {0, "00", std::nullopt, ""},
      {65, "00", std::nullopt, ""},
      {253, "0000", std::nullopt, ""},
      // A field shorter than its type is refused rather than read as zero.
      {1, "a5", std::nullopt, ""},
      {252, "785634", std::nullopt, ""},
      {4, "", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    Bytes encoded;
    // ASSERT stops the test if a hex literal in the table is malformed, so a typo cannot turn into
    // a bogus decode.
    ASSERT_TRUE(platform::fromHex(c.encoded, encoded));
    // initWithEncodedValue stores the bytes as given, so this exercises getValue's own length and
    // state checks rather than a factory's.
    auto decoded = DIZsensorValue::initWithEncodedValue(c.type, encoded).getValue();
    SCOPED_TRACE(testing::Message() << "type " << c.type << " bytes " << c.encoded);
    // Presence is compared before the value so a refusal that should have decoded (or the reverse)
    // fails without dereferencing an empty optional.
    ASSERT_EQ(decoded.has_value(), c.value.has_value());
    if (!decoded) continue;
    // The default of -1 makes a missing "value" entry fail rather than compare as zero. The
    // float-derived expectations in the table (0.01f, 0.000001f) match decoding that scales in
    // single precision.
    EXPECT_DOUBLE_EQ((*decoded)["value"].doubleOr(-1), *c.value);
    EXPECT_EQ((*decoded)["units"].stringOr(""), c.units);
  }
}

// Type 2 holds two 2-byte bounds: "a524" is 9381 / 32 = 293.15625 and "8025" is 0x2580 = 9600 / 32
// = 300, each reported with its own key and units.
TEST(DIZsensorValue, ExternalAirTemperatureDecodesBothBounds) {
  auto v = DIZsensorValue::initWithExternalAirTemperature(293.15, 300);
  ASSERT_TRUE(v);
  auto decoded = v->getValue();
  ASSERT_TRUE(decoded);
  EXPECT_DOUBLE_EQ((*decoded)["value1"].doubleOr(0), 293.15625);
  EXPECT_DOUBLE_EQ((*decoded)["value2"].doubleOr(0), 300.0);
  EXPECT_EQ((*decoded)["units1"].stringOr(""), "temperatureKelvinRange");
  EXPECT_EQ((*decoded)["units2"].stringOr(""), "temperatureKelvinRange");
  // Fewer than the 4 bytes of both bounds: refused, never read past the end.
  EXPECT_FALSE(DIZsensorValue::initWithEncodedValue(2, Bytes{0xA5, 0x24, 0x80}).getValue());
}

// Type 2 takes 4 bytes and the generic typed variants 250, 251 and 252 take 2, 3 and 4; types 0,
// 65, 249 and 253 have no size.
TEST(DIZsensorValue, SizesAndTypeAndValueConstructor) {
  EXPECT_EQ(DIZsensorValue::getValueSizeByType(2), 4u);
  EXPECT_EQ(DIZsensorValue::getValueSizeByType(250), 2u);
  EXPECT_EQ(DIZsensorValue::getValueSizeByType(251), 3u);
  EXPECT_EQ(DIZsensorValue::getValueSizeByType(252), 4u);
  EXPECT_FALSE(DIZsensorValue::getValueSizeByType(0));
  EXPECT_FALSE(DIZsensorValue::getValueSizeByType(65));
  EXPECT_FALSE(DIZsensorValue::getValueSizeByType(249));
  EXPECT_FALSE(DIZsensorValue::getValueSizeByType(253));

  EXPECT_FALSE(DIZsensorValue::initWithTypeAndValue(0, 1));
  EXPECT_FALSE(DIZsensorValue::initWithTypeAndValue(253, 1));
  // Type 65 is accepted here even though it has no size: the value keeps no bytes and getValue
  // then refuses it.
  auto unknownSize = DIZsensorValue::initWithTypeAndValue(65, 7);
  ASSERT_TRUE(unknownSize);
  EXPECT_EQ(unknownSize->type, 65);
  EXPECT_TRUE(unknownSize->encodedValue.empty());
  EXPECT_FALSE(unknownSize->getValue());
  // Type 4 holds one byte, so 0x1234 keeps only 0x34.
  auto lowBytes = DIZsensorValue::initWithTypeAndValue(4, 0x1234);
  ASSERT_TRUE(lowBytes);
  EXPECT_EQ(platform::toHex(lowBytes->getPayload()), "040034");

  // A default-constructed value serialises as type 0 with no value bytes.
  EXPECT_EQ(platform::toHex(DIZsensorValue().getPayload()), "0000");
  // Encoded bytes are not trimmed to the type's size: five bytes stay five under a 2-byte type.
  EXPECT_EQ(DIZsensorValue::initWithEncodedValue(1, Bytes{1, 2, 3, 4, 5}).encodedValue.size(), 5u);
}

struct PayloadCase {
  const char* payload;
  const char* slot1;  // payload of the value read, "empty", or "kept"
  const char* slot2;
};

// Rows show that an unknown type such as 0x41 consumes no value bytes, so the next two bytes are
// read as the second type. A value cut short empties its slot and ends the read.
TEST(DIZsensorValue, InitWithPayloadReadsUpToTwoValues) {
  const PayloadCase table[] = {
      {"0100a524050032", "0100a524", "050032"},
      {"4100050032", "empty", "050032"},       // unknown first type: the second type follows it
      {"0100a524050032ffff", "0100a524", "050032"},  // trailing bytes ignored
      {"0100a5", "empty", "empty"},            // first value cut short
      {"0100a52405", "0100a524", "empty"},     // one byte where a type would be
      {"0100a5240500", "0100a524", "empty"},   // second value missing
      {"04", "kept", "kept"},                  // under 2 bytes: slots untouched
      {"", "kept", "kept"},
  };
  // Type 99 with one byte never comes out of these payloads, so a slot still equal to it was left
  // unassigned.
  DIZsensorValue marker = DIZsensorValue::initWithEncodedValue(99, Bytes{0x99});
  for (const auto& c : table) {
    Bytes payload;
    ASSERT_TRUE(platform::fromHex(c.payload, payload));
    // Both slots start as the marker on every row, so "kept" tells an untouched slot apart from
    // one reset to empty.
    std::optional<DIZsensorValue> s1 = marker, s2 = marker;
    DIZsensorValue::initWithPayload(payload, s1, s2);
    auto describe = [&](const std::optional<DIZsensorValue>& s) -> std::string {
      if (!s) return "empty";
      if (*s == marker) return "kept";
      return platform::toHex(s->getPayload());
    };
    EXPECT_EQ(describe(s1), c.slot1) << c.payload;
    EXPECT_EQ(describe(s2), c.slot2) << c.payload;
  }
}

// The dictionary form must round-trip. Raw bytes, a type above 16 bits (70000) or a missing
// "encodedValue" entry are all refused.
TEST(DIZsensorValue, DictionaryFormRoundTrips) {
  auto v = DIZsensorValue::initWithInternalAirTemperature(293.15);
  ASSERT_TRUE(v);
  EXPECT_EQ(DIZsensorValue::fromValue(v->toValue()), v);
  EXPECT_FALSE(DIZsensorValue::fromValue(platform::Value(Bytes{1, 0, 0xA5, 0x24})));
  EXPECT_FALSE(DIZsensorValue::fromValue(platform::Value::Map{{"type", 70000}, {"encodedValue", Bytes{}}}));
  EXPECT_FALSE(DIZsensorValue::fromValue(platform::Value::Map{{"type", 1}}));
}

}  // namespace
