// The toolbox's dates, folders, JSON text, double reading, text measuring,
// view search and stack-trace log.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>

#include "mesh/app/DIZUtilities.hpp"
#include "platform/FileManager.hpp"
#include "platform/Json.hpp"
#include "platform/Log.hpp"
#include "platform/RunLoop.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/View.hpp"
#include "support/AppTest.hpp"

using platform::Bytes;

namespace {

constexpr double kMarch5th2021 = 1614953229.123;  // 2021-03-05 14:07:09.123 UTC

// Each test may send the log to a list it can check; TearDown puts the default log back so later
// tests are unaffected.
class DIZUtilitiesMoreTest : public razad_test::AppTest {
 protected:
  void TearDown() override {
    platform::Log::restoreDefault();
    AppTest::TearDown();
  }
  void captureLog() {
    lines_ = std::make_shared<std::vector<std::string>>();
    // The sink holds its own copy of the shared pointer, so the list lives as long as the sink
    // does.
    platform::Log::setSink([lines = lines_](std::string_view, std::string_view m) { lines->emplace_back(m); });
  }
  std::shared_ptr<std::vector<std::string>> lines_;
};

TEST_F(DIZUtilitiesMoreTest, DateTexts) {
  // With true, the seconds are the last field; with false, the milliseconds and " : " follow.
  EXPECT_EQ(DIZUtilities::createDateTimeString(kMarch5th2021, true), "05-03-21 14:07:09");
  EXPECT_EQ(DIZUtilities::createDateTimeString(kMarch5th2021, false), "05-03-21 14:07:09.123 : ");
  // Whole seconds as decimal text.
  EXPECT_EQ(DIZUtilities::createUnixTimestampFromDate(kMarch5th2021), "1614953229");
  EXPECT_EQ(DIZUtilities::createUnixTimestampFromDate(-1.5), "-1");  // toward zero
  EXPECT_EQ(DIZUtilities::createUnixTimestampFromDate(4102444800.0), "4102444800");  // 2100: no 32-bit wrap
  // Converted to a date and back to text with a day-only pattern.
  EXPECT_EQ(DIZUtilities::formatUnixTimestamp(DIZUtilities::createDateFromUnixTimestamp(kMarch5th2021), "yyyy/MM/dd"),
            "2021/03/05");
  // The clock is pinned so the digit read from the current time is fixed.
  platform::RunLoop::main().useTestClock(kMarch5th2021);
  EXPECT_EQ(DIZUtilities::getSecondsDigit(), "3");
}

TEST_F(DIZUtilitiesMoreTest, DatesReadBackWithTheirPattern) {
  // Pinned so that two-digit years are resolved against a fixed now.
  platform::RunLoop::main().useTestClock(kMarch5th2021);
  // Each case holds a text, the pattern it is read with, and the expected seconds, or none when
  // the text must be refused.
  struct Case {
    const char* text;
    const char* pattern;
    std::optional<double> date;
  } cases[] = {
      {"05-03-21 14:07:09", "dd-MM-yy HH:mm:ss", 1614953229},
      {"05-03-21 14:07:09.123", "dd-MM-yy HH:mm:ss.SSS", kMarch5th2021},
      {"2021-03-05 02:07 AM", "yyyy-MM-dd hh:mm a", 1614910020},
      {"2021-03-05 02:07 PM", "yyyy-MM-dd hh:mm a", 1614910020 + 12 * 3600},
      {"01-01-99 00:00:00", "dd-MM-yy HH:mm:ss", 915148800},  // two-digit years look back 80 years
      {"31-02-21 00:00:00", "dd-MM-yy HH:mm:ss", std::nullopt},  // no such day
      {"05-13-21 00:00:00", "dd-MM-yy HH:mm:ss", std::nullopt},
      {"05-03-21 24:00:00", "dd-MM-yy HH:mm:ss", std::nullopt},
      {"05-03-21 14:07:09x", "dd-MM-yy HH:mm:ss", std::nullopt},  // the whole text must be read
      {"05/03/21", "dd-MM-yy", std::nullopt},
      {"", "dd", std::nullopt},
  };
  // The AM and PM cases differ by exactly 12 hours. The refused texts cover an impossible day,
  // month or hour, trailing text, a different separator and empty text.
  for (const auto& c : cases) {
    const auto date = DIZUtilities::createDateFromString(c.text, c.pattern);
    ASSERT_EQ(date.has_value(), c.date.has_value()) << c.text;
    if (date) {
      // Compared within 1e-6 because milliseconds make the date fractional.
      EXPECT_NEAR(*date, *c.date, 1e-6) << c.text;
    }
  }
  const char* pattern = "dd-MM-yyyy HH:mm:ss.SSS";
  // A leap-year date with milliseconds survives reading and formatting with the same pattern.
  EXPECT_EQ(DIZUtilities::formatDate(*DIZUtilities::createDateFromString("28-02-2024 23:59:58.250", pattern), pattern),
            "28-02-2024 23:59:58.250");
}

TEST_F(DIZUtilitiesMoreTest, FoldersAndJson) {
  captureLog();
  const std::string folder = home() + "/listing";
  platform::FileManager::createDirectories(folder);
  // Written b before a, yet the listing below comes back sorted by name.
  std::ofstream(folder + "/b.txt") << "b";
  std::ofstream(folder + "/a.txt") << "a";
  EXPECT_EQ(DIZUtilities::getFilesAtPath(folder), (std::vector<std::string>{"a.txt", "b.txt"}));
  // The log gives the count, then each name numbered from 1.
  EXPECT_EQ(*lines_, (std::vector<std::string>{"[getFilesAtPath] files count: 2", "[getFilesAtPath] file #1: a.txt",
                                               "[getFilesAtPath] file #2: b.txt"}));
  // A missing folder gives no list rather than an empty one.
  EXPECT_FALSE(DIZUtilities::getFilesAtPath(home() + "/missing"));

  // createFile makes this folder under caches as needed.
  const std::string made = platform::FileManager::cachesDir() + "/" + DIZUtilities::kDefaultBundleIdentifier;
  EXPECT_EQ(DIZUtilities::createFile("x.log"), made + "/x.log");
  EXPECT_TRUE(platform::FileManager::exists(made));
  // With no name, the folder path itself is returned.
  EXPECT_EQ(DIZUtilities::createFile(std::nullopt), made);

  platform::Value::Map map{{"name", platform::Value("Kitchen")}, {"id", platform::Value(int64_t{3})}};
  const std::string json = DIZUtilities::createJSONstringFromDictionary(map);
  EXPECT_NE(json.find('\n'), std::string::npos);  // pretty-printed
  // The pretty-printed text parses back to the same map.
  EXPECT_EQ(platform::valueFromJson(*platform::parseJson(json)), platform::Value(map));
  // Text that is not UTF-8 is written, not thrown.
  EXPECT_FALSE(DIZUtilities::createJSONstringFromDictionary({{"k", platform::Value(std::string("\xFF"))}}).empty());
}

TEST_F(DIZUtilitiesMoreTest, DoubleValueSwapsTheBytesOfEachHalf) {
  const Bytes data{0xAA, 0x66, 0x66, 0x66, 0xe6, 0x87, 0xd6, 0x32, 0x41};  // 1234567.9 at offset 1
  // 1234567.9 is cut to 1234567 = 0x0012D687. Its halves 0x0012 and 0xD687 each swap their bytes
  // to 0x1200 and 0x87D6, giving 0x120087D6.
  EXPECT_EQ(DIZUtilities::doubleValue(data, 1), 0x120087D6u);  // 1234567 = 0x0012D687
  EXPECT_EQ(DIZUtilities::doubleValue(data, 2), 0u);  // fewer than 8 bytes left
  // An offset far past the end also gives 0.
  EXPECT_EQ(DIZUtilities::doubleValue(data, SIZE_MAX), 0u);
  Bytes huge(8);
  const double big = 1e300;
  std::memcpy(huge.data(), &big, 8);
  // INT32_MAX is 0x7FFFFFFF; swapping the bytes of its halves 0x7FFF and 0xFFFF gives 0xFF7F and
  // 0xFFFF.
  EXPECT_EQ(DIZUtilities::doubleValue(huge, 0), 0xFF7FFFFFu);  // saturates at INT32_MAX
}

TEST_F(DIZUtilitiesMoreTest, TextMeasuresWrapAtWordsThenCharacters) {
  const auto font = platform::ui::Font::systemFont(10);  // 6 points a character, 12-point lines
  // At 6 points a character, "aaaa bbbb" is 9 × 6 = 54 wide on one line. In 30 points it wraps
  // after "aaaa": 24 wide on two lines. Ten letters break every five, giving two lines of 30, and
  // "a\nbb" is as wide as "bb".
  struct Case {
    const char* text;
    double maxWidth, width, height;
  } cases[] = {
      {"aaaa bbbb", 100, 54, 12},
      {"aaaa bbbb", 30, 24, 24},
      {"abcdefghij", 30, 30, 24},  // a word wider than the box breaks inside
      {"a\nbb", 100, 12, 24},
      {"", 100, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(DIZUtilities::calculateLabelWidthForText(c.text, font, c.maxWidth), c.width) << c.text;
    EXPECT_DOUBLE_EQ(DIZUtilities::calculateLabelHeightForText(c.text, font, c.maxWidth), c.height) << c.text;
  }
}

// The root's first child is an empty view; the label sits one level down in the second child and
// is still found.
TEST_F(DIZUtilitiesMoreTest, SubviewSearchGoesDepthFirst) {
  platform::ui::View root;
  auto middle = std::make_shared<platform::ui::View>();
  middle->addSubview(std::make_shared<platform::ui::Label>());
  root.addSubview(std::make_shared<platform::ui::View>());
  root.addSubview(middle);
  EXPECT_TRUE(DIZUtilities::iterateSubviewsOfUIView(root, 0, "Label"));
  EXPECT_FALSE(DIZUtilities::iterateSubviewsOfUIView(root, 0, "Button"));
  EXPECT_FALSE(DIZUtilities::iterateSubviewsOfUIView(*middle->subviews()[0], 0, "Label"));  // not itself
}

TEST_F(DIZUtilitiesMoreTest, StackTraceLogsFiveLabelledParts) {
  captureLog();
  DIZUtilities::stackTrace();
  ASSERT_EQ(lines_->size(), 5u);
  const char* labels[] = {"Stack = ", "Framework = ", "Memory address = ", "Class caller = ", "Function caller = "};
  // rfind at position 0 tests that each line starts with its label, in the order logged.
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ((*lines_)[i].rfind(labels[i], 0), 0u) << (*lines_)[i];
}

}  // namespace
