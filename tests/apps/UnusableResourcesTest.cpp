// The launcher on a resources folder whose association constants are there
// but cannot be used: the run names the file and what is wrong with it once,
// and the device scan, which can list nothing, still ends with its text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "LauncherProcess.hpp"
#include "support/AppTest.hpp"

namespace {

namespace fs = std::filesystem;

class UnusableResourcesTest : public razad_test::AppTest {
 protected:
  // The shipped resources with `name` replaced by `text`.
  std::string resourcesWith(const char* name, const std::string& text) const {
    const fs::path folder = fs::path(home()) / "resources";
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(RAZAD_SOURCE_DIR "/resources"))
      fs::copy_file(entry.path(), folder / entry.path().filename());
    std::ofstream(folder / name, std::ios::trunc) << text;
    return folder.string();
  }
  static size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
};

TEST_F(UnusableResourcesTest, MalformedAssociationConstantsAreNamedAndTheScanEnds) {
  const std::string resources = resourcesWith("MeshAssociation.json", "{\"maspMacKey\": ");
  const auto run = razad_test::runLauncherScript(
      home(), std::string(RAZAD_SOURCE_DIR) + "/tests/apps/scan_without_devices.txt", resources);
  EXPECT_TRUE(run.succeeded()) << run.printed;
  const std::string said = "resources: The resource \"MeshAssociation.json\" at " + resources +
                           "/MeshAssociation.json could not be used: not a JSON object.";
  EXPECT_EQ(count(run.printed, said), 1u) << run.printed;
}

}  // namespace
