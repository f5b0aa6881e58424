// `razad script` of the usage screens on the demo home.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "apps/razad/DemoRun.hpp"
#include "support/AppTest.hpp"

namespace {

class UsageScriptTest : public razad_test::AppTest {};

TEST_F(UsageScriptTest, TodayTheWeekTheMonthTheLightLoadsAndTheKitchen) {
  std::ifstream file(std::string(RAZAD_SOURCE_DIR) + "/tests/apps/usage.txt");
  ASSERT_TRUE(file);
  std::ostringstream out, err;
  EXPECT_EQ(razad::runDemoScript(file, out, err), 0) << err.str() << out.str();
  // Every usage request was answered: no failure toast on any screen printed.
  EXPECT_EQ(out.str().find("Something went wrong"), std::string::npos) << out.str();
}

}  // namespace
