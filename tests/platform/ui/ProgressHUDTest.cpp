// The progress overlay: every call goes through the main queue in order;
// result states dismiss themselves on the test clock.
#include <gtest/gtest.h>

#include <thread>

#include "platform/ui/ProgressHUD.hpp"
#include "support/AppTest.hpp"

using namespace platform::ui;

namespace {

// Before each test, fades are set to zero and the mask to Custom, so a show or dismissal takes
// effect within one drain unless a test sets durations itself.
class ProgressHUDTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // As the application's launch does.
    ProgressHUD::setFadeInAnimationDuration(0);
    ProgressHUD::setFadeOutAnimationDuration(0);
    ProgressHUD::setDefaultMaskType(ProgressHUDMaskType::Custom);
  }
};

TEST_F(ProgressHUDTest, CallsTakeEffectOnTheMainQueueInTheOrderMade) {
  // A call from another thread only queues work on the main queue; nothing changes until drain
  // runs it.
  std::thread worker([] { ProgressHUD::show("Loading..."); });
  worker.join();
  EXPECT_FALSE(ProgressHUD::isVisible()) << "nothing until the main queue runs";
  drain();
  EXPECT_TRUE(ProgressHUD::isVisible());
  EXPECT_EQ(ProgressHUD::state().status, "Loading...");
  // The Custom mask blocks touches.
  EXPECT_TRUE(ProgressHUD::blocksTouches());

  // The dismissal and the show are queued in call order, so after one drain the later show leaves
  // the overlay visible.
  ProgressHUD::dismiss();
  ProgressHUD::show("Saving...");
  drain();
  EXPECT_TRUE(ProgressHUD::isVisible()) << "the later show wins";
  ProgressHUD::dismiss();
  drain();
  EXPECT_FALSE(ProgressHUD::isVisible());
}

TEST_F(ProgressHUDTest, ErrorsKeepTheMaskAndDismissThemselvesUnlessShownOver) {
  // The mask is taken when shown: the error over the Black-masked show keeps Black although the
  // default is None by then.
  ProgressHUD::setDefaultMaskType(ProgressHUDMaskType::Black);
  ProgressHUD::show("Loading...");
  ProgressHUD::setDefaultMaskType(ProgressHUDMaskType::None);
  ProgressHUD::showError("Something went wrong");
  drain();
  EXPECT_EQ(ProgressHUD::state().kind, ProgressHUD::Kind::Error);
  EXPECT_EQ(ProgressHUD::state().maskType, ProgressHUDMaskType::Black);
  // For this short message the display time is the 5-second minimum: still visible at 4.9 seconds,
  // gone by 5.1.
  EXPECT_EQ(ProgressHUD::displayDuration("Something went wrong"), 5.0) << "the minimum";

  runFor(4.9);
  EXPECT_TRUE(ProgressHUD::isVisible());
  runFor(0.2);
  EXPECT_FALSE(ProgressHUD::isVisible());

  ProgressHUD::setMinimumDismissTimeInterval(0.8);
  ProgressHUD::showSuccess("Saved");
  drain();
  // The show at 0.5 seconds cancels the success state's pending dismissal, so the overlay is still
  // visible a second later.
  runFor(0.5);
  ProgressHUD::show("Loading...");
  runFor(1);
  EXPECT_TRUE(ProgressHUD::isVisible()) << "the earlier dismissal was cancelled";
  EXPECT_EQ(ProgressHUD::state().status, "Loading...");
}

TEST_F(ProgressHUDTest, DismissingWaitsForTheFadeOut) {
  ProgressHUD::setFadeOutAnimationDuration(0.3);
  ProgressHUD::show();
  bool completed = false;
  // The 1.0-second delay plus the 0.3-second fade means the overlay is still visible at 1.2
  // seconds, and is gone with its completion called by 1.4.
  ProgressHUD::dismiss(1.0, [&] { completed = true; });
  drain();
  runFor(1.2);
  EXPECT_TRUE(ProgressHUD::isVisible());
  runFor(0.2);
  EXPECT_FALSE(ProgressHUD::isVisible());
  EXPECT_TRUE(completed);
}

}  // namespace
