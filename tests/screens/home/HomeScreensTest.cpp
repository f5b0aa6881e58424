// The home screens: room tiles, the place screen's pages and room menu, the
// floor page's header and grid, the installer-flow decisions and the message
// strips.
#include <gtest/gtest.h>

#include "app/model/AppNotifications.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/common/ZonePlaceHolderCVCell.hpp"
#include "screens/home/BannerView.hpp"
#include "screens/home/HomeFixture.hpp"
#include "screens/home/PlaceViewController.hpp"
#include "screens/places/DeviceTypeViewController.hpp"
#include "screens/places/InstallerFlow.hpp"
#include "screens/places/PlaceViewCell.hpp"
#include "screens/places/RenameViewController.hpp"
#include "startup/ScenePlaceholder.hpp"
#include "utilities/ColorHelpers.hpp"

using namespace platform::ui;

namespace home_test {
namespace {

// Shows the place screen on the demo place and its floor pages. The images are registered so tiles
// and placeholders can resolve their image names.
class HomeScreensTest : public HomeFixture {
 protected:
  void SetUp() override {
    HomeFixture::SetUp();
    for (const char* name : {"halvern_placeholder", "livingroom_on", "livingroom_off", "light_on", "more_active", "more_inactive"})
      ImageCatalog::shared().add(name);
  }
  // Returns "" for a missing image, so an absent image compares as a plain string mismatch.
  static std::string imageName(const ImagePtr& image) { return image ? image->name() : ""; }

