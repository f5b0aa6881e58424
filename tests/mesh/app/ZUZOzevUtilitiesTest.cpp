// Mesh texts: model names, short-code symbols and grouping, UUID forms.
#include <gtest/gtest.h>

#include "mesh/app/ZUZOzevUtilities.hpp"

namespace {

TEST(ZUZOzevUtilitiesTest, ModelNames) {
  // Numbers that have a name map to it; 6, 28, negative numbers and the int64 extremes give "N/A".
  EXPECT_EQ(ZUZOzevUtilities::modelNameForModelNumber(0), "WATCHDOG");
  EXPECT_EQ(ZUZOzevUtilities::modelNameForModelNumber(5), "ACTUATOR");
  EXPECT_EQ(ZUZOzevUtilities::modelNameForModelNumber(7), "LOCATION");
  EXPECT_EQ(ZUZOzevUtilities::modelNameForModelNumber(24), "IV");
  EXPECT_EQ(ZUZOzevUtilities::modelNameForModelNumber(27), "TIMER");
  for (int64_t n : {int64_t{6}, int64_t{28}, int64_t{-1}, INT64_MIN, INT64_MAX})
    EXPECT_EQ(ZUZOzevUtilities::modelNameForModelNumber(n), "N/A") << n;
}

TEST(ZUZOzevUtilitiesTest, ShortCodes) {
  // Symbols map to indexes: 'B' 0, 'b' 1, 'X' 26, '4' 27, '9' 31; 'A', '0' and '1' give 255; 'B'
  // repeats to show that repeated lookups agree.
  const std::pair<char, uint8_t> cases[] = {{'B', 0}, {'b', 1}, {'X', 26}, {'4', 27}, {'9', 31},
                                            {'A', 255}, {'0', 255}, {'1', 255}, {'B', 0}, {'B', 0}};
  for (auto [c, index] : cases) EXPECT_EQ(ZUZOzevUtilities::shortcodeLookup(c), index) << c;
  // Output is groups of four joined by dashes: dashed input comes back as is, 20 plain symbols are
  // grouped, longer input is cut after 20, and six symbols give "ABCD-EF---".
  EXPECT_EQ(ZUZOzevUtilities::shortCodeFromString("ABCD-EFGH-JKLM-NPQR-STUV"), "ABCD-EFGH-JKLM-NPQR-STUV");
  EXPECT_EQ(ZUZOzevUtilities::shortCodeFromString("ABCDEFGHJKLMNPQRSTUV"), "ABCD-EFGH-JKLM-NPQR-STUV");
  EXPECT_EQ(ZUZOzevUtilities::shortCodeFromString("ABCDEFGHJKLMNPQRSTUVWXYZ"), "ABCD-EFGH-JKLM-NPQR-STUV");
  EXPECT_EQ(ZUZOzevUtilities::shortCodeFromString("ABCDEF"), "ABCD-EF---");
}

TEST(ZUZOzevUtilitiesTest, UuidTexts) {
  // Mode 1 adds 0x, mode 0 strips it, a single character gives empty text, and mode 2 gives no
  // value.
  EXPECT_EQ(ZUZOzevUtilities::treatUUID("FEF1", 1), "0xFEF1");
  EXPECT_EQ(ZUZOzevUtilities::treatUUID("0xFEF1", 0), "FEF1");
  EXPECT_EQ(ZUZOzevUtilities::treatUUID("F", 0), "");
  EXPECT_FALSE(ZUZOzevUtilities::treatUUID("0xFEF1", 2));

  // The outputs match cutting the digits into groups of four from the end and reversing the
  // groups: "123456" is "12" and "3456", giving "345612".
  EXPECT_EQ(ZUZOzevUtilities::reverseUUID("0011-2233-4455"), "445522330011");
  EXPECT_EQ(ZUZOzevUtilities::reverseUUID("123456"), "345612");
  EXPECT_EQ(ZUZOzevUtilities::reverseUUID(""), "");

  const char* dashed = "0000D011-D102-11E1-9B23-00025B00A5A5";
  const char* flat = "0000D011D10211E19B2300025B00A5A5";
  // Accepted with or without dashes only with exactly 32 hex digits; 31, 33 or a non-hex Z fail.
  EXPECT_TRUE(ZUZOzevUtilities::isStringValidUUIDString(dashed));
  EXPECT_TRUE(ZUZOzevUtilities::isStringValidUUIDString(flat));
  EXPECT_FALSE(ZUZOzevUtilities::isStringValidUUIDString(std::string(flat).substr(1)));  // 31 digits
  EXPECT_FALSE(ZUZOzevUtilities::isStringValidUUIDString(std::string(flat) + "0"));     // 33 digits
  EXPECT_FALSE(ZUZOzevUtilities::isStringValidUUIDString("0000D011D10211E19B2300025B00A5AZ"));

  EXPECT_EQ(ZUZOzevUtilities::CBUUIDWithFlatUUIDString(flat)->uuidString(), dashed);
  // A flat UUID in the Bluetooth base form comes back as the short "FEF1"; four characters are too
  // few for the flat parser, while scanUUIDString accepts them.
  EXPECT_EQ(ZUZOzevUtilities::CBUUIDWithFlatUUIDString("0000FEF100001000800000805F9B34FB")->uuidString(), "FEF1");
  EXPECT_FALSE(ZUZOzevUtilities::CBUUIDWithFlatUUIDString("FEF1"));
  EXPECT_EQ(ZUZOzevUtilities::scanUUIDString("FEF1")->uuidString(), "FEF1");
  EXPECT_FALSE(ZUZOzevUtilities::scanUUIDString("not a uuid"));
}

}  // namespace
