// The disconnected-fan card: how it closes.
#include <gtest/gtest.h>

#include "app/model/AppNotifications.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"
#include "setup/wifi/WifiFanDisconnectedViewController.hpp"
#include "support/AppTest.hpp"

namespace {

using namespace platform::ui;

// Counts how often the card asks for the tab bar back. This tells a close that shows the tab bar
// from one that does not.
struct Opener : FanDisconnectDelegate {
  int shown = 0;
  void showTabBar() override { ++shown; }
};

class WifiFanDisconnectedTest : public razad_test::AppTest {
 protected:
  std::shared_ptr<ViewController> opener = std::make_shared<ViewController>();
  std::shared_ptr<Opener> delegate = std::make_shared<Opener>();
  std::shared_ptr<WifiFanDisconnectedViewController> card;
  std::shared_ptr<Window> window;

  void SetUp() override {
    AppTest::SetUp();
    auto fan = std::make_shared<WifiFan>();
    fan->name = "Bedroom Fan";
    fan->macAddress = "aa:bb:cc";
    window = std::make_shared<Window>(Screen::main().bounds());
    window->setRootViewController(opener);
    window->makeKeyAndVisible();
    // Opens the card on the plain root for the fan named "Bedroom Fan". A second of run time lets
    // its presentation finish.
    card = WifiFanDisconnectedViewController::open(*opener, fan, delegate);
    ASSERT_TRUE(card);
    runFor(1);
  }
  // Lets a second pass so any dismissal can finish, then reports whether the card is still
  // presented.
  bool up() {
    runFor(1);
    return opener->presentedViewController() == card;
  }
  // Returns the first pan recognizer on the card's view, or null if there is none.
  std::shared_ptr<PanGestureRecognizer> pan() {
    for (const auto& recognizer : card->view()->gestureRecognizers())
      if (auto found = std::dynamic_pointer_cast<PanGestureRecognizer>(recognizer)) return found;
    return nullptr;
  }
  static void liveStatus(const std::string& mac, double timestamp) {
    platform::NotificationCenter::defaultCenter().post(AppNotification::wifiDeviceStatus,
                                                       {{"macAddress", mac}, {"timestamp", timestamp}});
  }
};

TEST_F(WifiFanDisconnectedTest, SlidesUpWithTheFansName) {
  EXPECT_EQ(card->fanNameLabel.lock()->text(), "Bedroom Fan");
  EXPECT_FALSE(card->fanNameLabel.lock()->isHidden());
}

TEST_F(WifiFanDisconnectedTest, OnlyAPositiveLiveStatusOfThatFanClosesIt) {
  // A zero timestamp for this fan, or any timestamp for another fan, leaves the card up.
  liveStatus("aa:bb:cc", 0);
  liveStatus("11:22:33", 1700000000);
  EXPECT_TRUE(up());
  // A positive timestamp for this fan closes the card and shows the tab bar exactly once.
  liveStatus("aa:bb:cc", 1700000000);
  EXPECT_FALSE(up());
  EXPECT_EQ(delegate->shown, 1);
}

TEST_F(WifiFanDisconnectedTest, ASwipeUnderTwoHundredPointsSpringsBack) {
  auto swipe = pan();
  ASSERT_TRUE(swipe);
  // A drag moves the card by the same offset. Letting go at 150 points springs it back to
  // identity, while 250 points closes it.
  swipe->simulate(GestureState::Changed, {0, 150}, {0, 150});
  EXPECT_EQ(card->view()->transform, AffineTransform::translation(0, 150));
  swipe->simulate(GestureState::Ended, {0, 150}, {0, 150});
  EXPECT_TRUE(up());
  EXPECT_TRUE(card->view()->transform.isIdentity());
  swipe->simulate(GestureState::Changed, {0, 250}, {0, 250});
  swipe->simulate(GestureState::Ended, {0, 250}, {0, 250});
  EXPECT_FALSE(up());
  EXPECT_EQ(delegate->shown, 0);  // a swipe leaves the tab bar alone
}

TEST_F(WifiFanDisconnectedTest, ATapOnTheDimmedAreaCloses) {
  auto mask = card->maskView.lock();
  // The dimmed mask carries exactly one recognizer: the tap that closes the card and shows the tab
  // bar.
  ASSERT_EQ(mask->gestureRecognizers().size(), 1u);
  auto tap = std::dynamic_pointer_cast<TapGestureRecognizer>(mask->gestureRecognizers()[0]);
  ASSERT_TRUE(tap && tap->simulateTap());
  EXPECT_FALSE(up());
  EXPECT_EQ(delegate->shown, 1);
}

}  // namespace
