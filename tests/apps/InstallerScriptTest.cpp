// `razad script` of the installer flow and the association wizard on the
// demo home.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "apps/razad/DemoRun.hpp"
#include "support/AppTest.hpp"

namespace {

class InstallerScriptTest : public razad_test::AppTest {};

TEST_F(InstallerScriptTest, InstallerConfiguresThenABattenIsAssociated) {
  std::ifstream file(std::string(RAZAD_SOURCE_DIR) + "/tests/apps/installer.txt");
  ASSERT_TRUE(file);
  std::ostringstream out, err;
  EXPECT_EQ(razad::runDemoScript(file, out, err), 0) << err.str() << out.str();
}

}  // namespace