  // The drain lets the cache read made on appearance reach the pages before the test inspects
  // them.
  std::shared_ptr<PlaceViewController> showPlaces() {
    auto screen = PlaceViewController::instantiate();
    show(screen);
    drain();
    return screen;
  }
  // `at()` throws on an index past the last page. The cast yields null for a page that is not a
  // floor page.
  std::shared_ptr<FloorViewController> page(PlaceViewController& screen, size_t index) {
    return std::dynamic_pointer_cast<FloorViewController>(screen.pages().at(index));
  }
};

TEST_F(HomeScreensTest, RoomTileTexts) {
  PlaceViewCell tile;
  // The arguments are image base, room name, loads on and loads in all. The room name gets each
  // word's first letter raised and the rest kept as given, so "living ROOM" shows "Living ROOM".
  tile.configure("livingroom", "living ROOM", 2, 5);
  EXPECT_EQ(tile.statusLabel->text(), "2 Active / 5 Devices");
  EXPECT_EQ(tile.textLabel->text(), "Living ROOM");
  EXPECT_EQ(tile.statusWidthConstraint->constant, 7.0);
  EXPECT_EQ(*tile.statusView.lock()->backgroundColor, colorFromHex("#00D04B"));
  EXPECT_FALSE(tile.statusView.lock()->isHidden());
  EXPECT_EQ(imageName(tile.imageView->image), "livingroom_on");
  EXPECT_EQ(imageName(tile.menuButton->currentImage()), "more_active");

  // With no load on, the green dot collapses to width 0 and the label's leading constant becomes
  // 8.5. The image and menu switch to their "_off" and inactive names.
  tile.configure("livingroom", "living room", 0, 5);
  EXPECT_EQ(tile.statusLabel->text(), "0 Active / 5 Devices");
  EXPECT_EQ(tile.statusWidthConstraint->constant, 0.0);
  EXPECT_EQ(tile.statusLblLeadingCnstrnt->constant, 8.5);
  EXPECT_EQ(imageName(tile.imageView->image), "livingroom_off");
  EXPECT_EQ(imageName(tile.menuButton->currentImage()), "more_inactive");

  // The Smart Loads form takes the image name as given, keeps the double space, and hides both the
  // menu and the status.
  tile.setRoomName("light_on", "smart  loads");
  EXPECT_EQ(tile.textLabel->text(), "Smart  Loads");
  EXPECT_EQ(imageName(tile.imageView->image), "light_on");
  EXPECT_TRUE(tile.menuButton->isHidden());
  EXPECT_TRUE(tile.statusLabel->isHidden());

  // Reused for the rooms a redrawn grid gives it next: each shows its own
  // menu and status, nothing of the room before.
  const struct {
    int64_t loadsOn, loads;
    bool statusShown, dotShown;
  } next[] = {{0, 3, true, false}, {2, 3, true, true}, {0, 0, false, false}, {1, 2, true, true}, {0, 2, true, false}};
  for (const auto& room : next) {
    tile.configure("bedroom", "bed room", room.loadsOn, room.loads);
    const std::string shown = std::to_string(room.loadsOn) + " of " + std::to_string(room.loads);
    EXPECT_FALSE(tile.menuButton->isHidden()) << shown;
    EXPECT_EQ(!tile.statusLabel->isHidden(), room.statusShown) << shown;
    EXPECT_EQ(!tile.statusView.lock()->isHidden(), room.dotShown) << shown;
  }
}

TEST_F(HomeScreensTest, PagesForNoneOneAndTwoFloors) {
  // With no place stored there is one "No floors" page. The tab strip has height 0 and scrolling
  // is off. Its single full-width placeholder cell offers to add a switch, and the screen logs a
  // "Halvern_View" usage event.
  auto screen = showPlaces();  // no place stored
  ASSERT_EQ(screen->pages().size(), 1u);
  EXPECT_EQ(page(*screen, 0)->floorTitle(), "No floors");
  EXPECT_EQ(screen->pagingViewHeight.lock()->constant, 0);
  EXPECT_FALSE(screen->containerView()->isScrollEnabled);
  auto grid = page(*screen, 0)->collectionView.lock();
  EXPECT_EQ(grid->numberOfItems(0), 1);
  EXPECT_EQ(grid->sizeForItem({0, 0}).width, grid->frame().width());
  EXPECT_TRUE(page(*screen, 0)->floorStatusButton.lock()->isHidden());
  auto placeholder = std::dynamic_pointer_cast<ZonePlaceHolderCVCell>(grid->cellForItem({0, 0}));
  ASSERT_TRUE(placeholder);
  EXPECT_EQ(placeholder->decpLabel->text(), "No smart switch found ");
  EXPECT_EQ(placeholder->addDeviceButton->title(StateNormal), "Add Smart Switch");
  EXPECT_EQ(imageName(placeholder->deviceIconImageView->image), "halvern_placeholder");
  EXPECT_EQ(usageParameter("Halvern_View", "screen_name"), platform::Value("Halvern_View"));

  // Once the demo place is stored, the attic, whose only board has no loads, gets no page, leaving
  // two. The strip grows to 50, and the first title and the subtitle are capitalised from "ground
  // floor" and "my home".
  storeDemoPlace();
  screen->reloadPlaceInfo();
  drain();
  ASSERT_EQ(screen->pages().size(), 2u);
  EXPECT_EQ(screen->pagingViewHeight.lock()->constant, 50);
  EXPECT_TRUE(screen->containerView()->isScrollEnabled);
  EXPECT_EQ(screen->PagingTabStrip::indicatorInfo(size_t{0}).title, "Ground Floor");
  EXPECT_EQ(screen->navigationSubTitleLabel.lock()->text(), "My Home");
}

TEST_F(HomeScreensTest, FloorHeaderAndTiles) {
  storeDemoPlace();
  auto screen = showPlaces();
  ASSERT_EQ(screen->pages().size(), 2u);
  auto ground = page(*screen, 0);
  drain();
  // The ground floor counts l-1 on and l-2 off. The gateway board adds no loads, so the count is
  // "1 Active / 2 Devices", and the switch is on because a load is on.
  EXPECT_EQ(ground->floorStatusLabel.lock()->text(), "1 Active / 2 Devices");
  EXPECT_TRUE(ground->floorStatusSwitch.lock()->isOn());
  EXPECT_FALSE(ground->floorStatusSwitch.lock()->isHidden());
  EXPECT_EQ(ground->floorNameLabel.lock()->text(), "Ground Floor");
  auto tile = std::dynamic_pointer_cast<PlaceViewCell>(ground->collectionView.lock()->cellForItem({0, 0}));
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->statusLabel->text(), "1 Active / 2 Devices");
  EXPECT_EQ(tile->textLabel->text(), "Living Room");

  screen->moveToViewController(1, false);
  auto first = page(*screen, 1);
  drain();
  // The first floor counts l-3 to l-5 off and l-6 on. Tiles here are sized to the grid's width
  // divided by 2.25.
  EXPECT_EQ(first->floorStatusLabel.lock()->text(), "1 Active / 4 Devices");
  auto grid = first->collectionView.lock();
  EXPECT_NEAR(grid->sizeForItem({0, 0}).width, grid->frame().width() / 2.25, 1e-9);
  // The tile at {0, 1} is the Smart Loads room r-4, drawn with the "light_on" image and no menu.
  auto loads = std::dynamic_pointer_cast<PlaceViewCell>(grid->cellForItem({0, 1}));
  ASSERT_TRUE(loads);
  EXPECT_EQ(imageName(loads->imageView->image), "light_on");
  EXPECT_TRUE(loads->menuButton->isHidden());

