// The daily log file: its exact bytes on the first and a later launch of a
// day, what is dropped, and the fallback when a write fails.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/FileManager.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"
#include "support/AppTest.hpp"
#include "utilities/NWLog.hpp"

namespace {

// 5 March 2024, 14:07:09.250 UTC (the tests run in UTC).
constexpr double kMorning = 1709647629.25;
// The day's file name; logPath adds ".txt" under Documents/Log, and its date part is the day of
// kMorning, written day-month-year.
const std::string kFileName = "Razad Ezed 05-03-2024";
// The banner that starts a new day's file is a line like any other: a leading newline, the daily
// timestamp, then the start time again with its zone offset, followed by a row of asterisks. Lines
// in these tests begin with "\n" rather than end with one, so every expected text ends without a
// newline.
const std::string kBanner = "\n05-03-2024 14:07:09.250: Initialzing: Log started at 2024-03-05 14:07:09 +0000 " +
                            std::string(109, '*');

class NWLogTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Pins the main run loop's clock to kMorning so every timestamp is known; runFor moves this
    // clock forward.
    platform::RunLoop::main().useTestClock(kMorning);
  }
  // Built apart from NWLog so the test can check that logFileURL points at the same place.
  std::string logPath() const { return platform::FileManager::documentsDir() + "/Log/" + kFileName + ".txt"; }
  std::string content() const {
    std::string text;
    // A failed read only records a test failure and returns an empty string, so the comparison
    // that follows also fails.
    EXPECT_TRUE(platform::FileManager::readText(logPath(), text));
    return text;
  }
  // A later launch: the process-wide log state starts again.
  void relaunch() { platform::Singletons::resetAll(); }
};

TEST_F(NWLogTest, TheFirstLaunchOfADayWritesTheBanner) {
  NWLog::startLog(kFileName);
  // No file exists yet for the day, so startLog writes the banner and nothing else.
  EXPECT_EQ(content(), kBanner);
  NWLog::log("hello", LogCategory::control);
  // The category appears as its display text, here "Control", between the timestamp and the
  // message.
  EXPECT_EQ(content(), kBanner + "\n05-03-2024 14:07:09.250: Control: hello");
  EXPECT_EQ(NWLog::logFileURL(), logPath());
}

TEST_F(NWLogTest, ALaterLaunchOfTheDayAppendsWithoutABanner) {
  NWLog::startLog(kFileName);
  NWLog::log("first launch", LogCategory::login);
  relaunch();
  // After relaunch the clock moves 3600.5 s: 14:07:09.250 plus one hour and half a second gives
  // the 15:07:09.750 stamp below.
  platform::RunLoop::main().runFor(3600.5);
  // The file already exists, so this second startLog appends to it and writes no banner.
  NWLog::startLog(kFileName);
  NWLog::log("second launch", LogCategory::iotHubCommunication);
  EXPECT_EQ(content(), kBanner + "\n05-03-2024 14:07:09.250: Login: first launch" +
                           "\n05-03-2024 15:07:09.750: iotHubCommunication: second launch");
  // logData returns the current file's bytes, which match what was read from disk.
  auto data = NWLog::logData();
  ASSERT_TRUE(data);
  EXPECT_EQ(std::string(data->begin(), data->end()), content());
}

TEST_F(NWLogTest, DropsEmptyMessagesAndLinesBeforeTheFileIsNamed) {
  NWLog::log("too early", LogCategory::error);
  // Before startLog names a file there is nowhere to write, so the line is dropped and both
  // accessors are empty.
  EXPECT_FALSE(NWLog::logFileURL());
  EXPECT_FALSE(NWLog::logData());
  NWLog::startLog(kFileName);
  // An empty string and an absent message are both dropped; only the banner remains.
  NWLog::log("", LogCategory::error);
  NWLog::log(std::nullopt, LogCategory::error);
  EXPECT_EQ(content(), kBanner);
}

TEST_F(NWLogTest, LinesAreDroppedWhileTheFolderIsGone) {
  NWLog::startLog(kFileName);
  // Removes the whole Log folder while the day's file is still named.
  ASSERT_TRUE(platform::FileManager::removeItem(platform::FileManager::documentsDir() + "/Log"));
  NWLog::log("lost", LogCategory::control);
  EXPECT_TRUE(platform::FileManager::exists(platform::FileManager::documentsDir() + "/Log"));
  // The log call makes the folder again but does not make the file, so the line is lost.
  EXPECT_FALSE(platform::FileManager::exists(logPath()));
}

