// The storyboard registry: a screen by identifier, nothing for an unknown
// identifier or a screen of another class.
#include <gtest/gtest.h>

#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Nib.hpp"
#include "platform/ui/Storyboard.hpp"
#include "platform/ui/TableViewCell.hpp"

using namespace platform::ui;

namespace {

// Two unrelated screen classes, so a scene of the wrong class can be asked for.
class LoginScreen : public ViewController {};
class OtherScreen : public ViewController {};

// Registration is shared by every test, so this test removes its scenes at the end. A typed
// instantiate returns a new screen each time, stamped with its identifier, and null for another
// class.
TEST(StoryboardTest, InstantiatesByIdentifierAndChecksTheClass) {
  Storyboard::registerScene("Main", "TestLoginScreen", [] { return std::make_shared<LoginScreen>(); });
  Storyboard::registerScene("Main", "TestMisfiled", [] { return std::make_shared<OtherScreen>(); });

  auto board = Storyboard::main();
  auto login = board.instantiate<LoginScreen>("TestLoginScreen");
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->storyboardIdentifier, "TestLoginScreen");
  EXPECT_NE(board.instantiate<LoginScreen>("TestLoginScreen"), login) << "a new screen each time";
  EXPECT_EQ(board.instantiate<LoginScreen>("TestMisfiled"), nullptr) << "another class gives nothing";
  // The untyped call still returns a screen registered under another class.
  EXPECT_NE(board.instantiateViewController("TestMisfiled"), nullptr);
  EXPECT_EQ(board.instantiateViewController("NoSuchScreen"), nullptr);
  // Scenes registered under Main are not found on another storyboard.
  EXPECT_EQ(Storyboard::named("Other").instantiateViewController("TestLoginScreen"), nullptr);

  Storyboard::unregisterScene("Main", "TestLoginScreen");
  Storyboard::unregisterScene("Main", "TestMisfiled");
  EXPECT_FALSE(board.hasScene("TestLoginScreen"));
}

// Records whether awakeFromNib was called.
class AwokenCell : public TableViewCell {
 public:
  void awakeFromNib() override { awoken = true; }
  bool awoken = false;
};

TEST(StoryboardTest, NibsAwakeTheirViews) {
  Nib::registerView<AwokenCell>("TestAwokenCell");
  // Instantiating a nib calls awakeFromNib before returning the view; an unknown name gives null.
  auto cell = std::dynamic_pointer_cast<AwokenCell>(Nib::instantiate("TestAwokenCell"));
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(cell->awoken);
  EXPECT_EQ(Nib::instantiate("NoSuchNib"), nullptr);
  Nib::unregisterNib("TestAwokenCell");
}

}  // namespace
