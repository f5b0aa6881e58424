// `razad script` on the demo home through the home screens: both floors'
// rooms with their counts, a floor's confirmation, a room added to Care.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "apps/razad/DemoRun.hpp"
#include "support/AppTest.hpp"

namespace {

class HomeScreensScriptTest : public razad_test::AppTest {};

TEST_F(HomeScreensScriptTest, HomeTabOnTheDemoHome) {
  std::ifstream file(std::string(RAZAD_SOURCE_DIR) + "/tests/apps/home_screens.txt");
  std::ostringstream out, err;
  EXPECT_EQ(razad::runDemoScript(file, out, err), 0) << err.str() << out.str();
}

}  // namespace