TEST_F(NWLogTest, AFailedWriteEndsAndLeavesTheLogUsable) {
  NWLog::startLog(kFileName);
  // Stand a folder where the day's file should be: every write fails, and so
  // does the report of the failure, which must not recurse.
  ASSERT_TRUE(platform::FileManager::removeItem(logPath()));
  // A directory at the file's path makes every write to the file fail.
  ASSERT_EQ(mkdir(logPath().c_str(), 0755), 0);
  NWLog::log("cannot be written", LogCategory::control);
  // The failed write leaves the directory standing instead of replacing it.
  EXPECT_TRUE(platform::FileManager::exists(logPath()));

  // Once the file is back, lines are appended again.
  ASSERT_TRUE(platform::FileManager::removeItem(logPath()));
  // A fresh start is needed for the banner to be written again into the file that startLog
  // recreates.
  relaunch();
  NWLog::startLog(kFileName);
  NWLog::log("back", LogCategory::control);
  // Only "back" follows the banner: the line that failed earlier is not written again.
  EXPECT_EQ(content(), kBanner + "\n05-03-2024 14:07:09.250: Control: back");
}

TEST_F(NWLogTest, TimestampsUseTheLocalTimeZone) {
  // The POSIX zone "IST-5:30" is five and a half hours ahead of UTC, so 14:07:09.250 reads
  // 19:37:09.250.
  setenv("TZ", "IST-5:30", 1);
  tzset();
  std::string stamp = NWLog::timestamp();
  // UTC is restored before asserting so that a failing expectation cannot leave the zone changed
  // for later tests.
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(stamp, "05-03-2024 19:37:09.250");
  // A clock ending in .1 s is printed with three millisecond digits, as .100.
  platform::RunLoop::main().useTestClock(1709647629.1);
  EXPECT_EQ(NWLog::timestamp(), "05-03-2024 14:07:09.100");
}

TEST_F(NWLogTest, SeverityOperationsFeedOnlyTheRollingLogger) {
  EXPECT_FALSE(NWLog::latestLogFileInfo());
  NWLog::startLog(kFileName);
  // At release level the info call below is filtered out and creates no rolling file.
  NWLog::setup(NWDebugLevel::release, 10, 86400);
  NWLog::info("not at release level");
  EXPECT_FALSE(NWLog::latestLogFileInfo());
  NWLog::logAtLevel("disk nearly full", NWLogLevel::warning);
  auto file = NWLog::latestLogFileInfo();
  ASSERT_TRUE(file);
  std::string text;
  ASSERT_TRUE(platform::FileManager::readText(file->filePath, text));
  // The rolling logger has its own format: year first, a colon before the milliseconds, the level
  // in brackets, and a trailing newline.
  EXPECT_EQ(text, "2024/03/05 14:07:09:250 [WARNING] warning(msg:): disk nearly full\n");
  EXPECT_EQ(content(), kBanner);  // never the daily file
}

TEST_F(NWLogTest, TheRollingLoggerStartsANewFileAfterItsPeriod) {
  // Two files are kept, and a new file starts every 60 s.
  NWLog::setup(NWDebugLevel::release, 2, 60);
  for (int i = 0; i < 3; ++i) {
    NWLog::error("tick " + std::to_string(i));
    // Each step of 61 s passes the 60 s period, so each tick goes to a new file: three are made
    // and the oldest is dropped.
    platform::RunLoop::main().runFor(61);
  }
  auto newest = NWLog::latestLogFileInfo();
  ASSERT_TRUE(newest);
  std::string text;
  ASSERT_TRUE(platform::FileManager::readText(newest->filePath, text));
  EXPECT_NE(text.find("tick 2"), std::string::npos);
  // A second logger over the same Caches/Logs folder lists the files written by NWLog's rolling
  // logger.
  RollingFileLogger reader(platform::FileManager::cachesDir() + "/Logs");
  EXPECT_EQ(reader.sortedLogFileInfos().size(), 2u);  // only the newest two are kept
}

}  // namespace
