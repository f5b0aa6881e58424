/*
 * Covers small settings screens built from storyboard scenes. A factory returns nothing when its
 * scene makes a view controller of another class. The name pop-over reports through its delegate,
 * and the software update page titles itself and goes back. SetUp runs AppTest's setup and then
 * registerScreenScenes, so the scenes exist whichever test runs first.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Storyboard.hpp"
#include "screens/ScreenScenes.hpp"
#include "screens/common/SuccessViewController.hpp"
#include "screens/settings/AboutKastrelViewController.hpp"
#include "screens/settings/PopOverViewController.hpp"
#include "screens/settings/SoftWareUpdateViewController.hpp"
#include "support/AppTest.hpp"

namespace {

using namespace platform::ui;

// The scenes come from the screens' own registration, whichever test runs
// first.
class PopUpsTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    registerScreenScenes();
  }
};

TEST_F(PopUpsTest, FactoriesGiveNothingForASceneOfAnotherClass) {
  // Registering the same scene identifier again replaces its factory. A plain ViewController makes
  // instantiate return nothing, and after the proper class is registered it returns a screen.
  Storyboard::registerScene("Main", SuccessViewController::kSceneIdentifier,
                            [] { return std::make_shared<ViewController>(); });
  EXPECT_FALSE(SuccessViewController::instantiate());
  Storyboard::registerScene("Main", SuccessViewController::kSceneIdentifier,
                            [] { return std::make_shared<SuccessViewController>(); });
  EXPECT_TRUE(SuccessViewController::instantiate());
  EXPECT_TRUE(AboutKastrelViewController::instantiate());
}

// Both delegate calls are recorded, so a test can show that OK made a rename and no create.
struct RecordingNames : NameCreateDelegate {
  std::vector<std::string> created;
  std::vector<std::pair<int, std::string>> renamed;
  void didCreateName(const std::string& name) override { created.push_back(name); }
  void renameItem(int index, const std::string& name) override { renamed.emplace_back(index, name); }
};

// Title, index and delegate are set before loadViewIfNeeded, so the view's setup already sees
// them; the text field's placeholder is taken from the title.
std::shared_ptr<PopOverViewController> popOverWith(const std::shared_ptr<RecordingNames>& names,
                                                   std::optional<int> index, const char* title) {
  auto popOver = PopOverViewController::instantiate();
  popOver->titleLabelText = title;
  popOver->index = index;
  popOver->nameCreateDelegate = names;
  popOver->loadViewIfNeeded();
  return popOver;
}

// With an index, OK calls renameItem with that index and the text, even under the "Create" title,
// and dismisses the pop-over. A 19-character name passes and a 20-character name is dropped.
// Without an index, neither a rename nor a create happens.
TEST_F(PopUpsTest, PopOverAlwaysRenamesAndDropsLongNames) {
  auto names = std::make_shared<RecordingNames>();
  auto presenter = std::make_shared<ViewController>();

  auto popOver = popOverWith(names, 2, "Create");
  EXPECT_EQ(popOver->groupNameTextField.lock()->placeholder, "Create");
  presenter->present(popOver, false);
  popOver->groupNameTextField.lock()->setText("Kitchen");
  popOver->okButtonAction();
  EXPECT_FALSE(presenter->presentedViewController());
  ASSERT_EQ(names->renamed.size(), 1u);
  EXPECT_EQ(names->renamed[0], std::make_pair(2, std::string("Kitchen")));

  for (const auto& [text, passes] : {std::pair{std::string(19, 'a'), true}, {std::string(20, 'a'), false}}) {
    auto another = popOverWith(names, 1, "Rename");
    another->groupNameTextField.lock()->setText(text);
    another->okButtonAction();
    // For 20 characters the last rename is still the 19-character one, so the comparison is false,
    // as expected.
    EXPECT_EQ(names->renamed.back().second == text, passes) << text.size();
  }

  auto withoutIndex = popOverWith(names, std::nullopt, "Rename");
  withoutIndex->groupNameTextField.lock()->setText("Hall");
  const size_t before = names->renamed.size();
  withoutIndex->okButtonAction();
  EXPECT_EQ(names->renamed.size(), before);
  EXPECT_TRUE(names->created.empty());
}

TEST_F(PopUpsTest, SoftwareUpdatePageTitlesItselfAndGoesBack) {
  auto settings = std::make_shared<ViewController>();
  auto navigation = std::make_shared<NavigationController>(settings);
  auto update = SoftWareUpdateViewController::instantiate();
  ASSERT_TRUE(update);
  navigation->pushViewController(update, false);
  update->loadViewIfNeeded();
  EXPECT_EQ(update->navigationTitleLabel.lock()->text(), "Software Update");
  EXPECT_TRUE(navigation->isNavigationBarHidden());
  update->didTapOnback();
  EXPECT_EQ(navigation->topViewController(), settings);
}

}  // namespace
