// The screens' fixture itself: scenes opened by name, and what a person saw
// captured for the assertions of every screen test.
#include <gtest/gtest.h>

#include "platform/ui/ProgressHUD.hpp"
#include "screens/settings/SoftWareUpdateViewController.hpp"
#include "screens/support/ScreenHarness.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/Helper.hpp"
#include "utilities/ProgressView.hpp"

namespace {

class ScreenHarnessTest : public razad_test::ScreenHarness {};

// Harness commands open scenes by class name, check on-screen text and tap labelled controls. A
// toast is gone within five simulated seconds. The overlay follows ProgressView's show and hide.
// Logged events can be read back through hasUsageEvent.
TEST_F(ScreenHarnessTest, OpensScenesAndCapturesWhatWasShown) {
  ASSERT_TRUE(run("open AboutKastrelViewController"));
  EXPECT_TRUE(expect("Razad Ezed"));
  ASSERT_TRUE(run("open SoftWareUpdateViewController"));
  EXPECT_TRUE(visible<SoftWareUpdateViewController>());
  EXPECT_TRUE(expect("Software Update"));
  ASSERT_TRUE(tap("< Back"));
  EXPECT_FALSE(visible<SoftWareUpdateViewController>());

  Helper::showToast("Saved");
  EXPECT_EQ(lastToast(), "Saved");
  runFor(5);
  EXPECT_FALSE(lastToast());

  ProgressView::showWithStatus("Loading...");
  EXPECT_TRUE(overlay().visible);
  EXPECT_EQ(overlay().status, "Loading...");
  ProgressView::hide();
  EXPECT_FALSE(overlay().visible);

  AnalyticsManager::shared().logEvent("harness_event");
  EXPECT_TRUE(hasUsageEvent("harness_event"));
}

}  // namespace
