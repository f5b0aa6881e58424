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
  // standard output and error together, and whether it ended with status 0.
  std::string runDemo(const std::string& resources, bool& endedCleanly) {
    const std::string command = "echo quit | RAZAD_HOME='" + home() + "' RAZAD_RESOURCES='" + resources + "' '" +
                                RAZAD_LAUNCHER "' demo 2>&1";
    endedCleanly = false;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = ::pclose(pipe);
    endedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return out;
  }
};

// The launcher itself, with `quit` on its input: it starts the cloud and the
// radio, shows the credentials and the first screen, and ends cleanly.
TEST_F(DemoHomeRunTest, DemoWithQuitOnItsInputEndsCleanly) {
  bool endedCleanly = false;
  const std::string out = runDemo(RAZAD_SOURCE_DIR "/resources", endedCleanly);
  EXPECT_TRUE(endedCleanly) << out;
  EXPECT_EQ(out.find("resources: "), std::string::npos) << out;
  EXPECT_NE(out.find(std::string("sign in as ") + sim::DemoHome::kUserName + " with the password " +
                     sim::DemoHome::kPassword),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Mobile number"), std::string::npos) << out;
}

// Without its resources folder the run says so first, naming the folder and
// how to name another, before the log goes to its file.
TEST_F(DemoHomeRunTest, ARunWithoutItsResourcesFolderSaysSoFirst) {
  bool endedCleanly = false;
  const std::string missing = home() + "/no-resources";
  const std::string out = runDemo(missing, endedCleanly);
  EXPECT_TRUE(endedCleanly) << out;
  const std::string how = ". Set RAZAD_RESOURCES to the folder that holds the application's resources.\n";
  std::string expected = "resources: No resources folder: looked in " + missing + how;
  for (const char* name : {"Settings.json", "Communication.plist", "SensorActuatorTypes.json", "MeshAssociation.json",
                           "DemoImages.txt"})
    expected += std::string("resources: The resource \"") + name + "\" was not found in " + missing + how;
  EXPECT_EQ(out.substr(0, expected.size()), expected) << out;
  EXPECT_EQ(out.find("resources: ", expected.size()), std::string::npos) << "each said once:\n" << out;
}

}  // namespace
