// The screens' shared additions: styles, the shake, the status-bar strip, the
// connection alerts, text capitalising, the notch test, navigation and
// constraint helpers, the check box and the image picker.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/AlertController.hpp"
#include "platform/ui/Animation.hpp"
#include "platform/ui/ImagePickerController.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/TabBarController.hpp"
#include "utilities/AppWindowFixture.hpp"
#include "utilities/CheckBox.hpp"
#include "utilities/ColorHelpers.hpp"
#include "utilities/DeviceNotch.hpp"
#include "utilities/ImagePicker.hpp"
#include "utilities/LayoutHelpers.hpp"
#include "utilities/StringExtensions.hpp"
#include "utilities/ViewControllerExtensions.hpp"
#include "utilities/ViewStyles.hpp"

namespace {

using namespace platform::ui;

// Uses the fixture's window and its root screen root_, which presents the alerts and sheets tested
// below.
class UIExtensionsTest : public razad_test::AppWindowFixture {};

TEST_F(UIExtensionsTest, ButtonCardAndTileStyles) {
  Button button;
  // The offset is captured first to show that applyShadowStyle sets shadow colour, opacity and
  // radius but leaves the offset as it was.
  const Size offset = button.layer().shadowOffset;
  applyShadowStyle(button);
  EXPECT_EQ(button.layer().shadowColor, Color::rgb255(78, 97, 128));
  EXPECT_EQ(button.layer().shadowOpacity, 0.4);
  EXPECT_EQ(button.layer().shadowRadius, 6);
  EXPECT_EQ(button.layer().shadowOffset, offset);
  EXPECT_EQ(button.titleLabel()->font, Font::systemFont(18, FontWeight::Medium));

  View card;
  card.setClipsToBounds(true);
  // Card and tile styles both turn clipping off even when it was on, alongside rounded corners and
  // a white background. The two differ in radius, shadow colour, opacity and offset.
  applyCardShadow(card);
  EXPECT_FALSE(card.clipsToBounds());
  EXPECT_EQ(card.layer().cornerRadius, 6);
  EXPECT_EQ(card.backgroundColor, Color::whiteColor());
  EXPECT_EQ(card.layer().shadowColor, Color::rgb255(78, 97, 128));
  EXPECT_EQ(card.layer().shadowOpacity, 0.2);
  EXPECT_EQ(card.layer().shadowRadius, 6);

  View tile;
  tile.setClipsToBounds(true);
  applyTileStyle(tile);
  EXPECT_FALSE(tile.clipsToBounds());
  EXPECT_EQ(tile.layer().cornerRadius, 8);
  EXPECT_EQ(tile.backgroundColor, Color::whiteColor());
  EXPECT_EQ(tile.layer().shadowColor, Color::black());
  EXPECT_EQ(tile.layer().shadowOpacity, 0.2);
  EXPECT_EQ(tile.layer().shadowRadius, 5);
  EXPECT_EQ(tile.layer().shadowOffset, (Size{1, 1}));
}

TEST_F(UIExtensionsTest, ShakeIsOneKeyedGroupThatASecondShakeReplaces) {
  View field;
  // shake adds one animation group under the key "shakeIt": 1.6 s long, holding a single linear
  // keyframe animation along x with nine offsets that shrink to 0.
  shake(field);
  auto first = std::dynamic_pointer_cast<AnimationGroup>(field.layer().animation("shakeIt"));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->duration, 1.6);
  ASSERT_EQ(first->animations.size(), 1u);
  auto keyframes = std::dynamic_pointer_cast<KeyframeAnimation>(first->animations[0]);
  ASSERT_TRUE(keyframes);
  EXPECT_EQ(keyframes->keyPath, "transform.translation.x");
  EXPECT_EQ(keyframes->timingFunction, TimingFunction::Linear);
  EXPECT_EQ(keyframes->duration, 0);  // none of its own
  std::vector<double> values;
  for (const auto& v : keyframes->values) values.push_back(std::get<double>(v));
  EXPECT_EQ(values, (std::vector<double>{-10, 10, -10, 10, -6, 6, -4, 4, 0}));

  runFor(0.5);
  // Half a second into the first shake, a second call replaces the group under the same key rather
  // than adding another.
  shake(field);
  EXPECT_EQ(field.layer().animationKeys(), std::vector<std::string>{"shakeIt"});
  EXPECT_NE(field.layer().animation("shakeIt"), first);
}