  // A menu index no longer in the list does nothing.
  first->didTapOnMenuButtonWithSender(7);
  drain();
  EXPECT_FALSE(alert());
}

// A board's answer is redrawn from the cache; asking the boards again on
// every answer would make each answer start another round on the mesh.
TEST_F(HomeScreensTest, NewStatesAreRedrawnWithoutAskingTheBoardsAgain) {
  storeDemoPlace();
  auto screen = showPlaces();
  ASSERT_FALSE(sent.empty());  // the appearance asks every board
  sent.clear();
  auto& cache = CacheManager::shared();
  // Ordinal 1 of board 32771 is l-3, so the first floor goes from 1 to 2 active loads when
  // redrawn.
  ASSERT_TRUE(NWCacheStore::updateDeviceStatus(*cache.connection(), 1, 32771, true, *cache.getCrypto()));
  platform::NotificationCenter::defaultCenter().post(AppNotification::updateSwitchesUI);
  drain();
  EXPECT_TRUE(sent.empty());
  screen->moveToViewController(1, false);
  drain();
  EXPECT_EQ(page(*screen, 1)->floorStatusLabel.lock()->text(), "2 Active / 4 Devices");
}

TEST_F(HomeScreensTest, FloorSwitchAsksAndSendsTheWantedState) {
  storeDemoPlace();
  auto screen = showPlaces();
  auto ground = page(*screen, 0);
  drain();
  // The sheet names the floor as stored, "ground floor", in lowercase.
  ground->floorOnOffAction();  // the switch is on: turn everything off
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title(), std::optional<std::string>("Turn off Everything?"));
  EXPECT_EQ(alert()->message, "Do you want to turn off everything in ground floor");
  sent.clear();
  alert()->tapAction("Yes");
  drain();
  ASSERT_EQ(sent.size(), 1u);
  // Only the switch board b-1 gets a command; the gateway board b-gw gets none. The fields follow
  // describe's order: device id, switch, status, board uid, type, entity type and command type.
  EXPECT_EQ(describe(sent[0].list), std::vector<std::string>{"32769/255/0/b-1/6/SmartDevice/1"});
}

