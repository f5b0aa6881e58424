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

class DemoHomeRunTest : public razad_test::AppTest {};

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
