/*
 * Tests of Settings lookup. A value set in the process overrides one read from Settings.json in
 * the resources folder, which overrides the default passed to each getter. Missing resources and a
 * missing folder are each logged once on the "resources" channel, until reset.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Log.hpp"
#include "platform/Settings.hpp"
#include "support/AppTest.hpp"

namespace {

class SettingsTest : public razad_test::AppTest {};

TEST_F(SettingsTest, ProcessValuesOverrideFilesWhichOverrideDefaults) {
  std::string dir = razad_test::makeTempDir();
  std::ofstream(dir + "/Settings.json") << R"({"cloud.baseUrl":"https://127.0.0.1:1","retries":3,"flag":true})";
  // The process value of resources.dir points the lookup at the temporary folder.
  platform::Settings::set("resources.dir", dir);
  EXPECT_EQ(platform::Settings::string("cloud.baseUrl", "x"), "https://127.0.0.1:1");
  EXPECT_EQ(platform::Settings::integer("retries", 0), 3);
  EXPECT_TRUE(platform::Settings::boolean("flag", false));
  EXPECT_EQ(platform::Settings::string("absent", "fallback"), "fallback");
  platform::Settings::set("retries", "5");
  EXPECT_EQ(platform::Settings::integer("retries", 0), 5);
  platform::Settings::set("retries", "five");
  // The process value hides the file's 3 even when it does not parse, so the getter's default of 9
  // comes back.
  EXPECT_EQ(platform::Settings::integer("retries", 9), 9);
  EXPECT_EQ(platform::Settings::resourcePath("a.json"), dir + "/a.json");
  razad_test::removeTree(dir);
}

// A resource that is not there is said once, with the folder looked in and
// how to name another; the settings file is reported when first read.
TEST_F(SettingsTest, MissingResourcesAreSaidOnceWithTheFolderAndHowToSetIt) {
  std::vector<std::string> lines;
  // Keeps only resources lines, so the test can compare them exactly.
  platform::Log::setSink([&](std::string_view channel, std::string_view message) {
    if (channel == "resources") lines.emplace_back(message);
  });
  const std::string dir = razad_test::makeTempDir();  // an empty resources folder
  platform::Settings::set("resources.dir", dir);
  // Looking up a key in the empty folder is what reports Settings.json missing: the first expected
  // line.
  EXPECT_EQ(platform::Settings::string("absent", "built-in"), "built-in");
  // The folder exists, so the check passes although it is empty.
  EXPECT_TRUE(platform::Settings::checkResourcesDir());
  platform::Settings::reportMissingResource("Communication.plist");
  // A second report of the same name adds no line.
  platform::Settings::reportMissingResource("Communication.plist");
  const std::string how = ". Set RAZAD_RESOURCES to the folder that holds the application's resources.";
  EXPECT_EQ(lines, (std::vector<std::string>{"The resource \"Settings.json\" was not found in " + dir + how,
                                             "The resource \"Communication.plist\" was not found in " + dir + how}));

  // No folder at all: said once, as the folder's own line.
  lines.clear();
  // A folder that does not exist fails each check but is logged only once.
  platform::Settings::set("resources.dir", dir + "/none");
  EXPECT_FALSE(platform::Settings::checkResourcesDir());
  EXPECT_FALSE(platform::Settings::checkResourcesDir());
  EXPECT_EQ(lines, (std::vector<std::string>{"No resources folder: looked in " + dir + "/none" + how}));

  // A fresh start says it again.
  lines.clear();
  // reset forgets which names were already reported, and the process values too, which is why
  // resources.dir is set again.
  platform::Settings::reset();
  platform::Settings::set("resources.dir", dir);
  platform::Settings::reportMissingResource("Communication.plist");
  EXPECT_EQ(lines.size(), 1u);
  // Restores the default sink, so later log lines do not reach a lambda that captures this test's
  // local vector.
  platform::Log::restoreDefault();
  razad_test::removeTree(dir);
}

}  // namespace
