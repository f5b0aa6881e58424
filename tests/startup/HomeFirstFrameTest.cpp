// The home's first frame names the place and shows its devices, on the road
// a sign-in takes to it and at a start on it: never "Welcome" over an empty
// home ("No smart device found") that the cache fills a moment later.
#include <memory>
#include <optional>
#include <string>

#include "DemoHomeFixture.hpp"
#include "platform/Dispatch.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/Storyboard.hpp"
#include "screens/ScreenScenes.hpp"
#include "screens/home/HomeTabBarController.hpp"

namespace app_test {
namespace {

using platform::ui::Storyboard;

class HomeFirstFrameTest : public DemoHomeSignedOutFixture {
 protected:
  void TearDown() override {
    Storyboard::unregisterScene("Main", HomeTabBarController::kSceneIdentifier);
    registerScreenScenes();
    DemoHomeSignedOutFixture::TearDown();
  }

  // The place's name and its Wi-Fi fan, and nothing of an empty home.
  static ::testing::AssertionResult showsThePlace(const std::string& frame) {
    for (const char* shown : {sim::DemoHome::kPlaceName, "Living Room Wi-Fi Fan"})
      if (frame.find(shown) == std::string::npos)
        return ::testing::AssertionFailure() << "no \"" << shown << "\" in\n" << frame;
    if (frame.find("No smart device found") != std::string::npos)
      return ::testing::AssertionFailure() << "an empty home:\n" << frame;
    return ::testing::AssertionSuccess();
  }
};

TEST_F(HomeFirstFrameTest, TheHomeASignInOpensNamesItsPlaceFromItsFirstFrame) {
  // The home as the sign-in makes it, drawn at the first turn of the main
  // queue after it becomes the window's root: before anything queued since.
  std::optional<std::string> firstFrame;
  Storyboard::registerScene("Main", HomeTabBarController::kSceneIdentifier,
                            [&firstFrame]() -> platform::ui::ViewControllerPtr {
                              platform::DispatchQueue::main().async([&firstFrame] {
                                if (!firstFrame) firstFrame = platform::ui::Renderer::render().text;
                              });
                              return std::make_shared<HomeTabBarController>();
                            });
  launch();
  ASSERT_TRUE(signInOnTheLoginScreen(sim::DemoHome::kUserName, sim::DemoHome::kPassword));
  ASSERT_TRUE(runUntil([&] { return firstFrame.has_value(); }, "the home's first frame"));
  EXPECT_EQ(shownScene(), "HomeTabBarController");
  EXPECT_TRUE(showsThePlace(*firstFrame));
}

TEST_F(HomeFirstFrameTest, AStartOnTheHomeDrawsItsPlaceInItsFirstFrame) {
  home->storeSession();
  drain();
  // Launched, and drawn before the main queue runs again.
  platform::ui::Application::shared().launch(std::make_shared<AppDelegate>());
  ASSERT_EQ(shownScene(), "HomeTabBarController");
  EXPECT_TRUE(showsThePlace(platform::ui::Renderer::render().text));
  drain();
}

}  // namespace
}  // namespace app_test