TEST_F(UIExtensionsTest, StatusBarStripFromSystem13On) {
  platform::ui::Device::current().systemVersion = "13.0";
  auto tabs = std::make_shared<TabBarController>();
  auto screen = std::make_shared<ViewController>();
  tabs->setViewControllers({screen});
  // From system version 13, setStatusBarColor adds a coloured strip as the root view's last
  // subview and gives the tab bar a shadow.
  setStatusBarColor(*screen);

  auto root = screen->view();
  auto strip = root->subviews().back();
  EXPECT_EQ(strip->backgroundColor, Color::rgb255(52, 61, 108));
  EXPECT_FALSE(strip->translatesAutoresizingMaskIntoConstraints);
  // Width, top and centre-x tie the strip to the root view and sit on the root. The height equals
  // the status bar height and sits on the strip itself, so four matches are expected.
  int matched = 0;
  for (const auto& c : root->constraints()) {
    if (c->firstItem() != strip) continue;
    if (c->firstAttribute == LayoutAttribute::Width && c->secondItem() == root && c->multiplier == 1) ++matched;
    if (c->firstAttribute == LayoutAttribute::Top && c->secondItem() == root) ++matched;
    if (c->firstAttribute == LayoutAttribute::CenterX && c->secondItem() == root) ++matched;
  }
  for (const auto& c : strip->constraints())
    if (c->firstAttribute == LayoutAttribute::Height && c->constant == Screen::main().statusBarHeight) ++matched;
  EXPECT_EQ(matched, 4);

  const Layer& bar = tabs->tabBar().layer();
  EXPECT_EQ(bar.shadowOffset, (Size{0, 0}));
  EXPECT_EQ(bar.shadowRadius, 2);
  EXPECT_EQ(bar.shadowColor, Color::black());
  EXPECT_EQ(bar.shadowOpacity, 0.3);
  EXPECT_FALSE(bar.masksToBounds);

  auto signIn = std::make_shared<ViewController>();
  // setWhiteStatusBar adds a strip as the last subview, coloured white.
  setWhiteStatusBar(*signIn);
  EXPECT_EQ(signIn->view()->subviews().back()->backgroundColor, Color::whiteColor());
}

TEST_F(UIExtensionsTest, NoStripBeforeSystem13) {
  platform::ui::Device::current().systemVersion = "12.4";
  auto screen = std::make_shared<ViewController>();
  const size_t before = screen->view()->subviews().size();
  setStatusBarColor(*screen);
  setWhiteStatusBar(*screen);
  // Below version 13 neither call adds any subview.
  EXPECT_EQ(screen->view()->subviews().size(), before);
}

TEST_F(UIExtensionsTest, ConnectionAlerts) {
  // Every alert shares the title, a single default OK button and a styled grey message; only the
  // message and whether OK has a handler vary.
  struct Case {
    std::function<void(ViewController&)> show;
    std::string message;
    bool handler;
  };
  bool handled = false;
  const Case cases[] = {
      {showConnectionUnsuccessfulAlert, "Please make sure your Internet is ON", false},
      {showInternetOffAlert, "Please make sure your Internet is ON", true},
      {showBluetoothOffAlert, "Please Turn ON Bluetooth and make sure you are in range", true},
      {[&](ViewController& c) { showConnectionAlert(c, "Gateway unreachable", [&](AlertAction&) { handled = true; }); },
       "Gateway unreachable", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    c.show(*root_);
    auto alert = std::dynamic_pointer_cast<AlertController>(root_->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_FALSE(root_->lastPresentationAnimated());
    EXPECT_EQ(alert->preferredStyle(), AlertController::Style::Alert);
    EXPECT_EQ(alert->title(), "Connection Unsuccessful");
    EXPECT_EQ(alert->message, c.message);
    ASSERT_TRUE(alert->attributedMessage);  // styled
    EXPECT_EQ(alert->attributedMessage->attributesAt(0).foregroundColor, colorFromHex("#4a4a4a"));
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0]->title, "OK");
    EXPECT_EQ(alert->actions()[0]->style, AlertAction::Style::Default);
    EXPECT_EQ(static_cast<bool>(alert->actions()[0]->handler), c.handler);
    ASSERT_TRUE(alert->tapAction("OK"));
    // Tapping OK dismisses the alert; a second of run time lets the dismissal finish before the
    // next case presents.
    runFor(1);
    EXPECT_FALSE(root_->presentedViewController());
  }
  // Only the handler given to showConnectionAlert sets this, so it shows that tapping OK ran that
  // handler.
  EXPECT_TRUE(handled);
}

