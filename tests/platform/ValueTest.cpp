/*
 * Tests the conversions between JSON and Value and the hex helpers for Bytes. JSON ints, doubles,
 * bools, strings, nulls, arrays and maps must keep distinct kinds, and dumping must reproduce
 * them. Malformed text must be refused without throwing, and hex parsing accepts either letter
 * case but rejects bad input.
 */
#include <gtest/gtest.h>

#include "platform/Bytes.hpp"
#include "platform/Json.hpp"
#include "platform/Value.hpp"

using platform::Value;

TEST(Value, KindsStayApartThroughJson) {
  auto json = platform::parseJson(R"({"i":1,"d":1.0,"b":true,"s":"1","n":null,"a":[1,"x"],"m":{"k":2}})");
  ASSERT_TRUE(json);
  const Value v = platform::valueFromJson(*json);
  EXPECT_TRUE(v["i"].isInt());
  EXPECT_TRUE(v["d"].isDouble());
  EXPECT_TRUE(v["b"].isBool());
  EXPECT_TRUE(v["s"].isString());
  EXPECT_TRUE(v["n"].isNull());
  EXPECT_EQ(v["a"].asArray()->size(), 2u);
  EXPECT_EQ(*v["m"]["k"].asInt(), 2);
  // Strict readers refuse other kinds; lenient ones fall back.
  EXPECT_FALSE(v["s"].asInt());
  EXPECT_FALSE(v["b"].asInt());
  EXPECT_EQ(v["missing"].intOr(7), 7);
  // The dump lists keys in sorted order and writes the double as 1.0, so it is not read back as an
  // int.
  EXPECT_EQ(platform::jsonFromValue(v).dump(), R"({"a":[1,"x"],"b":true,"d":1.0,"i":1,"m":{"k":2},"n":null,"s":"1"})");
}

TEST(Value, MalformedJsonIsRefusedWithoutThrowing) {
  for (const char* text : {"", "{", "[1,]", "{\"a\":}", "nul"}) EXPECT_FALSE(platform::parseJson(text)) << text;
}

TEST(Value, WritingKeysBuildsMaps) {
  Value v;
  // Writing through operator[] on a null Value turns it into a map, creating nested maps along the
  // way.
  v["a"]["b"] = 3;
  EXPECT_EQ(*v["a"]["b"].asInt(), 3);
  EXPECT_TRUE(v.contains("a"));
  EXPECT_FALSE(v["a"].contains("c"));
}

TEST(Bytes, HexBothCasesAndRefusals) {
  platform::Bytes out;
  ASSERT_TRUE(platform::fromHex("00aBcD", out));
  EXPECT_EQ(out, (platform::Bytes{0x00, 0xAB, 0xCD}));
  EXPECT_EQ(platform::toHex(out), "00abcd");
  EXPECT_EQ(platform::toHexUpper(out), "00ABCD");
  // Odd-length input is refused and out is left empty; non-hex digits are refused as well.
  EXPECT_FALSE(platform::fromHex("abc", out));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(platform::fromHex("zz", out));
}
