#include <gtest/gtest.h>

#include <fstream>

#include "platform/Settings.hpp"
#include "support/AppTest.hpp"

namespace {

class SettingsTest : public razad_test::AppTest {};

TEST_F(SettingsTest, ProcessValuesOverrideFilesWhichOverrideDefaults) {
  std::string dir = razad_test::makeTempDir();
  std::ofstream(dir + "/Settings.json") << R"({"cloud.baseUrl":"https://127.0.0.1:1","retries":3,"flag":true})";
  platform::Settings::set("resources.dir", dir);
  EXPECT_EQ(platform::Settings::string("cloud.baseUrl", "x"), "https://127.0.0.1:1");
  EXPECT_EQ(platform::Settings::integer("retries", 0), 3);
  EXPECT_TRUE(platform::Settings::boolean("flag", false));
  EXPECT_EQ(platform::Settings::string("absent", "fallback"), "fallback");
  platform::Settings::set("retries", "5");
  EXPECT_EQ(platform::Settings::integer("retries", 0), 5);
  platform::Settings::set("retries", "five");
  EXPECT_EQ(platform::Settings::integer("retries", 9), 9);
  EXPECT_EQ(platform::Settings::resourcePath("a.json"), dir + "/a.json");
  razad_test::removeTree(dir);
}

}  // namespace