TEST_F(UIExtensionsTest, CapitalizedWords) {
  // Worked cases: each word's first letter is uppercased and the rest kept as is (iPhone gives
  // IPhone). Runs of spaces stay, a tab becomes a space, and a word after a newline is not
  // capitalised.
  const std::pair<const char*, const char*> cases[] = {
      {"living room", "Living Room"},
      {"living  room", "Living  Room"},
      {"tv", "Tv"},
      {"iPhone case", "IPhone Case"},
      {"", ""},
      {" hall", " Hall"},
      {"a\tb", "A B"},
      {"line\nbreak", "Line\nbreak"},
      {"\xC3\xA9tage haut", "\xC3\x89tage Haut"},  // "étage haut"
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(capitalizedWords(text), expected);
  }
}

// Each listed native height counts as a notch on a phone and 1334 does not; on the pad idiom even
// a listed height gives false.
TEST_F(UIExtensionsTest, NotchByNativeHeightOnPhonesOnly) {
  platform::ui::Device& device = platform::ui::Device::current();
  Screen& screen = Screen::main();
  for (double height : {1624.0, 1792.0, 2208.0, 2436.0, 2688.0}) {
    screen.nativeHeight = height;
    EXPECT_TRUE(hasNotch()) << height;
  }
  screen.nativeHeight = 1334;
  EXPECT_FALSE(hasNotch());
  screen.nativeHeight = 2208;
  device.userInterfaceIdiom = UserInterfaceIdiom::Pad;
  EXPECT_FALSE(hasNotch());
}

class ListScreen : public ViewController {};
// FilteredListScreen derives from ListScreen, so a pop to ListScreen can stop at either one.
class FilteredListScreen : public ListScreen {};
class DetailScreen : public ViewController {};

TEST_F(UIExtensionsTest, PopToTheUpperScreenOfAClass) {
  auto bottom = std::make_shared<ListScreen>();
  auto upperList = std::make_shared<FilteredListScreen>();
  auto detail = std::make_shared<DetailScreen>();
  auto top = std::make_shared<ViewController>();
  NavigationController navigation;
  // The stack from bottom to top holds a ListScreen, a FilteredListScreen, a DetailScreen and a
  // plain screen.
  navigation.setViewControllers({bottom, upperList, detail, top}, false);

  // The pop stops at the topmost screen of the class, subclasses included, and passes the animated
  // flag on to the transition.
  popToViewController<DetailScreen>(navigation, true);
  EXPECT_EQ(navigation.topViewController(), detail);
  EXPECT_TRUE(navigation.lastTransitionAnimated());
  popToViewController<ListScreen>(navigation, false);  // the subclass on top counts
  EXPECT_EQ(navigation.topViewController(), upperList);
  EXPECT_FALSE(navigation.lastTransitionAnimated());

  class Absent : public ViewController {};
  // With no screen of the class in the stack, nothing is popped and the two remaining screens
  // stay.
  popToViewController<Absent>(navigation, true);
  EXPECT_EQ(navigation.viewControllers().size(), 2u);
}

