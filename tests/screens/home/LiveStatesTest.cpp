// What changes while a screen is shown (a load's new state, another floor's
// page) is read on the cache queue: the main thread never waits for it. Each
// case holds the cache queue; a main thread that waited would stay blocked
// until the hold gave up. A change whose read is queued ahead of the hold (a
// new state the screen hears at once, a page that reads nothing) shows while
// the queue is held; one whose read queues behind it (a screen that hears the
// new state on the main queue's next turn) leaves the main thread free, and
// shows once the queue is let go.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/model/AppNotifications.hpp"
#include "platform/Dispatch.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/Window.hpp"
#include "screens/home/HomeFixture.hpp"
#include "screens/home/HomeTabBarController.hpp"
#include "support/RunUntil.hpp"

namespace home_test {
namespace {

// Holds the cache queue from the moment it is made until released, or until
// the bound passes; then it says that it gave up.
class CacheQueueHold {
 public:
  explicit CacheQueueHold(std::chrono::seconds bound = std::chrono::seconds(10)) {
    CacheManager::shared().cacheDispatchQueue().async([state = state_, bound] {
      std::unique_lock lock(state->mutex);
      state->cv.wait_for(lock, bound, [&] { return state->open; });
      state->gaveUp = !state->open;
    });
  }
  ~CacheQueueHold() { release(); }
  void release() {
    {
      std::lock_guard lock(state_->mutex);
      state_->open = true;
    }
    state_->cv.notify_all();
  }
  bool gaveUp() const {
    std::lock_guard lock(state_->mutex);
    return state_->gaveUp;
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable cv;
    bool open = false, gaveUp = false;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

struct LiveChange {
  const char* what;
  std::vector<const char*> before;  // taps on the home, each settled
  bool newState;                    // Living Room's l-2 switched on, then "UpdateSwitchesUI"
  const char* tap;                  // a tap while the queue is held; none
  bool readAheadOfHold;
  const char* shows;
};

class LiveStatesTest : public HomeFixture {
 protected:
  // A tap on `reference` as drawn, nothing settled after it.
  static bool tapNow(const std::string& reference) {
    const auto shown = platform::ui::Renderer::render();
    const auto* element = shown.find(reference);
    if (!element || !element->tap) return false;
    element->tap();
    return true;
  }
};

TEST_F(LiveStatesTest, NeverMakeTheMainThreadWaitForTheCacheQueue) {
  const LiveChange cases[] = {
      {"a new state on the floor page", {"Smart Switches"}, true, nullptr, true, "Ground Floor\n2 Active / 2 Devices"},
      {"the other floor's page", {"Smart Switches"}, false, "First Floor", true, "First Floor\n1 Active / 4 Devices"},
      {"a new state on the Care tab", {"Care"}, true, nullptr, false, "Living Room | 2 Devices On"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    storeDemoPlace();
    auto& cache = CacheManager::shared();
    ASSERT_TRUE(NWCacheStore::updateRoomFavourite(*cache.connection(), "r-1", true, *cache.getCrypto()));
    window().setRootViewController(HomeTabBarController::instantiate());
    window().makeKeyAndVisible();
    drain();
    for (const char* tap : c.before) ASSERT_TRUE(this->tap(tap));
    drain();
    if (c.newState) {
      ASSERT_TRUE(NWCacheStore::updateDeviceStatus(*cache.connection(), 2, 32769, true, *cache.getCrypto()));
      platform::NotificationCenter::defaultCenter().post(AppNotification::updateSwitchesUI);
    }
    CacheQueueHold hold;
    if (c.tap) {
      ASSERT_TRUE(tapNow(c.tap));
    }
    auto shown = [&] { return platform::ui::Renderer::render().text.find(c.shows) != std::string::npos; };
    if (c.readAheadOfHold) {
      EXPECT_TRUE(razad_test::runUntil([&] { return shown() || hold.gaveUp(); }, c.shows));
    } else {
      bool served = false;
      platform::DispatchQueue::main().async([&] { served = true; });
      EXPECT_TRUE(razad_test::runUntil([&] { return served || hold.gaveUp(); }, "the main queue served"));
    }
    EXPECT_FALSE(hold.gaveUp()) << "the main thread waited for the cache queue";
    hold.release();
    drain();
    EXPECT_TRUE(shown()) << platform::ui::Renderer::render().text;
  }
}

}  // namespace
}  // namespace home_test
