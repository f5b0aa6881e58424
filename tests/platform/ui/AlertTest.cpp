// Alerts and action sheets: actions a test fires as a person would, and text
// fields read by the handlers.
#include <gtest/gtest.h>

#include "platform/ui/AlertController.hpp"
#include "platform/ui/Window.hpp"
#include "support/AppTest.hpp"

using namespace platform::ui;

namespace {

class AlertTest : public razad_test::AppTest {
 protected:
  // The fixture builds a new window and root for each test, and SetUp makes the window key and
  // visible so the root can present.
  std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
  std::shared_ptr<Window> window = std::make_shared<Window>();
  void SetUp() override {
    AppTest::SetUp();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
  }
};

TEST_F(AlertTest, AnActionDismissesTheAlertThenRunsItsHandlerWithTheTypedText) {
  auto alert = std::make_shared<AlertController>("Rename", "Enter a new name", AlertController::Style::Alert);
  alert->addTextField([](TextField& f) { f.placeholder = "Name"; });
  std::string renamed;
  bool presentedWhenHandled = true;
  // The handler holds only a weak pointer: a strong capture would make the alert own itself
  // through its own action.
  std::weak_ptr<AlertController> weak = alert;
  alert->addAction(std::make_shared<AlertAction>("Cancel", AlertAction::Style::Cancel));
  alert->addAction(std::make_shared<AlertAction>("Save", AlertAction::Style::Default, [&, weak](AlertAction&) {
    renamed = weak.lock()->textFields()[0]->text();
    presentedWhenHandled = root->presentedViewController() != nullptr;
  }));

  // tapAction returns false while the alert is not on screen.
  EXPECT_FALSE(alert->tapAction("Save")) << "not shown yet";
  root->present(alert, true);
  EXPECT_EQ(root->presentedViewController(), alert);
  // typeText returns true when the field takes the text.
  EXPECT_TRUE(alert->textFields()[0]->typeText("Porch"));
  EXPECT_TRUE(alert->tapAction("Save"));
  EXPECT_EQ(renamed, "Porch");
  EXPECT_FALSE(presentedWhenHandled) << "the handler runs after the alert is gone";
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(AlertTest, AHandlerCanPresentTheNextAlertAndDisabledActionsDoNothing) {
  auto first = std::make_shared<AlertController>("Alert!", "Authentication failed", AlertController::Style::Alert);
  // An action sheet with no title and no message.
  auto second = std::make_shared<AlertController>(std::nullopt, std::nullopt, AlertController::Style::ActionSheet);
  second->addTextField();
  // On an action sheet addTextField is ignored, so the list stays empty.
  EXPECT_TRUE(second->textFields().empty()) << "action sheets take no text fields";
  auto off = std::make_shared<AlertAction>("Later", AlertAction::Style::Default);
  // A disabled action cannot be tapped: tapAction returns false and no handler runs.
  off->isEnabled = false;
  first->addAction(off);
  first->addAction(std::make_shared<AlertAction>("OK", AlertAction::Style::Default,
                                                 [&](AlertAction&) { root->present(second, false); }));
  root->present(first, false);
  EXPECT_FALSE(first->tapAction(0));
  // The first alert is dismissed before its handler runs, so the root is free again and can
  // present the second.
  EXPECT_TRUE(first->tapAction(1));
  EXPECT_EQ(root->presentedViewController(), second);
  // Tapping a dismissed alert, or a title that no action has, returns false.
  EXPECT_FALSE(first->tapAction(1)) << "gone";
  EXPECT_FALSE(second->tapAction("Missing"));
}

}  // namespace