TEST_F(UIExtensionsTest, PinnedSubviewToEdgesOrMargins) {
  for (bool margins : {false, true}) {
    auto container = std::make_shared<View>();
    auto child = std::make_shared<View>();
    // With pinning on, four constraints are added to the container in the order top, bottom,
    // leading, trailing. Each ties the child's edge to the container's edge or, with margins set,
    // to the matching margin.
    addPinnedSubview(*container, child, true, margins);
    EXPECT_EQ(container->subviews().back(), child);
    ASSERT_EQ(container->constraints().size(), 4u);
    const LayoutAttribute own[] = {LayoutAttribute::Top, LayoutAttribute::Bottom, LayoutAttribute::Leading,
                                   LayoutAttribute::Trailing};
    const LayoutAttribute other[] = {
        margins ? LayoutAttribute::TopMargin : LayoutAttribute::Top,
        margins ? LayoutAttribute::BottomMargin : LayoutAttribute::Bottom,
        margins ? LayoutAttribute::LeadingMargin : LayoutAttribute::Leading,
        margins ? LayoutAttribute::TrailingMargin : LayoutAttribute::Trailing};
    for (size_t i = 0; i < 4; ++i) {
      const auto& c = container->constraints()[i];
      EXPECT_EQ(c->firstItem(), child);
      EXPECT_EQ(c->firstAttribute, own[i]);
      EXPECT_EQ(c->secondItem(), container);
      EXPECT_EQ(c->secondAttribute, other[i]);
      EXPECT_EQ(c->relation, LayoutRelation::Equal);
      EXPECT_EQ(c->multiplier, 1);
      EXPECT_EQ(c->constant, 0);
    }
  }
  View unpinned;
  // With pinning off the child is only added and no constraints are created.
  addPinnedSubview(unpinned, std::make_shared<View>(), false, false);
  EXPECT_EQ(unpinned.subviews().size(), 1u);
  EXPECT_TRUE(unpinned.constraints().empty());
}

TEST_F(UIExtensionsTest, CheckBoxFromALayoutFlipsOnItsOwnTaps) {
  // fromLayout needs both images in the catalog; "Checked" shows while checked and "agreeTerms"
  // while unchecked.
  ImageCatalog::shared().add("Checked");
  ImageCatalog::shared().add("agreeTerms");
  auto box = CheckBox::fromLayout(Rect(0, 0, 24, 24));
  ASSERT_TRUE(box);
  window().addSubview(box);
  EXPECT_FALSE(box->isChecked);
  EXPECT_EQ(box->image(StateNormal), box->uncheckedImage);
  // Each tap on the box itself flips isChecked and swaps the normal-state image to match.
  ASSERT_TRUE(box->tap());
  EXPECT_TRUE(box->isChecked);
  EXPECT_EQ(box->image(StateNormal)->name(), "Checked");
  box->tap();
  EXPECT_FALSE(box->isChecked);
  EXPECT_EQ(box->image(StateNormal)->name(), "agreeTerms");

  Button stranger;
  box->buttonClicked(stranger);  // another sender changes nothing
  EXPECT_FALSE(box->isChecked);

  auto fromCode = CheckBox::make(Rect(0, 0, 24, 24));  // no image, no reaction
  ASSERT_TRUE(fromCode);
  window().addSubview(fromCode);
  EXPECT_EQ(fromCode->image(StateNormal), nullptr);
  fromCode->tap();
  EXPECT_FALSE(fromCode->isChecked);
}

// Without one of the images both factories return null, the code-built one included.
TEST_F(UIExtensionsTest, NoCheckBoxWithoutItsImages) {
  ImageCatalog::shared().add("Checked");
  ImageCatalog::shared().remove("agreeTerms");
  EXPECT_EQ(CheckBox::fromLayout(), nullptr);
  EXPECT_EQ(CheckBox::make({}), nullptr);
}

// Records every delegate call in order, null images included, so a test can see what each pick
// delivered.
class PictureListener : public ImagePickerDelegate {
 public:
  void didSelect(ImagePtr image) override { picked.push_back(image); }
  std::vector<ImagePtr> picked;
};

class ImagePickerTest : public razad_test::AppWindowFixture {
 protected:
  // Each test gets a picker that presents from root_ and reports to one listener.
  void SetUp() override {
    AppWindowFixture::SetUp();
    listener_ = std::make_shared<PictureListener>();
    picker_ = ImagePicker::make(root_, listener_);
  }
  void TearDown() override {
    picker_.reset();
    AppWindowFixture::TearDown();
  }
  std::shared_ptr<AlertController> sheet() {
    return std::dynamic_pointer_cast<AlertController>(root_->presentedViewController());
  }
  // Lists the sheet's action titles, with "?" for an action that has no title.
  std::vector<std::string> titles() {
    std::vector<std::string> out;
    for (const auto& a : sheet()->actions()) out.push_back(a->title.value_or("?"));
    return out;
  }
  // Chooses a source on the sheet and lets the transition finish.
  void choose(const std::string& title) {
    ASSERT_TRUE(sheet()->tapAction(title));
    runFor(1);
  }

