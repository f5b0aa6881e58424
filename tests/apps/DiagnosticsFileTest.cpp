// Where an interactive demo run's log lines go: the day's file, appended to.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "apps/razad/DiagnosticsFile.hpp"
#include "platform/Log.hpp"
#include "support/AppTest.hpp"

namespace {

class DiagnosticsFileTest : public razad_test::AppTest {};

std::string contentsOf(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(DiagnosticsFileTest, LinesGoToTheDaysFileWhileItIsOpen) {
  const std::string home = razad_test::makeTempDir();
  const std::string folder = home + "/Log";  // made when missing
  std::string path;
  for (int run = 0; run < 2; ++run) {
    auto file = razad::DiagnosticsFile::open(folder);
    ASSERT_TRUE(file);
    path = file->path();
    platform::Log::write("cache", "run " + std::to_string(run));
  }
  platform::Log::write("cache", "after the run");  // back on standard error
  const std::string text = contentsOf(path);
  EXPECT_NE(text.find(" cache: run 0\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" cache: run 1\n"), std::string::npos) << "a later run of the day appends";
  EXPECT_EQ(text.find("after the run"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_FALSE(razad::DiagnosticsFile::open("/proc/razad-no-such-folder")) << "a folder that cannot be made";
  razad_test::removeTree(home);
}

// The seconds into the local day of a line's "HH:mm:ss.SSS"; -1 when the
// line does not start so.
double timeOfDay(const std::string& line) {
  int hours = 0, minutes = 0, seconds = 0, milliseconds = 0;
  char after = 0;
  if (std::sscanf(line.c_str(), "%2d:%2d:%2d.%3d%c", &hours, &minutes, &seconds, &milliseconds, &after) != 5 ||
      after != ' ' || line[8] != '.')
    return -1;
  return hours * 3600 + minutes * 60 + seconds + milliseconds / 1000.0;
}

// The process's time zone for the object's life.
class ZoneForTheTest {
 public:
  explicit ZoneForTheTest(const char* zone) {
    if (const char* was = std::getenv("TZ")) was_ = was;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ZoneForTheTest() {
    if (was_) {
      ::setenv("TZ", was_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  std::optional<std::string> was_;
};

// The signal watcher's line, written with no lock, reads as the sink's lines
// do: the local time (in a zone half an hour off the hour from UTC), the
// channel, the message; one too long is cut and still ends its line.
TEST_F(DiagnosticsFileTest, ALineWrittenWithoutALockReadsAsTheOthers) {
  const ZoneForTheTest zone("RAZ-5:30");
  const std::string home = razad_test::makeTempDir();
  auto file = razad::DiagnosticsFile::open(home);
  ASSERT_TRUE(file);
  platform::Log::write("launcher", "by the sink");
  file->writeWithoutLock("launcher", "by the watcher: ", "how");
  file->writeWithoutLock("launcher", std::string(600, 'x'), "never shown");
  platform::Log::write("launcher", "by the sink again");
  std::istringstream text(contentsOf(file->path()));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u) << text.str();
  EXPECT_EQ(lines[0].substr(12), " launcher: by the sink");
  EXPECT_EQ(lines[1].substr(12), " launcher: by the watcher: how");
  EXPECT_EQ(lines[2].size(), 511u);
  EXPECT_EQ(lines[2].substr(12, 12), " launcher: x");
  EXPECT_EQ(lines[3].substr(12), " launcher: by the sink again");
  for (const auto& line : lines) ASSERT_GE(timeOfDay(line), 0) << line;
  // The same clock and zone as the sink's: no later than the next line, up to
  // its millisecond, but for a line written across midnight.
  for (size_t i = 1; i < lines.size(); ++i) {
    const double step = timeOfDay(lines[i]) - timeOfDay(lines[i - 1]);
    EXPECT_TRUE((step >= -0.002 && step < 5) || step < -86000) << lines[i - 1] << "\n" << lines[i];
  }
  file.reset();
  razad_test::removeTree(home);
}

TEST_F(DiagnosticsFileTest, TheFileIsNamedAfterTheLocalDay) {
  const std::string name = razad::DiagnosticsFile::fileName(1'700'000'000.0);  // 14 or 15 November 2023
  EXPECT_TRUE(name == "razad-2023-11-14.log" || name == "razad-2023-11-15.log") << name;
}

}  // namespace
