// The toolbox's colours: hexadecimal texts, packed numbers, the named colours
// and the colour wheel, with their round trips at the edges.
#include <gtest/gtest.h>

#include <cmath>

#include "mesh/app/DIZNamedColors.hpp"
#include "mesh/app/DIZUtilities.hpp"
#include "support/AppTest.hpp"

using platform::ui::Color;
using platform::ui::Point;

namespace {

// Two bytes that end some names in the colour table. A lookup by name matches those entries only
// when the caller passes the same trailing bytes.
const std::string kNbsp = "\xC2\xA0";

class DIZColorsTest : public razad_test::AppTest {};

// Each component is scaled to 0–255 and rounded, so 128/255 matches 128 and 127.5/255 matches 128.
// Alpha must be exactly 1.
void expectColor(const Color& c, int red, int green, int blue) {
  EXPECT_EQ(std::lround(c.redComponent() * 255), red);
  EXPECT_EQ(std::lround(c.greenComponent() * 255), green);
  EXPECT_EQ(std::lround(c.blueComponent() * 255), blue);
  EXPECT_EQ(c.alphaComponent(), 1.0);
}

TEST_F(DIZColorsTest, HexTextsAndPackedNumbers) {
  const Color place = DIZUtilities::colorFromHex("#2196f3");
  expectColor(place, 33, 150, 243);
  EXPECT_EQ(DIZUtilities::rgbFromColor(place), -14575885);  // 0xFF2196F3 as a signed 32-bit number
  expectColor(DIZUtilities::colorFromHex("#1234567"), 0x12, 0x34, 0x56);  // six digits at most
  expectColor(DIZUtilities::colorFromHex("#FFF"), 0x00, 0x0F, 0xFF);      // not expanded
  expectColor(DIZUtilities::colorFromHex("#-.-.-.12"), 0, 0, 0x12);      // nine characters read, others skipped
  // Here the '#' and eight filler characters use up all nine read characters. The digits "12" are
  // never reached, and the colour stays black.
  expectColor(DIZUtilities::colorFromHex("#-.-.-.-.12"), 0, 0, 0);
  EXPECT_EQ(DIZUtilities::hexFromRGB(0x0A0B0C), " A B C");  // blanks, not zeros
  EXPECT_EQ(DIZUtilities::hexFromRGB(0xFF8010), "FF8010");
  // hexFromColor writes lowercase digits, unlike the uppercase text of hexFromRGB above.
  EXPECT_EQ(DIZUtilities::hexFromColor(Color::red()), "ff0000");
  EXPECT_FALSE(DIZUtilities::hexFromColor(std::nullopt));
  EXPECT_EQ(DIZUtilities::rgbFromColor(std::nullopt), 0);
  // Components are given on a 0–255 scale, while alpha is given on 0–1.
  expectColor(DIZUtilities::colorFromActualRed(255, 128, 0, 1), 255, 128, 0);
  EXPECT_EQ(DIZUtilities::colorFromActualRed(0, 0, 0, 0.25f).alphaComponent(), 0.25);
}

TEST_F(DIZColorsTest, RoundTripsAtTheEdges) {
  // The values sit at the byte limits and around 0x7F/0x80, where rounding a scaled component
  // could shift a byte by one.
  for (int64_t rgb : {0x000000, 0xFFFFFF, 0x010101, 0xFEFEFE, 0x7F7F7F, 0x808080, 0xFF0001, 0x00FF00}) {
    const Color c = DIZUtilities::colorFromRGB(rgb);
    // An opaque colour packs with alpha byte 0xFF on top. The expected value is therefore OR'd
    // with 0xFF000000 and read as a signed 32-bit number.
    EXPECT_EQ(DIZUtilities::rgbFromColor(c), static_cast<int32_t>(0xFF000000u | static_cast<uint32_t>(rgb))) << rgb;
    char hex[8];
    // "%06llx" gives six lowercase, zero-padded digits, the form hexFromColor returns; eight chars
    // hold them plus the terminating zero.
    std::snprintf(hex, sizeof hex, "%06llx", static_cast<long long>(rgb));
    EXPECT_EQ(DIZUtilities::hexFromColor(c), hex);
    EXPECT_EQ(DIZUtilities::hexFromColor(DIZUtilities::colorFromHex(hex)), hex);
  }
  // Alpha 127.5 rounds up to 128: the number turns negative there.
  EXPECT_LT(DIZUtilities::rgbFromColor(Color(0, 0, 0, 0.5)), 0);
  // 0.498 × 255 = 126.99, which rounds to 127 = 0x7F in the top byte, so the number stays
  // positive.
  EXPECT_EQ(DIZUtilities::rgbFromColor(Color(0, 0, 0, 0.498)), 0x7F000000);
  EXPECT_EQ(DIZUtilities::rgbFromColor(Color(0, 0, 0, 0)), 0);
  // Bits above the 24 colour bits are not read.
  EXPECT_EQ(DIZUtilities::colorFromRGB(0x7F123456), DIZUtilities::colorFromRGB(0x123456));
  // Components out of range stay within their byte.
  EXPECT_EQ(DIZUtilities::hexFromColor(Color(1.5, -0.5, 0.5)), "ff0080");
  // Red, green and blue are halved, while alpha stays at 0.7.
  const auto dimmed = DIZUtilities::multiplyIntensityOfColor(Color(1, 0.5, 0.2, 0.7), 0.5);
  ASSERT_TRUE(dimmed);
  EXPECT_EQ(*dimmed, Color(0.5, 0.25, 0.1, 0.7));
  // With no colour given, no colour comes back.
  EXPECT_FALSE(DIZUtilities::multiplyIntensityOfColor(std::nullopt, 0.5));
}

TEST_F(DIZColorsTest, NamedColours) {
  const auto table = DIZNamedColors::table();
  // The table is ordered by hexValue, checked pairwise below, which puts Black first and White
  // last.
  ASSERT_EQ(table.size(), 141u);
  EXPECT_EQ(table.front().colorName, "Black");
  EXPECT_EQ(table.back().colorName, "White");
  for (size_t i = 1; i < table.size(); ++i) EXPECT_LE(table[i - 1].hexValue, table[i].hexValue) << i;

  EXPECT_EQ(DIZUtilities::rgbFromColorName("Yellow"), "FFFF00");
  // The lookup is case-sensitive: "yellow" finds nothing.
  EXPECT_FALSE(DIZUtilities::rgbFromColorName("yellow"));
  EXPECT_FALSE(DIZUtilities::rgbFromColorName("Indigo"));
  EXPECT_EQ(DIZUtilities::rgbFromColorName("Indigo" + kNbsp), "4B0082");

  EXPECT_EQ(DIZUtilities::colorNameForRGB(0x00FFFF), "Aqua");
  EXPECT_EQ(DIZUtilities::colorNameForRGB(0xFF00FF), "Fuchsia");
  EXPECT_EQ(DIZUtilities::colorNameForRGB(0x000001), "Black");
  EXPECT_EQ(DIZUtilities::colorNameForRGB(0x4B0082), "Indigo" + kNbsp);
  EXPECT_EQ(DIZUtilities::colorNameForRGB(0xCD5C5D), "IndianRed" + kNbsp);
  EXPECT_EQ(DIZUtilities::colorNameForRGB(0x0000AC), "DarkBlue");  // as near as MediumBlue: the lower value wins
  // A value with bits above the 24 colour bits still answers White.
  EXPECT_EQ(DIZUtilities::colorNameForRGB(0x1FFFFFF), "White");
}

TEST_F(DIZColorsTest, ColourWheelPick) {
  Point centre{50, 50};
  // On a 100 × 100 wheel the rim lies 50 from the centre. At the centre itself, saturation 0 gives
  // white.
  expectColor(DIZUtilities::colorFromImageAtPoint(centre, 100, 100), 255, 255, 255);  // saturation 0
  Point right{100, 50};
  expectColor(DIZUtilities::colorFromImageAtPoint(right, 100, 100), 255, 0, 0);  // hue 1
  Point left{0, 50};
  expectColor(DIZUtilities::colorFromImageAtPoint(left, 100, 100), 0, 255, 255);  // hue 0.5
  Point below{50, 75};
  // 25 of 50 gives half saturation. At hue 0.25 with value 1, blue is 1 − 0.5 = 0.5 (128) and red
  // is 0.75 (191).
  expectColor(DIZUtilities::colorFromImageAtPoint(below, 100, 100), 191, 255, 128);  // hue 0.25, half saturated
  // A point inside the wheel is left where it was.
  EXPECT_EQ(below, (Point{50, 75}));

  Point beyond{150, 50};
  expectColor(DIZUtilities::colorFromImageAtPoint(beyond, 100, 100), 255, 0, 0);
  EXPECT_EQ(beyond, (Point{100, 50}));  // pulled back onto the rim
  Point corner{150, 130};  // 100 x 60: each axis moves with its own half-size
  DIZUtilities::colorFromImageAtPoint(corner, 100, 60);
  // The raw offset (100, 100) points at 45 degrees. The point is set at that angle on the rim,
  // 50/√2 and 30/√2 from the centre.
  EXPECT_NEAR(corner.x, 50 + 50 / std::sqrt(2.0), 1e-4);
  EXPECT_NEAR(corner.y, 30 + 30 / std::sqrt(2.0), 1e-4);
}

TEST_F(DIZColorsTest, Images) {
  const Color teal = DIZUtilities::colorFromRGB(0x008080);
  const auto dot = DIZUtilities::imageWithColor(teal);
  // The image is a single pixel of the given colour.
  EXPECT_EQ(dot->size(), (platform::ui::Size{1, 1}));
  EXPECT_EQ(dot->colorAt({0, 0}), teal);

  const auto halves = platform::ui::Image::make(
      {10, 10}, {}, [](Point p) { return p.x < 5 ? Color::red() : Color::blue(); });
  const auto scaled = DIZUtilities::imageWithImage(halves, {20, 40});
  EXPECT_EQ(scaled->size(), (platform::ui::Size{20, 40}));
  // Scaling 10 × 10 to 20 × 40 maps x = 9 back to 4.5, still in the red half; x = 10 maps to 5, in
  // the blue half.
  EXPECT_EQ(scaled->colorAt({9, 39}), Color::red());
  EXPECT_EQ(scaled->colorAt({10, 0}), Color::blue());
}

}  // namespace
