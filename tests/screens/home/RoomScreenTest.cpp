// The room screen on the kitchen fixture: its tiles and status line, a tap
// that switches a load, the room menu's Care and master on/off entries, and a
// load tile's palette.
#include <gtest/gtest.h>

#include "connectivity/ConnectivityManager.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Layer.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/TabBarController.hpp"
#include "platform/ui/Window.hpp"
#include "screens/common/SuccessViewController.hpp"
#include "screens/home/PlaceViewController.hpp"
#include "screens/home/RoomFixture.hpp"
#include "screens/home/RoomViewCell.hpp"
#include "screens/home/RoomViewController.hpp"
#include "screens/home/SwitchPalateViewController.hpp"
#include "screens/places/GatewayStatusViewController.hpp"
#include "utilities/KeyWindowBanner.hpp"
#include "utilities/Toast.hpp"

namespace home_test {
namespace {

// Adds two helpers to the room fixture: openKitchen stores the kitchen and opens its screen over a
// navigation root, and choose runs one action of the alert on screen, picked by its title.
class RoomScreenTest : public RoomFixture {
 protected:
  // As the place screen opens it: with the room chosen.
  std::shared_ptr<RoomViewController> openKitchen() {
    // Stored before the screen opens, so the screen finds an open cache that already holds the
    // kitchen's place, floor and boards.
    storeKitchen();
    auto navigation = show(std::make_shared<platform::ui::ViewController>());
    // A fresh kitchen() is passed in; it is a separate object from the stored one but has the same
    // uuids, since both come from the same function.
    auto screen = RoomViewController::open(*navigation->topViewController(), kitchen(), false);
    EXPECT_TRUE(screen);
    // Runs the queued main-queue work, so the tiles, the status line and the opening status
    // queries are settled before the tests read them.
    drain();
    return screen;
  }
  // Finds the action with this title in the current alert and runs it, then drains, so anything
  // the action queued has happened before the caller goes on.
  void choose(const std::string& title) {
    auto sheet = alert();
    ASSERT_TRUE(sheet) << title;
    for (auto& action : sheet->actions())
      if (action->title == title) {
        // The sheet is dismissed before the handler runs, so an alert that the handler presents
        // (the confirmation after "Turn off Everything") is the one alert() returns next.
        sheet->dismiss(false);
        // An action may have no handler; choosing it then only dismisses the sheet.
        if (action->handler) action->handler(*action);
        drain();
        return;
      }
    // Reached only when no action matches, so a renamed menu entry fails here by name rather than
    // later on a missing command.
    FAIL() << "no action " << title;
  }
};

// Plain rules with no screen: the counts 2 and 6 make the status text, 2 picks "room_on" and 0
// picks "floor_off", and the two icon cases show a device type losing its spaces and capitals
// before "_on" or "_off" is added.
TEST(RoomScreenRules, StatusLineIconsAndTileIcons) {
  EXPECT_EQ(RoomViewController::statusText(2, 6), "2 Active / 6 Devices");
  EXPECT_STREQ(RoomViewController::statusImage(2), "room_on");
  EXPECT_STREQ(RoomViewController::statusImage(0), "floor_off");
  EXPECT_EQ(RoomViewCell::iconName("Table Lamp", true), "tablelamp_on");
  EXPECT_EQ(RoomViewCell::iconName("Washing Machine", false), "washingmachine_off");
}

TEST_F(RoomScreenTest, ShowsTilesStatusAndSwitchesALoad) {
  auto screen = openKitchen();
  ASSERT_TRUE(screen->isViewLoaded());
  ASSERT_TRUE(screen->titleLabel.lock());
  ASSERT_TRUE(screen->statusButton.lock()->currentImage());
  EXPECT_EQ(screen->titleLabel.lock()->displayText(), "Kitchen");
  // Two active of six: l72 and l31 have status 1, and the three counted boards hold 2 + 1 + 3 = 6
  // loads; the gateway tile is not counted.
  EXPECT_EQ(screen->statusLabel.lock()->displayText(), "2 Active / 6 Devices");
  EXPECT_FALSE(screen->statusLabel.lock()->isHidden());
  EXPECT_EQ(screen->statusButton.lock()->currentImage()->name(), "room_on");
  auto tiles = screen->collectionView.lock();
  // Seven tiles: the six loads plus the gateway, in tilesOf's order l01, l31, l32, l34, l71, l72
  // and then the gateway, so item 1 is l31.
  ASSERT_EQ(tiles->numberOfItems(0), 7);
  auto first = std::dynamic_pointer_cast<RoomViewCell>(tiles->cellForItem(platform::ui::IndexPath::forItem(1, 0)));
  ASSERT_TRUE(first);
  // l31 was stored with status 1, so its tile reads "On".
  EXPECT_EQ(first->statusLabel.lock()->displayText(), "On");
  // A tile is a white card with rounded, unclipped corners and a soft shadow.
  const auto& card = first->layer();
  EXPECT_FALSE(card.masksToBounds);
  EXPECT_EQ(card.cornerRadius, 8.0);
  EXPECT_EQ(first->backgroundColor, platform::ui::Color::whiteColor());
  EXPECT_EQ(card.shadowColor, platform::ui::Color::black());
  EXPECT_EQ(card.shadowOpacity, 0.2);
  EXPECT_EQ(card.shadowRadius, 5.0);
  EXPECT_EQ(card.shadowOffset.width, 1.0);
  EXPECT_EQ(card.shadowOffset.height, 1.0);
  // Item 6 is the gateway's tile, which has a name but no load status and reads "Disconnected"
  // here.
  auto gateway = std::dynamic_pointer_cast<RoomViewCell>(tiles->cellForItem(platform::ui::IndexPath::forItem(6, 0)));
  EXPECT_EQ(gateway->textLabel->displayText(), "Hall gateway");
  EXPECT_EQ(gateway->statusLabel.lock()->displayText(), "Disconnected");

  // Cleared so the status queries sent while the screen opened are not counted with the tap.
  recorder->single.clear();
  // Tapping l31, which is on, sends one command that sets it to 0; the tap on the gateway tile at
  // item 6 sends nothing, so only one command is recorded.
  screen->didSelectItemAt(*tiles, platform::ui::IndexPath::forItem(1, 0));
  screen->didSelectItemAt(*tiles, platform::ui::IndexPath::forItem(6, 0));
  ASSERT_EQ(recorder->single.size(), 1u);
  EXPECT_EQ(recorder->single[0].deviceUid, "l31");
  EXPECT_EQ(recorder->single[0].status, 0);
}

// Care first, then master off: the off command is sent only after the "Yes" of the confirmation
// alert.
TEST_F(RoomScreenTest, MenuCareAndEverythingOffAfterTheConfirmation) {
  auto screen = openKitchen();
  screen->showRoomMenu();
  drain();
  choose("Add to Care");
  auto popUp = visible<SuccessViewController>();
  ASSERT_TRUE(popUp);
  EXPECT_EQ(popUp->alertContent->decp, "Kitchen room successfully added to care");
  // The pop-up is dismissed before the room menu is shown again.
  popUp->dismiss(false);
  drain();

  screen->showRoomMenu();
  drain();
  choose("Turn off Everything");
  EXPECT_EQ(alert()->message, "Do you want to turn off everything in kitchen");
  choose("Yes");
  // The last recorded list is the master command; the list sent at opening is the status query,
  // which has showStatus set.
  ASSERT_FALSE(recorder->lists.empty());
  const auto& [list, showStatus] = recorder->lists.back();
  EXPECT_FALSE(showStatus);
  // Two boards get it: 7 and 3. Board b0 has no mesh device id and b9 is a "GATEWAY" board, so
  // neither is addressed; each command uses switch 255 with status 0.
  ASSERT_EQ(list.size(), 2u);
  for (const auto& c : list) {
    EXPECT_EQ(c.withSwitch, 255);
    EXPECT_EQ(c.status, 0);
  }
}

TEST_F(RoomScreenTest, ALoadTileOpensItsPalette) {
  auto screen = openKitchen();
  // Tile 0 is l01, the load of the board without a device id, so the palette is titled "load l01".
  screen->openDeviceMenu(0);
  drain();
  auto palette = visible<SwitchPalateViewController>();
  ASSERT_TRUE(palette);
  EXPECT_EQ(palette->titleLabel.lock()->displayText(), "load l01");
  // While the palette is shown, the status codes are its own.
  ASSERT_EQ(ConnectivityManager::shared().messageDelegate.lock().get(),
            static_cast<StatusMessageDelegate*>(palette.get()));
  // Code 3 sent to the palette over BLE puts that code's toast text in the banner.
  palette->showStatusMessage(static_cast<ConnectionError>(3), DeviceIdentifier::ble);
  EXPECT_EQ(Toast::banner().label()->displayText(), Toast::text(3).value());
  // An index past the seven tiles; nothing is asserted about it, and the test goes on with the
  // palette that is already shown.
  screen->openDeviceMenu(99);

  // A rename while the palette covers the room shows once it closes.
  bool renamed = false;
  // The rename is written to the cache while the palette still covers the room; the tile shows the
  // new name only after the palette closes and the queue is drained.
  CacheManager::shared().updateDeviceName("l01", "Porch", "Light", [&](bool ok) { renamed = ok; });
  drain();
  ASSERT_TRUE(renamed);
  palette->close();
  drain();
  auto tile = std::dynamic_pointer_cast<RoomViewCell>(
      screen->collectionView.lock()->cellForItem(platform::ui::IndexPath::forItem(0, 0)));
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->textLabel->displayText(), "Porch");
}

// The place screen pushes a room screen for the room it is handed; the "Smart Loads" room type is
// what isSmartLoads reports.
TEST_F(RoomScreenTest, ThePlaceScreenOpensTheRoomItWasGiven) {
  auto place = PlaceViewController::instantiate();
  auto navigation = show(place);
  auto room = kitchen();
  room->roomType = "Smart Loads";
  place->openRoom(room);
  auto opened = std::dynamic_pointer_cast<RoomViewController>(navigation->topViewController());
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->roomUid(), "room-1");
  EXPECT_EQ(opened->roomName(), "kitchen");
  EXPECT_TRUE(opened->isSmartLoads());
}

