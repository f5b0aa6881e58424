// Where an interactive demo run's log lines go: the day's file, appended to.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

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

TEST_F(DiagnosticsFileTest, TheFileIsNamedAfterTheLocalDay) {
  const std::string name = razad::DiagnosticsFile::fileName(1'700'000'000.0);  // 14 or 15 November 2023
  EXPECT_TRUE(name == "razad-2023-11-14.log" || name == "razad-2023-11-15.log") << name;
}

}  // namespace
