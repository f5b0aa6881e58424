/*
 * Checks that BleUUID parses UUID text, shortens UUIDs that sit on the Bluetooth base UUID to
 * their 2- or 4-byte form, keeps every other UUID as 16 bytes, and refuses malformed input. parse
 * and fromData report failure with an empty optional, while the string constructor throws
 * std::invalid_argument.
 */
#include <gtest/gtest.h>

#include "platform/ble/BleUUID.hpp"

namespace {

using platform::BleUUID;
using platform::Bytes;

TEST(BleUUIDTest, UuidsOnTheBaseUuidTakeTheirShortForm) {
  // The trailing lowercase "fB" shows that parsing ignores case, and uuidString gives the text
  // back in uppercase.
  BleUUID longForm("0000FEF1-0000-1000-8000-00805F9B34fB");
  EXPECT_EQ(longForm, BleUUID("FEF1"));
  EXPECT_EQ(longForm, BleUUID("fef1"));
  EXPECT_EQ(longForm.data(), (Bytes{0xFE, 0xF1}));
  EXPECT_EQ(longForm.uuidString(), "FEF1");
  // A value that needs 32 bits keeps four bytes when it is shortened, not two.
  EXPECT_EQ(BleUUID("1234ABCD-0000-1000-8000-00805F9B34FB").data(), (Bytes{0x12, 0x34, 0xAB, 0xCD}));
}

TEST(BleUUIDTest, OtherUuidsKeepAllSixteenBytes) {
  BleUUID vendor("0000d011-d102-11e1-9b23-00025b00a5a5");
  EXPECT_EQ(vendor.data().size(), 16u);
  EXPECT_EQ(vendor.uuidString(), "0000D011-D102-11E1-9B23-00025B00A5A5");
  EXPECT_NE(vendor, BleUUID("0000D012-D102-11E1-9B23-00025B00A5A5"));
  EXPECT_EQ(BleUUID::fromData(vendor.data()), vendor);
}

TEST(BleUUIDTest, MalformedTextIsRefused) {
  // Each of these fails: the empty string, wrong lengths, non-hex letters, a misplaced dash and a
  // wrong separator.
  for (const char* text : {"", "FEF", "FEF1F", "XYZW", "0000FEF1000010008000-00805F9B34FB00",
                           "0000FEF1-0000-1000-8000-00805F9B34F", "0000FEF1+0000-1000-8000-00805F9B34FB"})
    EXPECT_FALSE(BleUUID::parse(text).has_value()) << text;
  EXPECT_THROW(BleUUID("nope"), std::invalid_argument);
  // Three bytes is not a UUID length, so fromData gives an empty optional.
  EXPECT_FALSE(BleUUID::fromData(Bytes{1, 2, 3}).has_value());
}

}  // namespace
