// The text renderer: a fixed screen against its golden file, and which layer
// gets handles when alerts, toasts, full-screen screens and the progress
// overlay lie on top.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/ui/AlertController.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/FloatingLabelTextField.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ProgressHUD.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/SegmentedControl.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Switch.hpp"
#include "platform/ui/TabBarController.hpp"
#include "platform/ui/TableView.hpp"
#include "platform/ui/Window.hpp"
#include "support/AppTest.hpp"

using namespace platform::ui;

namespace {

// Two sections, of two rows and one row. The name index is section*2+row; for example, section 1
// row 0 gives 1*2+0 = 2, "Sign out". Only section 0 has a header and disclosure indicators, and
// only section 1 has a swipe action.
class Rows : public TableViewDataSource, public TableViewDelegate {
 public:
  int numberOfSections(TableView&) override { return 2; }
  int numberOfRowsInSection(TableView&, int s) override { return s == 0 ? 2 : 1; }
  std::shared_ptr<TableViewCell> cellForRowAt(TableView&, const IndexPath& ip) override {
    auto cell = std::make_shared<TableViewCell>(CellStyle::Value1);
    static const char* const names[] = {"Profile", "Help", "Sign out"};
    cell->textLabel()->setText(names[ip.section * 2 + ip.row]);
    if (ip.section == 0) cell->accessoryType = CellAccessoryType::DisclosureIndicator;
    // Row 1 exists only in section 0, so only "Help" gets the detail text.
    if (ip.row == 1) cell->detailTextLabel()->setText("4 topics");
    return cell;
  }
  std::optional<std::string> titleForHeaderInSection(TableView&, int s) override {
    return s == 0 ? std::optional<std::string>("Account") : std::nullopt;
  }
  std::shared_ptr<SwipeActionsConfiguration> trailingSwipeActionsConfigurationForRowAt(TableView&,
                                                                                     const IndexPath& ip) override {
    if (ip.section != 1) return nullptr;
    auto c = std::make_shared<SwipeActionsConfiguration>();
    c->actions.push_back(std::make_shared<ContextualAction>(ContextualAction::Style::Destructive, "Forget", nullptr));
    return c;
  }
};

// Builds one of each control kind so the golden file covers them: hidden label, floating field
// with error, secure field, faded disabled button, switch, slider, segmented control and table.
class SettingsScreen : public ViewController {
 public:
  std::shared_ptr<Rows> rows = std::make_shared<Rows>();
  std::shared_ptr<Button> save;
  std::shared_ptr<TableView> table;
  void loadView() override {
    ViewController::loadView();
    auto v = view();
    auto name = std::make_shared<Label>("Welcome home");
    auto hidden = std::make_shared<Label>("never shown");
    hidden->setHidden(true);
    auto field = std::make_shared<FloatingLabelTextField>();
    field->placeholder = "Mobile number";
    field->setText("98765");
    field->errorMessage = "Enter valid mobile number";
    auto password = std::make_shared<TextField>();
    password->placeholder = "Password";
    password->setSecureTextEntry(true);
    password->setText("abc12345");
    save = std::make_shared<Button>();
    save->setTitle("Save");
    save->setAlpha(0.5);
    // The golden test expects this button to get no handle, yet to be found as disabled.
    save->isUserInteractionEnabled = false;
    auto remember = std::make_shared<Switch>();
    remember->setOn(true);
    auto level = std::make_shared<Slider>();
    level->minimumValue = 2;
    level->maximumValue = 100;
    level->setValue(40);
    auto period = std::make_shared<SegmentedControl>(std::vector<std::string>{"D", "W"});
    period->setSelectedSegmentIndex(1);
    table = std::make_shared<TableView>();
    table->setDataSource(rows);
    table->setDelegate(rows);
    for (auto w : std::vector<std::shared_ptr<View>>{name, hidden, field, password, save, remember, level, period, table}) {
      v->addSubview(w);
    }
    setTitle("Settings");
    navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>("Edit", BarButtonItem::Style::Plain, nullptr));
  }
};

