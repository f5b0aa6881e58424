// The launcher on a home folder or a temporary folder that cannot be written
// (a file stands where a folder must be, or, for the temporary folder, which
// the launcher does not make, nothing does; folder modes are not used, as
// they do not stop a test run as root): it says so with the folder and the
// reason, and stops before any screen, with exit status 1.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "LauncherProcess.hpp"
#include "apps/LauncherSession.hpp"
#include "support/AppTest.hpp"

namespace {

class HomeFolderCheckTest : public razad_test::AppTest {
 protected:
  static std::string script() { return std::string(RAZAD_SOURCE_DIR) + "/tests/apps/restart/sign_in.txt"; }
};

TEST_F(HomeFolderCheckTest, AHomeThatCannotBeWrittenIsNamedAndTheRunStops) {
  // The home itself under a file; a home whose settings stores' folder
  // (Library) is a file.
  std::ofstream(home() + "/taken") << "a file, not a folder";
  const std::string underFile = home() + "/taken/home";
  const std::string noLibrary = home() + "/other";
  std::filesystem::create_directories(noLibrary);
  std::ofstream(noLibrary + "/Library") << "a file, not a folder";
  const std::pair<std::string, std::string> cases[] = {
      {underFile, "razad: cannot write the home folder " + underFile + ": "},
      {noLibrary, "razad: cannot write the home folder " + noLibrary + " (its folder " + noLibrary + "/Library): "},
  };
  for (const auto& [folder, said] : cases) {
    const auto run = razad_test::runLauncherScript(folder, script());
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1) << run.printed;
    EXPECT_NE(run.printed.find(said), std::string::npos) << run.printed;
    EXPECT_NE(run.printed.find("Set RAZAD_HOME to a folder this user can write.\n"), std::string::npos);
    EXPECT_EQ(run.printed.find("Login"), std::string::npos) << "no screen:\n" << run.printed;
  }
}

TEST_F(HomeFolderCheckTest, ATemporaryFolderThatCannotBeWrittenIsNamedAndTheRunStops) {
  const std::string missing = home() + "/missing";
  const std::string file = home() + "/file";
  std::ofstream(file) << "a file, not a folder";
  struct Case {
    std::vector<std::string> arguments;
    std::string temporaryFolder;
    const char* reason;
  };
  const Case cases[] = {
      {{"demo"}, missing, "there is no such folder"},
      {{"script", script()}, file, "it is not a folder"},
      {{"crawl"}, missing, "there is no such folder"},
  };
  for (const auto& run : cases) {
    razad_test::LauncherSession razad({run.arguments, run.temporaryFolder});
    const int status = razad.end();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << razad.printed();
    EXPECT_NE(razad.printed().find("razad: cannot write the temporary folder " + run.temporaryFolder + ": " +
                                   run.reason + ". Set TMPDIR to a folder this user can write.\n"),
              std::string::npos)
        << razad.printed();
    EXPECT_EQ(razad.printed().find("Login"), std::string::npos) << "no screen:\n" << razad.printed();
  }
}

}  // namespace