  std::shared_ptr<PictureListener> listener_;
  std::shared_ptr<ImagePicker> picker_;
};

TEST_F(ImagePickerTest, ThePickerIsSetUpOnceForEditedImages) {
  // The picker controller is built with editing allowed, images as the only media type, and the
  // ImagePicker itself as its delegate.
  EXPECT_TRUE(picker_->pickerController->allowsEditing);
  EXPECT_EQ(picker_->pickerController->mediaTypes, std::vector<std::string>{"public.image"});
  EXPECT_EQ(picker_->pickerController->delegate().get(), picker_.get());
}

TEST_F(ImagePickerTest, TheSheetOffersTheAvailableSources) {
  auto anchor = std::make_shared<View>(Rect(10, 20, 30, 40));
  // On a phone the sheet offers camera, library and cancel, is presented animated, and has no
  // popover anchor.
  picker_->present(anchor);
  ASSERT_TRUE(sheet());
  EXPECT_EQ(sheet()->preferredStyle(), AlertController::Style::ActionSheet);
  EXPECT_EQ(sheet()->title(), std::nullopt);
  EXPECT_EQ(sheet()->message, std::nullopt);
  EXPECT_EQ(titles(), (std::vector<std::string>{"Take photo", "Photo library", "Cancel"}));
  EXPECT_EQ(sheet()->actions()[2]->style, AlertAction::Style::Cancel);
  EXPECT_TRUE(root_->lastPresentationAnimated());
  EXPECT_EQ(sheet()->popoverPresentationController().sourceView.lock(), nullptr);  // a phone: no popover
  choose("Cancel");

  // With the camera unavailable its action is dropped. On a pad the popover is anchored to the
  // given view and its bounds, with arrow mask 1 | 2.
  ImagePickerController::setSourceTypeAvailable(ImagePickerSourceType::Camera, false);
  platform::ui::Device::current().userInterfaceIdiom = UserInterfaceIdiom::Pad;
  picker_->present(anchor);
  EXPECT_EQ(titles(), (std::vector<std::string>{"Photo library", "Cancel"}));
  const auto& popover = sheet()->popoverPresentationController();
  EXPECT_EQ(popover.sourceView.lock(), anchor);
  EXPECT_EQ(popover.sourceRect, anchor->bounds());
  EXPECT_EQ(popover.permittedArrowDirections, 1u | 2u);
}

TEST_F(ImagePickerTest, OnlyAnEditedPictureReachesTheDelegate) {
  const auto original = Image::make({100, 100}, "original");
  const auto edited = Image::make({50, 50}, "edited");

  picker_->present(nullptr);
  // Choosing a source presents the picker controller with that source type.
  choose("Photo library");
  EXPECT_EQ(root_->presentedViewController(), picker_->pickerController);
  EXPECT_EQ(picker_->pickerController->sourceType, ImagePickerSourceType::PhotoLibrary);
  // The delegate receives the edited image, not the original.
  picker_->pickerController->pick(original, edited);
  EXPECT_EQ(root_->presentedViewController(), nullptr);  // dismissed first
  runFor(1);

  picker_->present(nullptr);
  choose("Take photo");
  EXPECT_EQ(picker_->pickerController->sourceType, ImagePickerSourceType::Camera);
  picker_->pickerController->pick(original, nullptr);  // no editing information
  runFor(1);

  picker_->present(nullptr);
  choose("Photo library");
  // Cancelling still calls the delegate, with a null image.
  picker_->pickerController->cancel();
  runFor(1);

  // One entry per attempt: the edited image, then null for the pick without an edit and null for
  // the cancel.
  EXPECT_EQ(listener_->picked, (std::vector<ImagePtr>{edited, nullptr, nullptr}));
}

TEST_F(ImagePickerTest, NothingShowsOnceThePresenterIsGone) {
  auto screen = std::make_shared<ViewController>();
  auto picker = ImagePicker::make(screen, listener_);
  // Once the presenting screen is destroyed, neither the source sheet nor the picker itself
  // appears anywhere.
  screen.reset();
  picker->present(nullptr);
  picker->showPicker(ImagePickerSourceType::Camera);
  EXPECT_EQ(root_->presentedViewController(), nullptr);
}

}  // namespace