// The floor switch shows whether any load of the floor is on, and a flip of
// it is the floor's on/off: the question is the opposite of what the floor
// shows, "No" leaves the switch on the floor's state, and "Floor on/off"
// after a flip asks the same question, never one that a flip has turned.
TEST_F(HomeScreensTest, AFlipOfTheFloorSwitchIsTheFloorsOnOff) {
  // Each case starts from a freshly stored place. `sent` holds the status every command of the one
  // sent list must carry, or none when "No" leaves nothing sent.
  const struct {
    const char* what;
    bool loadOn;  // the Ground Floor's load l-1, on as stored or switched off first
    std::vector<std::string> touches;
    const char* question;
    const char* answer;
    std::optional<int64_t> sent;  // the state every board gets; none when nothing is sent
  } cases[] = {
      {"a flip with a load on", true, {"toggle s1"}, "Turn off Everything?", "Yes", 0},
      {"a flip with every load off", false, {"toggle s1"}, "Turn on Everything?", "Yes", 1},
      {"a flip answered No", false, {"toggle s1"}, "Turn on Everything?", "No", std::nullopt},
      {"Floor on/off after a flip answered No",
       false,
       {"toggle s1", "tap No", "tap \"Floor on/off\""},
       "Turn on Everything?",
       "Yes",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    storeDemoPlace();
    auto& cache = CacheManager::shared();
    // With l-1 switched off and l-2 stored off, every load of the ground floor is off, so the
    // switch shows off and the question is to turn on.
    if (!c.loadOn) {
      ASSERT_TRUE(NWCacheStore::updateDeviceStatus(*cache.connection(), 1, 32769, false, *cache.getCrypto()));
    }
    auto floorSwitch = page(*showPlaces(), 0)->floorStatusSwitch.lock();
    ASSERT_EQ(floorSwitch->isOn(), c.loadOn);
    sent.clear();
    for (const auto& touch : c.touches) ASSERT_TRUE(run(touch));
    ASSERT_TRUE(alert());
    // The switch keeps showing the floor's state while asked and after either answer, even though
    // the touch flipped it.
    EXPECT_EQ(floorSwitch->isOn(), c.loadOn) << "while the question is asked";
    answerAlert(c.question, c.answer);
    EXPECT_EQ(floorSwitch->isOn(), c.loadOn) << "after " << c.answer;
    if (!c.sent) {
      EXPECT_TRUE(sent.empty());
      continue;
    }
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_FALSE(sent[0].list.empty());
    for (const auto& command : sent[0].list) EXPECT_EQ(command.status, c.sent);
  }
}

TEST_F(HomeScreensTest, RoomMenuEntries) {
  storeDemoPlace();
  auto screen = showPlaces();
  // Builds room r-1 with one board holding one load whose status is `on`.
  auto withLoads = [](int64_t on) {
    return room("r-1", "f-1", "living room", "Living Room", {board("b-1", "r-1", 1, {load("x", 1, on, 1)})});
  };
  // `noList` has no board list at all and still offers "Turn on Everything". `emptyList` has an
  // empty list and offers no on/off entry.
  auto noList = withLoads(0);  // a room the cache does not hold: no load on
  noList->uuid = "r-x";
  noList->switchboards.reset();
  auto emptyList = withLoads(0);
  emptyList->switchboards->clear();
  // The room in Care offers "Remove from Care" in place of "Add to Care", and no on/off entry.
  auto inCare = room("r-3", "f-2", "bed room", "Bed Room", {board("b-3", "r-3", 1, {}, "BATTEN")});
  inCare->favourite = true;
  const struct {
    std::shared_ptr<Room> room;
    std::vector<std::string> entries;
  } cases[] = {
      {withLoads(1), {"Rename Room", "Edit Room Icon", "Add to Care", "Turn off Everything", "Cancel"}},
      {room("r-3", "f-2", "bed room", "Bed Room", {board("b-3", "r-3", 1, {})}),
       {"Rename Room", "Edit Room Icon", "Add to Care", "Turn on Everything", "Cancel"}},
      {emptyList, {"Rename Room", "Edit Room Icon", "Add to Care", "Cancel"}},
      {noList, {"Rename Room", "Edit Room Icon", "Add to Care", "Turn on Everything", "Cancel"}},
      {inCare, {"Rename Room", "Edit Room Icon", "Remove from Care", "Cancel"}},
  };
  for (const auto& c : cases) {
    screen->showRoomMenu(c.room);
    drain();
    auto sheet = alert();
    ASSERT_TRUE(sheet);
    std::vector<std::string> titles;
    for (const auto& a : sheet->actions()) titles.push_back(a->title.value_or(""));
    EXPECT_EQ(titles, c.entries) << *c.room->uuid;
    // Every case has at least four entries, so `titles[3]` exists. A "Turn off Everything" entry
    // is styled destructive.
    if (titles[3] == "Turn off Everything") {
      EXPECT_EQ(sheet->actions()[3]->style, AlertAction::Style::Destructive);
    }
    sheet->tapAction("Cancel");
    drain();
  }
}

// Both editors get the very room object the menu was shown for, with the place screen as their
// delegate. The rename screen is presented full screen.
TEST_F(HomeScreensTest, RoomMenuHandsTheRoomToItsEditors) {
  storeDemoPlace();
  auto screen = showPlaces();
  auto living = room("r-1", "f-1", "living room", "Living Room", {});
  const auto delegateIsThePlaceScreen = [&](const std::weak_ptr<EditSucessDelegate>& delegate) {
    return std::dynamic_pointer_cast<PlaceViewController>(delegate.lock()) == screen;
  };
  screen->showRoomMenu(living);
  drain();
  ASSERT_TRUE(alert() && alert()->tapAction("Rename Room"));
  drain();
  auto rename = visible<RenameViewController>();
  ASSERT_TRUE(rename);
  EXPECT_EQ(rename->room(), living);
  EXPECT_TRUE(delegateIsThePlaceScreen(rename->delegate()));
  EXPECT_EQ(rename->modalPresentationStyle, ModalPresentationStyle::FullScreen);
  rename->dismiss(false);
  drain();

  screen->showRoomMenu(living);
  drain();
  ASSERT_TRUE(alert() && alert()->tapAction("Edit Room Icon"));
  drain();
  auto icons = visible<DeviceTypeViewController>();
  ASSERT_TRUE(icons);
  EXPECT_EQ(icons->room(), living);
  EXPECT_TRUE(delegateIsThePlaceScreen(icons->delegate()));
}

TEST_F(HomeScreensTest, SmartLoadsRoomTypes) {
  // The match ignores case and spaces, both around and inside the name, but not a hyphen. A
  // missing type is never Smart Loads.
  for (const auto& [type, smart] : std::vector<std::pair<std::string, bool>>{
           {"Smart Loads", true}, {"smartloads", true}, {" SMART loads ", true}, {"Smart-Loads", false}})
    EXPECT_EQ(PlaceViewController::isSmartLoads(type), smart) << type;
  EXPECT_FALSE(PlaceViewController::isSmartLoads(std::nullopt));
}

// `decide(reply, true)` is the page's decision and also needs "active" to be 1; otherwise the page
// proceeds. The `false` form gives the banner's request and ignores "active". A status must be a
// number: "2" as a string is treated like no status. An OTP alone requests the OTP step.
TEST_F(HomeScreensTest, InstallerFlowDecisions) {
  using installer_flow::Step;
  const struct {
    const char* reply;
    Step page;       // zone and floor page ("active" checked)
    Step requested;  // the banner's request
  } cases[] = {
      {R"({"status":2,"active":1,"placeUid":"p-9"})", Step::configuration, Step::configuration},
      {R"({"status":4,"active":1})", Step::configuration, Step::configuration},
      {R"({"status":5,"active":1,"otp":"1234"})", Step::otp, Step::otp},
      {R"({"otp":"1234","active":0})", Step::proceed, Step::otp},
      {R"({"status":2,"active":0})", Step::proceed, Step::configuration},
      {R"({"status":"2","active":1})", Step::proceed, Step::none},
      {R"({})", Step::proceed, Step::none},
  };
  for (const auto& c : cases) {
    auto reply = platform::Json::parse(c.reply);
    EXPECT_EQ(installer_flow::decide(reply, true), c.page) << c.reply;
    EXPECT_EQ(installer_flow::decide(reply, false), c.requested) << c.reply;
  }
  EXPECT_EQ(installer_flow::decide(std::nullopt, true), Step::proceed);
  // An error object with a code and a message, and a top-level array, both parse to nothing.
  EXPECT_FALSE(installer_flow::parseServerResponse(platform::Json::parse(R"({"code":999,"message":"x"})")));
  EXPECT_FALSE(installer_flow::parseServerResponse(platform::Json::parse("[1]")));
  EXPECT_EQ(installer_flow::otpCharacters("1234"), (std::vector<std::string>{"1", "2", "3", "4"}));

  // The OTP screen is pushed and view.type becomes "verify".
  auto navigation = show(std::make_shared<ViewController>());
  installer_flow::open(*navigation->topViewController(), Step::configuration,
                       platform::Json::parse(R"({"placeUid":"p-9"})"));
  EXPECT_EQ(platform::UserDefaults::standard().stringIfPresent("placeUid"), "p-9");
  installer_flow::open(*navigation->topViewController(), Step::otp, platform::Json::parse(R"({"otp":"12"})"));
  EXPECT_EQ(platform::UserDefaults::standard().stringIfPresent("view.type"), "verify");
  auto top = navigation->topViewController();
  ASSERT_TRUE(top);
  EXPECT_EQ(top->storyboardIdentifier, "OtpVerificationViewController");
}

TEST_F(HomeScreensTest, MessageStripGeometry) {
  auto host = std::make_shared<ViewController>();
  // On a 400 by 800 host the banner sits 10 in from each side, so it is 380 wide. Its top is at
  // 660, which is 140 above the bottom.
  host->view()->setFrame({0, 0, 400, 800});
  auto banner = std::make_shared<BannerView>();
  banner->configure(host.get(), "Switch configuration in progress", "View details", {});
  EXPECT_EQ(banner->frame(), (Rect{10, 660, 380, 50}));
  EXPECT_EQ(banner->decpLabel->frame(), (Rect{15, 10, 330, 35}));
  // The button starts at 260 and ends at 380, flush with the banner's right edge.
  EXPECT_EQ(banner->actionButton->frame(), (Rect{260, 10, 120, 35}));
  EXPECT_EQ(banner->superview(), host->view().get());
  banner->actionButton->tap();  // no delegate: nothing happens

  auto strip = std::make_shared<FanConnectionAlertView>();
  strip->show(host.get(), "Connecting");
  // The strip sits 20 higher than the banner. Its label is inset 10 on each side of the 380 width,
  // giving 360.
  EXPECT_EQ(strip->frame(), (Rect{10, 640, 380, 50}));
  EXPECT_EQ(strip->decpLabel->frame(), (Rect{10, 5, 360, 40}));
}

}  // namespace
}  // namespace home_test