// A missing file yields an empty string, so the golden comparison fails rather than throwing.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A tab bar whose first tab is a navigation stack of Home and Settings, with a second Care tab
// carrying a badge.
class RendererTest : public razad_test::AppTest {
 protected:
  std::shared_ptr<Window> window = std::make_shared<Window>();
  std::shared_ptr<SettingsScreen> settings = std::make_shared<SettingsScreen>();
  std::shared_ptr<TabBarController> tabs = std::make_shared<TabBarController>();
  void SetUp() override {
    AppTest::SetUp();
    auto home = std::make_shared<ViewController>();
    home->setTitle("Home");
    auto nav = std::make_shared<NavigationController>(home);
    // Pushed without animation so Settings is on top as soon as setup ends.
    nav->pushViewController(settings, false);
    auto care = std::make_shared<ViewController>();
    care->setTitle("Care");
    care->tabBarItem().badgeValue = "2";
    tabs->setViewControllers({nav, care});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
  }
};

TEST_F(RendererTest, AFixedScreenMatchesItsGoldenFile) {
  auto toast = std::make_shared<Label>("Device is offline");
  window->addSubview(toast);
  const std::string golden = std::string(RAZAD_VECTORS_DIR) + "/ui/settings_screen.txt";
  const Rendering r = Renderer::render();
  // With RAZAD_UPDATE_GOLDEN set, the file is rewritten before the comparison, so an updating run
  // passes by construction.
  if (std::getenv("RAZAD_UPDATE_GOLDEN")) {
    std::ofstream(golden) << r.text;
  }
  EXPECT_EQ(r.text, readFile(golden));
  ASSERT_NE(r.find("b1"), nullptr);
  EXPECT_EQ(r.find("b1")->label, "< Home");
  // Lookup works by label or by handle; the third row's label and its handle r3 find the same
  // element.
  EXPECT_EQ(r.find("Sign out"), r.find("r3"));
  EXPECT_EQ(r.find("care")->kind, RenderedElement::Kind::Tab);
  EXPECT_EQ(r.find("Save"), nullptr) << "a disabled button has no handle";
  // Disabled lookup matches the label without regard to case, as "save" finds "Save".
  ASSERT_NE(r.findDisabled("save"), nullptr) << "but is known as disabled, by label in any case";
  EXPECT_EQ(*r.findDisabled("save"), "Save");
  EXPECT_EQ(r.findDisabled("Sign out"), nullptr);

  // Tapping the back handle pops Settings, so its title is gone from the next rendering.
  EXPECT_TRUE(r.find("b1")->tap());  // back
  EXPECT_EQ(Renderer::render().text.find("Settings"), std::string::npos);
}

// Under an alert the screen is still drawn, but only the alert's action gets a handle, and even
// disabled lookups cannot reach beneath.
TEST_F(RendererTest, OnlyTheTopLayerGetsHandles) {
  auto alert = std::make_shared<AlertController>("Alert!", "Please relogin", AlertController::Style::Alert);
  alert->addAction(std::make_shared<AlertAction>("OK", AlertAction::Style::Default));
  settings->present(alert, false);
  Rendering r = Renderer::render();
  EXPECT_NE(r.text.find("[Edit]"), std::string::npos) << "drawn beneath, without a handle";
  EXPECT_NE(r.text.find("+-- Alert! --\n| Please relogin\n| [b1 OK]\n+--\n"), std::string::npos) << r.text;
  ASSERT_EQ(r.elements.size(), 1u);
  EXPECT_EQ(r.findDisabled("Save"), nullptr) << "beneath the alert, out of reach";
  EXPECT_TRUE(r.find("OK")->tap());
  EXPECT_EQ(settings->presentedViewController(), nullptr);

  auto cover = std::make_shared<ViewController>();
  // A full-screen presentation leaves only its own view in the text.
  cover->modalPresentationStyle = ModalPresentationStyle::FullScreen;
  cover->view()->addSubview(std::make_shared<Label>("Covering"));
  settings->present(cover, false);
  r = Renderer::render();
  EXPECT_EQ(r.text, "Covering\n") << "a full-screen screen hides what is beneath";
  cover->dismiss(false);

  // With the Custom mask the overlay blocks the whole rendering: no elements, and the flag is set.
  ProgressHUD::setDefaultMaskType(ProgressHUDMaskType::Custom);
  ProgressHUD::show("Loading...");
  drain();
  r = Renderer::render();
  EXPECT_TRUE(r.blockedByOverlay);
  EXPECT_TRUE(r.elements.empty());
  EXPECT_NE(r.text.find("(( Loading... ))\n"), std::string::npos);
}

}  // namespace