// Here the root is shown before the kitchen is stored, and the room is opened from that root so
// the test can check that the screen goes back to it.
TEST_F(RoomScreenTest, TheGatewayTileOpensItsCardAndADeletedGatewayClosesTheRoom) {
  auto root = std::make_shared<platform::ui::ViewController>();
  auto navigation = show(root);
  storeKitchen();
  auto screen = RoomViewController::open(*root, kitchen(), false);
  ASSERT_TRUE(screen);
  drain();
  // Tile 6 is the gateway, so its card is presented in a navigation controller rather than a
  // load's palette.
  screen->openDeviceMenu(6);
  drain();
  auto card = std::dynamic_pointer_cast<platform::ui::NavigationController>(screen->presentedViewController());
  ASSERT_TRUE(card);
  auto status = std::dynamic_pointer_cast<GatewayStatusViewController>(card->topViewController());
  ASSERT_TRUE(status);
  EXPECT_EQ(status->gateway()->name, "Hall gateway");
  // The room screen is the card's gateway delegate, so the screen is where gatewayDidDelete is
  // received.
  EXPECT_EQ(status->gatewayDelegate().lock().get(), static_cast<GatewayStatuDelegate*>(screen.get()));
  card->dismiss(false);
  drain();
  // Called after the card is gone; the room screen then leaves, and the root is on top again.
  screen->gatewayDidDelete();
  drain();
  EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(RoomScreenTest, TheRoomHidesTheTabBarAndItsStatusButtonAsksForTheWantedState) {
  // Added here because the fixture's icon list lacks it, so the header can find the image.
  platform::ui::ImageCatalog::shared().add("roomDetailHeader");
  auto tabs = std::make_shared<platform::ui::TabBarController>();
  auto navigation = std::make_shared<platform::ui::NavigationController>(std::make_shared<platform::ui::ViewController>());
  tabs->setViewControllers({navigation});
  window().setRootViewController(tabs);
  storeKitchen();
  auto screen = RoomViewController::open(*navigation->topViewController(), kitchen(), false);
  ASSERT_TRUE(screen);
  drain();
  EXPECT_TRUE(tabs->tabBar().isHidden());
  ASSERT_TRUE(screen->navigationView.lock()->layer().contents);
  EXPECT_EQ(screen->navigationView.lock()->layer().contents->name(), "roomDetailHeader");
  auto tiles = screen->collectionView.lock();
  EXPECT_EQ(tiles->insetForSection(0), (platform::ui::EdgeInsets{10, 10, 5, 10}));
  EXPECT_EQ(screen->minimumLineSpacingForSectionAt(*tiles, 0), 10.0);

  // Loads are on: the button asks to switch everything off.
  recorder->lists.clear();
  // Two loads are on, so the button's alert offers to switch everything off; "No" must leave the
  // recorded lists empty.
  screen->statusButton.lock()->sendActions(platform::ui::TouchUpInside);
  drain();
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title(), "Turn off Everything");
  choose("No");
  EXPECT_TRUE(recorder->lists.empty());

  // (2, 7) is l72 and (1, 3) is l31, the two loads stored with status 1; once both are stored as
  // off, no load is on.
  for (const auto& [ordinal, deviceId] : {std::pair{2, 7}, std::pair{1, 3}}) {
    bool stored = false;
    CacheManager::shared().updateDeviceStatus(ordinal, deviceId, false, [&](bool ok) { stored = ok; });
    drain();
    ASSERT_TRUE(stored);
  }
  // With no load on, the same button now offers to switch everything on.
  screen->statusButton.lock()->sendActions(platform::ui::TouchUpInside);
  drain();
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title(), "Turn on Everything");
  EXPECT_EQ(alert()->message, "Do you want to turn on everything in kitchen");
}

TEST_F(RoomScreenTest, StatusCodesOfTheBluetoothRoadShowTheirToast) {
  auto screen = openKitchen();
  ASSERT_EQ(ConnectivityManager::shared().messageDelegate.lock().get(), static_cast<StatusMessageDelegate*>(screen.get()));
  // Emptied first, so the Wi-Fi case below can be seen to write nothing.
  Toast::banner().label()->setText("");
  // The same kind of call with Wi-Fi as the route leaves the banner empty; only the BLE call below
  // shows its toast.
  screen->showStatusMessage(static_cast<ConnectionError>(2), DeviceIdentifier::wifi);
  drain();
  EXPECT_EQ(Toast::banner().label()->displayText(), "");
  screen->showStatusMessage(static_cast<ConnectionError>(21), DeviceIdentifier::ble);
  drain();
  EXPECT_EQ(Toast::banner().label()->displayText(), Toast::text(21).value());
  // Leaving the screen drops it as the connectivity manager's message delegate, so later status
  // codes no longer reach it.
  screen->viewWillDisappear(false);
  EXPECT_FALSE(ConnectivityManager::shared().messageDelegate.lock());
}

}  // namespace
}  // namespace home_test
