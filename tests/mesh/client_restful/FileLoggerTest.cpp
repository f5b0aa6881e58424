// The REST library's log file "zuzozev.log".
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "mesh/client_restful/impl/RIVOzavFileLogger.hpp"
#include "platform/FileManager.hpp"
#include "platform/Log.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"
#include "support/AppTest.hpp"

namespace {

// Each test reads the file back whole through logText, so assertions see every line written so
// far, not only the latest.
class FileLoggerTest : public razad_test::AppTest {
 protected:
  // The path must match the one the logger writes to, the documents directory plus the library's
  // log file name.
  std::string logText() {
    std::string text;
    platform::FileManager::readText(platform::FileManager::documentsDir() + "/zuzozev.log", text);
    return text;
  }
};

// Lines are stamped from the run loop's clock, so a fixed test clock makes the timestamp exact;
// the fraction .25 s is written as .250 after a dot.
TEST_F(FileLoggerTest, WritesOneLineOnTheRunLoopClock) {
  // 2023-11-14 22:13:20.250 UTC (the tests run in UTC).
  platform::RunLoop::main().useTestClock(1700000000.25);
  std::vector<std::string> console;
  // Only the logger's channel is kept: its first line must report the file path and its last must
  // equal the line written to the file.
  platform::Log::setSink([&](std::string_view channel, std::string_view m) {
    if (channel == "zuzozev") console.emplace_back(m);
  });
  auto& logger = RIVOzavFileLogger::sharedInstance();
  logger.log("RIVOzavApiClient.cpp", kRIVOzavLogDebug, "send", 42, "two\nlines");
  const std::string line = "2023-11-14T22.13.20.250 [Debug] <RIVOzavApiClient.cpp-send:42> two\nlines";
  EXPECT_EQ(logText(), line + "\n");
  ASSERT_FALSE(console.empty());
  EXPECT_EQ(console.back(), line);
  EXPECT_NE(console.front().find("File path = "), std::string::npos);
}

// At the default Debug threshold an Info line is dropped while an Error line is kept; the
// bracketed name is the threshold's, not the message's, so the Error line reads [Debug].
TEST_F(FileLoggerTest, ThresholdAndLevelNames) {
  auto& logger = RIVOzavFileLogger::sharedInstance();
  EXPECT_EQ(logger.getLogLevelStr(), "Debug");
  logger.log("t", kRIVOzavLogInfo, "f", 1, "hidden");
  logger.log("t", kRIVOzavLogError, "f", 2, "shown");
  EXPECT_EQ(logText().find("hidden"), std::string::npos);
  EXPECT_NE(logText().find("[Debug] <t-f:2> shown"), std::string::npos);

  // At the None threshold even Error lines are dropped, but a None line is written and tagged
  // [None].
  logger.setLogLevel(kRIVOzavLogNone);
  logger.log("t", kRIVOzavLogError, "f", 3, "below");
  logger.log("t", kRIVOzavLogNone, "f", 4, "at");
  EXPECT_EQ(logText().find("below"), std::string::npos);
  EXPECT_NE(logText().find("[None] <t-f:4> at"), std::string::npos);

  // A number outside the named levels is still accepted, and its name reads "default".
  logger.setLogLevel(7);
  EXPECT_EQ(logger.getLogLevelStr(), "default");

  // At Info each line also carries a free-memory field right after the level name.
  logger.setLogLevel(kRIVOzavLogInfo);
  logger.log("t", kRIVOzavLogInfo, "f", 5, "mem");
  EXPECT_NE(logText().find("[Info][freeMem:"), std::string::npos);
}

TEST_F(FileLoggerTest, LaterLaunchesAppend) {
  RIVOzavFileLogger::sharedInstance().log("t", kRIVOzavLogDebug, "f", 1, "first launch");
  // The new instance must append to the same file, so the first launch's line survives and comes
  // before the second.
  platform::Singletons::resetAll();  // a new logger, as on the next launch
  RIVOzavFileLogger::sharedInstance().log("t", kRIVOzavLogDebug, "f", 1, "second launch");
  std::string text = logText();
  EXPECT_LT(text.find("first launch"), text.find("second launch"));
}

// Runs twice, once with no file and once with an existing file made readable and writable by all;
// both times the logger must leave it at mode 0600.
TEST_F(FileLoggerTest, TheFileIsPrivateWhateverTheUmaskAndWhateverItWasBefore) {
  const std::string path = platform::FileManager::documentsDir() + "/zuzozev.log";
  platform::FileManager::createDirectories(platform::FileManager::documentsDir());
  for (bool existedOpen : {false, true}) {
    SCOPED_TRACE(existedOpen);
    platform::Singletons::resetAll();
    platform::FileManager::removeItem(path);
    if (existedOpen) {
      ASSERT_TRUE(platform::FileManager::appendText(path, "old\n"));
      ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    }
    // With umask 0 nothing masks the creation mode, so 0600 proves the logger chooses the private
    // mode itself.
    mode_t previous = ::umask(0);
    RIVOzavFileLogger::sharedInstance().log("t", kRIVOzavLogDebug, "f", 1, "line");
    ::umask(previous);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(logText().find("line"), std::string::npos);
  }
}

}  // namespace
