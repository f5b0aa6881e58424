// The first frame of every tab and room screen: what the screen shows in the
// turn that opens it, before the main queue runs again, is what the cache
// holds. Never the "No floors" page, an empty room, a floor's loads drawn as
// off or an empty Care that the cache's answer replaces a moment later, nor,
// when a screen comes back, what it showed before a load changed meanwhile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Renderer.hpp"
#include "platform/ui/Window.hpp"
#include "screens/home/HomeFixture.hpp"
#include "screens/home/HomeTabBarController.hpp"

using platform::ui::Renderer;

namespace home_test {
namespace {

// A load of the demo place, by its board and ordinal.
struct LoadRef {
  int64_t deviceId;
  int64_t ordinal;
};

struct FirstFrame {
  const char* screen;
  std::vector<const char*> before;       // taps on the home, each settled
  std::optional<LoadRef> switchedOnMeanwhile;  // a load another phone turns on, in the cache
  const char* opening;                   // the tap that opens the screen; none for the home itself
  std::vector<const char*> shows;        // in the frame drawn in that turn
};

class FirstFramesTest : public HomeFixture {
 protected:
  // The demo place with Living Room and its load l-2 in Care, and the home
  // as the window shows it after a start.
  void showTheHome() {
    storeDemoPlace();
    auto& cache = CacheManager::shared();
    ASSERT_TRUE(NWCacheStore::updateRoomFavourite(*cache.connection(), "r-1", true, *cache.getCrypto()));
    ASSERT_TRUE(NWCacheStore::updateDeviceFavourite(*cache.connection(), "l-2", true, *cache.getCrypto()));
    window().setRootViewController(HomeTabBarController::instantiate());
    window().makeKeyAndVisible();
  }

  // The frame drawn in the turn of a tap on `reference`.
  static std::string frameOfTap(const std::string& reference) {
    const auto shown = Renderer::render();
    const auto* element = shown.find(reference);
    if (!element || !element->tap) return "no \"" + reference + "\" to tap in\n" + shown.text;
    element->tap();
    return Renderer::render().text;
  }
};

TEST_F(FirstFramesTest, EveryTabAndRoomScreenShowsTheCacheInItsFirstFrame) {
  const LoadRef l2{32769, 2};  // Living Room's second load, off
  const std::vector<FirstFrame> cases = {
      {"the home", {}, {}, nullptr, {"My Home", "Smart Devices", "tabs: [t1 *Home*]"}},
      {"the smart switches",
       {},
       {},
       "Smart Switches",
       {"[b4 *Ground Floor*] [b5 First Floor]", "Ground Floor\n1 Active / 2 Devices\n<s1 on>",
        "Living Room | 1 Active / 2 Devices | [b7 Menu]"}},
      {"the second floor",
       {"Smart Switches"},
       {},
       "First Floor",
       {"First Floor\n1 Active / 4 Devices\n<s1 on>", "Bed Room | 0 Active / 3 Devices | [b7 Menu]", "Smart Loads"}},
      {"the second floor again",
       {"Smart Switches", "First Floor", "Ground Floor"},
       {},
       "First Floor",
       {"First Floor\n1 Active / 4 Devices\n<s1 on>", "Bed Room | 0 Active / 3 Devices | [b7 Menu]", "Smart Loads"}},
      {"the floor again, back from a room",
       {"Smart Switches", "Living Room"},
       l2,
       "< Back",
       {"Ground Floor\n2 Active / 2 Devices\n<s1 on>", "Living Room | 2 Active / 2 Devices"}},
      {"a room", {"Smart Switches"}, {}, "Living Room", {"Living Room", "1 Active / 2 Devices", "On |", "Off |"}},
      {"a room of the second floor",
       {"Smart Switches", "First Floor"},
       {},
       "Bed Room",
       {"Bed Room", "0 Active / 3 Devices", "r3 Off |"}},
      {"the Smart Loads room",
       {"Smart Switches", "First Floor"},
       {},
       "Smart Loads",
       {"Smart Loads", "1 Active / 1 Devices", "On |"}},
      {"the Care tab", {}, {}, "Care", {"-- Ground floor --", "Living Room | 1 Devices On, 1 Devices Off"}},
      {"the Care appliances", {"Care"}, {}, "Appliances", {"-- Ground floor | Living Room --", "lamp l-2 | Off"}},
      {"the Care tab again", {"Care", "Home"}, l2, "Care", {"Living Room | 2 Devices On |"}},
      {"the usage tab", {}, {}, "Usage", {"[b1 *D*] [b2 W] [b3 M] [b4 Y]", "Tips / suggestions"}},
      {"the settings tab", {}, {}, "Settings", {"Edit Profile", "My Home", "Settings"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    showTheHome();
    std::string frame = Renderer::render().text;
    if (c.opening) {
      drain();
      for (const char* tap : c.before) ASSERT_TRUE(this->tap(tap));
      if (c.switchedOnMeanwhile) {
        auto& cache = CacheManager::shared();
        ASSERT_TRUE(NWCacheStore::updateDeviceStatus(*cache.connection(), c.switchedOnMeanwhile->ordinal,
                                                     c.switchedOnMeanwhile->deviceId, true, *cache.getCrypto()));
      }
      frame = frameOfTap(c.opening);
    }
    for (const char* shown : c.shows) EXPECT_NE(frame.find(shown), std::string::npos) << shown << " in\n" << frame;
    drain();
  }
}

}  // namespace
}  // namespace home_test
