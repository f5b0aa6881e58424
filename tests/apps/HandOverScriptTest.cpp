// `razad script` on the demo home through screens that open another screen
// with what it works on: a room renamed and re-iconed from the floor page, a
// Wi-Fi fan renamed and re-configured from its control screen (and listed,
// under its new name, again after signing out and in), and a gateway renamed
// from its card and re-configured through its access-point set-up to its end.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "apps/razad/DemoRun.hpp"
#include "support/AppTest.hpp"

namespace {

class HandOverScriptTest : public razad_test::AppTest, public testing::WithParamInterface<const char*> {};

TEST_P(HandOverScriptTest, RunsToTheEnd) {
  std::ifstream file(std::string(RAZAD_SOURCE_DIR) + "/tests/apps/" + GetParam());
  ASSERT_TRUE(file) << GetParam();
  std::ostringstream out, err;
  EXPECT_EQ(razad::runDemoScript(file, out, err), 0) << err.str() << out.str();
}

INSTANTIATE_TEST_SUITE_P(Scripts, HandOverScriptTest,
                         testing::Values("rename_room_from_floor.txt", "wifi_fan_menu.txt", "gateway_wifi_setup.txt"));

}  // namespace
