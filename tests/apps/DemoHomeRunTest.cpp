// `razad demo` on the demo home: the launcher itself, running the real
// application on the simulated cloud and radio. (The scripted runs are
// DemoHomeScriptTest's.)
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "sim/home/DemoHome.hpp"
#include "support/AppTest.hpp"

namespace {

class DemoHomeRunTest : public razad_test::AppTest {
 protected:
  // `razad demo` with `quit` on its input and the given resources folder; its
  // standard output and error together, and its exit status.
  std::string runDemo(const std::string& resources, int& exitStatus) {
    const std::string command = "echo quit | RAZAD_HOME='" + home() + "' RAZAD_RESOURCES='" + resources + "' '" +
                                RAZAD_LAUNCHER "' demo 2>&1";
    exitStatus = -1;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = ::pclose(pipe);
    exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
  }
};

// The launcher itself, with `quit` on its input: it starts the cloud and the
// radio, shows the credentials and the first screen, and ends cleanly.
TEST_F(DemoHomeRunTest, DemoWithQuitOnItsInputEndsCleanly) {
  int exitStatus = -1;
  const std::string out = runDemo(RAZAD_SOURCE_DIR "/resources", exitStatus);
  EXPECT_EQ(exitStatus, 0) << out;
  EXPECT_EQ(out.find("resources: "), std::string::npos) << out;
  EXPECT_NE(out.find(std::string("sign in as ") + sim::DemoHome::kUserName + " with the password " +
                     sim::DemoHome::kPassword),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Mobile number"), std::string::npos) << out;
}

// Without its resources folder the run says so first, naming the folder and
// how to name another, and stops there: those are its last words, not a
// sign-in that could only fail once they have scrolled away.
TEST_F(DemoHomeRunTest, ARunWithoutItsResourcesFolderSaysSoAndStops) {
  int exitStatus = -1;
  const std::string missing = home() + "/no-resources";
  const std::string out = runDemo(missing, exitStatus);
  EXPECT_EQ(exitStatus, 2) << out;
  const std::string how = ". Set RAZAD_RESOURCES to the folder that holds the application's resources.\n";
  std::string expected = "resources: No resources folder: looked in " + missing + how;
  for (const char* name : {"Settings.json", "Communication.plist", "SensorActuatorTypes.json", "MeshAssociation.json",
                           "DemoImages.txt"})
    expected += std::string("resources: The resource \"") + name + "\" was not found in " + missing + how;
  EXPECT_EQ(out, expected) << "each said once, and nothing after them";
}

}  // namespace
