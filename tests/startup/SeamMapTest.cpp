// The hooks through which lower layers call up: the application's own
// start-up fills every one of them, every seam declared in the sources is in
// the map, and the filled hooks lead where the layers above expect.
#include <regex>
#include <set>

#include "AppFixture.hpp"
#include "mesh/app/DIZAppStateManager.hpp"
#include "mesh/client_restful/api/RIVOzavModelCloudEndpoints.hpp"
#include "mesh/core/ModelBearer.hpp"
#include "platform/Singletons.hpp"
#include "startup/SeamMap.hpp"
#include "support/SourceScan.hpp"

namespace app_test {
namespace {

class SeamMapTest : public AppFixture {
 protected:
  // Nothing filled: singletons fresh and every process-lived seam emptied,
  // whatever an earlier test of this program registered.
  static void forgetEverySeam() {
    platform::Singletons::resetAll();
    for (const SeamRecord& seam : applicationSeams())
      if (seam.forget) seam.forget();
  }
};

TEST_F(SeamMapTest, TheApplicationsOwnStartUpFillsEverySeam) {
  forgetEverySeam();
  std::vector<std::string_view> all;
  for (const SeamRecord& seam : applicationSeams()) all.push_back(seam.name);
  ASSERT_EQ(emptySeams(), all);  // the check sees an empty hook

  auto delegate = std::make_shared<AppDelegate>();  // registers as the application does
  EXPECT_EQ(emptySeams(), std::vector<std::string_view>{});
}

// A seam declared anywhere in the sources is in the map by its alias, and is
// reached only through it; a setter hook (a member declared as a
// platform::SetterHook) is in it as "Owner.member", the owner being its
// header's name; and every row of the map is one of those, so that the map
// can neither miss a hook nor name one that is gone.
TEST_F(SeamMapTest, TheMapAndTheSourcesNameTheSameHooks) {
  std::set<std::string> mapped;
  for (const SeamRecord& seam : applicationSeams()) mapped.emplace(seam.name);
  const std::regex alias(R"(using\s+(\w+)\s*=\s*platform::Seam<)");
  const std::regex bare(R"(platform::Seam<\w+>::)");
  const std::regex setter(R"(platform::SetterHook<[^;]*>\s+(\w+?)_?\s*[;={])");
  std::set<std::string> found;
  std::vector<std::string> missing, unnamed;
  size_t declared = 0, setters = 0;
  const auto root = razad_test::sourcePath("src");
  razad_test::forEachSource(root, [&](const std::filesystem::path& path, const std::string& source) {
    // The expressions run only over the few files that name a hook at all.
    if (source.find("platform::Seam") == std::string::npos && source.find("platform::SetterHook") == std::string::npos)
      return;
    for (std::sregex_iterator it(source.begin(), source.end(), alias), end; it != end; ++it) {
      ++declared;
      found.insert((*it)[1]);
    }
    if (path.extension() == ".hpp") {
      for (std::sregex_iterator it(source.begin(), source.end(), setter), end; it != end; ++it) {
        ++setters;
        found.insert(path.stem().string() + "." + (*it)[1].str());
      }
    }
    if (std::regex_search(source, bare)) unnamed.push_back(path.lexically_relative(root).string());
  });
  EXPECT_GT(declared, 5u);
  EXPECT_GT(setters, 5u);
  std::vector<std::string> gone;
  for (const auto& name : found)
    if (!mapped.count(name)) missing.push_back(name);
  for (const auto& name : mapped)
    if (!found.count(name)) gone.push_back(name);
  EXPECT_EQ(missing, std::vector<std::string>{}) << "hooks missing from startup/SeamMap.cpp";
  EXPECT_EQ(gone, std::vector<std::string>{}) << "rows of startup/SeamMap.cpp that name no hook of the sources";
  EXPECT_EQ(unnamed, std::vector<std::string>{}) << "seams used without their alias";
}

// After start-up, switching the place to the cloud bearer puts the model
// interfaces on the mesh cloud client's endpoints.
TEST_F(SeamMapTest, ModelsTakeTheCloudRoadOnceTheBearerSwitches) {
  auto delegate = std::make_shared<AppDelegate>();
  auto& bearer = ModelBearer::sharedInstance();
  EXPECT_TRUE(bearer.isBluetooth());
  ASSERT_FALSE(DIZAppStateManager::sharedInstance().switchConnectionForSelectedBearerType(DIZAppStateManager::kCloud));
  EXPECT_FALSE(bearer.isBluetooth());
  EXPECT_TRUE(dynamic_cast<RIVOzavModelCloudEndpoints*>(bearer.endpoints()));
  ASSERT_FALSE(DIZAppStateManager::sharedInstance().switchConnectionForSelectedBearerType(DIZAppStateManager::kBluetooth));
  EXPECT_TRUE(bearer.isBluetooth());
}

}  // namespace
}  // namespace app_test
