// `razad demo` and `razad script` on the demo home: the real application on
// the simulated cloud and radio.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "apps/razad/DemoRun.hpp"
#include "sim/home/DemoHome.hpp"
#include "support/AppTest.hpp"

namespace {

class DemoHomeRunTest : public razad_test::AppTest {};

TEST_F(DemoHomeRunTest, TheScriptRunsTheApplicationOnTheDemoHome) {
  std::ifstream file(std::string(RAZAD_SOURCE_DIR) + "/tests/apps/demo_script.txt");
  std::ostringstream out, err;
  EXPECT_EQ(razad::runDemoScript(file, out, err), 0) << err.str();
  EXPECT_EQ(out.str().rfind(sim::DemoHome::welcome() + "\n", 0), 0u) << out.str();
  EXPECT_NE(out.str().find("Mobile number"), std::string::npos) << out.str();
}

// The launcher itself, with `quit` on its input: it starts the cloud and the
// radio, shows the credentials and the first screen, and ends cleanly.
TEST_F(DemoHomeRunTest, DemoWithQuitOnItsInputEndsCleanly) {
  const std::string command = "echo quit | RAZAD_HOME='" + home() + "' RAZAD_RESOURCES='" RAZAD_SOURCE_DIR
                              "/resources' '" RAZAD_LAUNCHER "' demo 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = ::pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_NE(out.find(std::string("sign in as ") + sim::DemoHome::kUserName + " with the password " +
                     sim::DemoHome::kPassword),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Mobile number"), std::string::npos) << out;
}

}  // namespace