namespace {

// The first tab's controller cast to a navigation stack; null when it is not one.
std::shared_ptr<NavigationController> firstStack(TabBarController& tabs) {
  return std::dynamic_pointer_cast<NavigationController>(tabs.viewControllers()[0]);
}

// The edge swipe is offered whenever a screen lies beneath, even with the bar hidden. It is
// withdrawn when the top screen hides its back button, and under an alert; with the pop gesture
// disabled, swipeFromEdge refuses.
TEST_F(RendererTest, TheEdgeSwipeGoesBackAlsoWhereTheBarIsHidden) {
  auto nav = firstStack(*tabs);
  nav->setNavigationBarHidden(true);
  Rendering r = Renderer::render();
  EXPECT_EQ(r.find("< Home"), nullptr) << r.text;
  ASSERT_TRUE(r.edgeSwipe) << "a phone offers the swipe on every stack with a screen beneath";
  EXPECT_TRUE(r.edgeSwipe());
  EXPECT_EQ(nav->topViewController()->title(), "Home");
  EXPECT_FALSE(Renderer::render().edgeSwipe) << "nothing beneath the root";

  // Not where the screen keeps the person, nor under what is laid over it.
  auto kept = std::make_shared<ViewController>();
  kept->navigationItem().hidesBackButton = true;
  nav->pushViewController(kept, false);
  EXPECT_FALSE(Renderer::render().edgeSwipe);
  nav->pushViewController(std::make_shared<ViewController>(), false);
  EXPECT_TRUE(Renderer::render().edgeSwipe);
  auto alert = std::make_shared<AlertController>("Alert!", "Please relogin", AlertController::Style::Alert);
  alert->addAction(std::make_shared<AlertAction>("OK", AlertAction::Style::Default));
  nav->topViewController()->present(alert, false);
  EXPECT_FALSE(Renderer::render().edgeSwipe);
  nav->interactivePopGestureEnabled = false;
  EXPECT_FALSE(nav->swipeFromEdge());
}

// An untitled control shows its accessibility label; a plain view with a tap recognizer gets a
// handle too, and a bare button is drawn as "button".
TEST_F(RendererTest, AControlWithoutATitleShowsItsAccessibilityLabel) {
  auto screen = std::make_shared<ViewController>();
  int added = 0, opened = 0;
  auto add = std::make_shared<Button>();
  add->accessibilityLabel = "Add device";
  add->setImage(Image::named("ic_add"));
  add->addTarget(this, [&](Control&) { ++added; }, TouchUpInside);
  auto card = std::make_shared<View>();
  card->accessibilityLabel = "Gateway card";
  card->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++opened; }));
  auto bare = std::make_shared<Button>();
  for (auto v : std::vector<std::shared_ptr<View>>{add, card, bare}) screen->view()->addSubview(v);
  firstStack(*tabs)->pushViewController(screen, false);

  Rendering r = Renderer::render();
  // Numbering starts at b2 because b1 belongs to an element drawn before this screen's controls.
  EXPECT_NE(r.text.find("[b2 Add device]\n[b3 Gateway card]\n[b4 button]\n"), std::string::npos) << r.text;
  ASSERT_TRUE(r.find("Add device") && r.find("Gateway card"));
  EXPECT_TRUE(r.find("Add device")->tap());
  EXPECT_TRUE(r.find("Gateway card")->tap());
  EXPECT_EQ(added, 1);
  EXPECT_EQ(opened, 1);
}

}  // namespace
