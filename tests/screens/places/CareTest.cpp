// The Care group: switching a room or a load, the rooms page's rows, the
// devices page's sections and row heights, and removing a member.
#include <gtest/gtest.h>

#include "platform/ui/Layer.hpp"
#include "platform/ui/Nib.hpp"
#include "screens/home/HomeFixture.hpp"
#include "screens/places/CareDevicePresenter.hpp"
#include "screens/places/CareDevicesViewController.hpp"
#include "screens/places/CarePresenter.hpp"
#include "screens/places/CareRoomPresenter.hpp"
#include "screens/places/CareRoomTableViewCell.hpp"
#include "screens/places/PlaceHolderTVCell.hpp"

namespace home_test {
namespace {

class CareTest : public HomeFixture {};

// toggleRoom sends one message for each call, which reaches sent only after drain(). The living
// room's list has a single entry even though the room also holds the gateway board, so the board
// adds nothing. A room with every load off gives a different single entry.
TEST_F(CareTest, SwitchingARoomSkipsTheGatewayBoard) {
  storeDemoPlace();
  CarePresenter presenter;
  auto living = demoPlace()[0]->floors[0]->rooms[0];  // a load on, and the gateway board
  presenter.toggleRoom(living, nullptr);
  // The send is asynchronous, so without drain() sent would still be empty here.
  drain();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_FALSE(sent[0].showStatus);
  EXPECT_EQ(describe(sent[0].list), std::vector<std::string>{"32769/255/0/b-1/3/SmartDevice/2"});
  // Cleared so that the second toggle's count starts from zero.
  sent.clear();
  presenter.toggleRoom(demoPlace()[0]->floors[1]->rooms[0], nullptr);  // all off: on
  drain();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(describe(sent[0].list), std::vector<std::string>{"32771/255/1/b-3/3/SmartDevice/2"});
}

// deviceCommand and a tap through toggleDevice must agree for each case. With identifier 2,
// statuses 0 and 255 give two different commands. Identifier 256, a missing identifier and -1 give
// no command at all.
TEST_F(CareTest, TheCommandOfOneLoad) {
  const struct {
    int64_t status;
    std::optional<int64_t> identifier;
    const char* command;  // "" for none
  } cases[] = {{0, 2, "32769/2/1/l/3/Device/2"},
               {255, 2, "32769/2/0/l/3/Device/2"},
               {1, 256, ""},
               {1, std::nullopt, ""},
               {1, -1, ""}};
  for (const auto& c : cases) {
    // A fresh load for each case, so no earlier case's identifier carries over.
    auto d = load("l", 1, c.status, 32769);
    d->identifier = c.identifier;
    auto command = CarePresenter::deviceCommand(*d);
    // An absent command is compared as "", which is how the table marks "none".
    EXPECT_EQ(command ? describe(*command) : "", c.command);
    // A tap hands the same command to the screens' sender, or nothing.
    recorder->single.clear();
    CarePresenter().toggleDevice(d, nullptr);
    EXPECT_EQ(recorder->single.empty() ? "" : describe(recorder->single[0]), c.command);
  }
}

// statusText(on, total) leaves out a zero half. For 1 of 3 it gives both phrases, for 3 of 3 only
// "On", and for 0 of 3 only "Off" with the total count. configure turns the room's name "master
// bed room" into " Master Bed Room" on the label, with a leading blank.
TEST_F(CareTest, RoomRowTexts) {
  EXPECT_EQ(CareRoomTableViewCell::statusText(1, 3), "1 Devices On, 2 Devices Off");
  EXPECT_EQ(CareRoomTableViewCell::statusText(3, 3), "3 Devices On");
  EXPECT_EQ(CareRoomTableViewCell::statusText(0, 3), "3 Devices Off");
  CareRoomTableViewCell row;
  // Registered before configure so that roomPic gets an image with this name. Here the room's only
  // load has status 0.
  platform::ui::ImageCatalog::shared().add("livingroom_off");
  row.configure(*room("r", "f", "master bed room", "Living Room", {board("b", "r", 1, {load("a", 1, 0, 1)})}), 0);
  EXPECT_EQ(row.roomNameLabel->text(), " Master Bed Room");
  EXPECT_EQ(row.roomPic->image->name(), "livingroom_off");
}

// A row from the nib has no selection style. Its status band gets no mask at setFrame time; the
// mask appears only after kStatusShapeDelaySeconds. It is a shape layer whose first path element
// covers the band's frame and rounds only the two bottom corners, with 6x6 radii.
TEST_F(CareTest, RoomRowCardInsetAndStatusBandCorners) {
  auto row = std::dynamic_pointer_cast<CareRoomTableViewCell>(platform::ui::Nib::instantiate("CareRoomTableViewCell"));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->selectionStyle, platform::ui::CellSelectionStyle::None);
  row->roomStatusView->setFrame({0, 100, 335, 20});
  EXPECT_FALSE(row->roomStatusView->layer().mask);
  // Advances the run loop past the delay so the deferred mask is applied.
  runFor(CareRoomTableViewCell::kStatusShapeDelaySeconds);
  auto mask = std::dynamic_pointer_cast<platform::ui::ShapeLayer>(row->roomStatusView->layer().mask);
  ASSERT_TRUE(mask);
  ASSERT_TRUE(mask->path);
  const auto& corner = mask->path->elements().at(0);
  EXPECT_EQ(corner.rect, (platform::ui::Rect{0, 100, 335, 20}));
  EXPECT_EQ(corner.corners, platform::ui::BottomLeft | platform::ui::BottomRight);
  EXPECT_EQ(corner.cornerRadii, (platform::ui::Size{6, 6}));

  // layoutSubviews insets the content view by 10 points on every side. For a 375x140 row that
  // gives 355 (375 - 20) by 120 (140 - 20).
  row->setFrame({0, 0, 375, 140});
  row->layoutSubviews();
  EXPECT_EQ(row->contentView()->frame(), (platform::ui::Rect{10, 10, 355, 120}));
  row->layoutSubviews();  // laid out again, the inset stays 10 points
  // The same frame after a second layout shows the inset is taken from the row's frame and does
  // not pile up on the content view's previous one.
  EXPECT_EQ(row->contentView()->frame(), (platform::ui::Rect{10, 10, 355, 120}));
}

// Both the placeholder row and its content view come out of the nib with a clear background.
TEST_F(CareTest, TheGatewayListsEmptyRowIsClear) {
  auto row = std::dynamic_pointer_cast<PlaceHolderTVCell>(platform::ui::Nib::instantiate("PlaceHolderTVCell"));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->backgroundColor, platform::ui::Color::clear());
  EXPECT_EQ(row->contentView()->backgroundColor, platform::ui::Color::clear());
}

// A floor named "Ground" with "kitchen" gives "Ground |Kitchen", with "living room" gives "Ground
// | Living Room", and with no room name gives "Ground |".
TEST_F(CareTest, SectionNamesAndRowHeights) {
  auto ground = floor("f", "Ground", {});
  const std::pair<std::optional<std::string>, std::string> names[] = {
      {"kitchen", "Ground |Kitchen"}, {"living room", "Ground | Living Room"}, {std::nullopt, "Ground |"}};
  for (const auto& [name, section] : names) {
    Room r;
    r.name = name;
    EXPECT_EQ(CareDevicePresenter::sectionName(ground.get(), r), section);
  }
  // One load gives a height of 150, and both 3 and 4 loads give 270.
  for (const auto& [loads, height] : std::vector<std::pair<size_t, double>>{{1, 150}, {3, 270}, {4, 270}})
    EXPECT_EQ(CareDevicesViewController::rowHeight(loads), height) << loads;
}

// One room and two loads are marked as favourites in the cache, and each write is asserted before
// loading. After load() and drain(), the rooms page has the one floor holding r-3. The devices
// page has one section holding both loads.
TEST_F(CareTest, CarePagesReadTheMembers) {
  storeDemoPlace();
  auto& cache = CacheManager::shared();
  ASSERT_TRUE(NWCacheStore::updateRoomFavourite(*cache.connection(), "r-3", true, *cache.getCrypto()));
  for (const char* l : {"l-1", "l-2"})
    ASSERT_TRUE(NWCacheStore::updateDeviceFavourite(*cache.connection(), l, true, *cache.getCrypto()));

  auto rooms = std::make_shared<CareRoomPresenter>();
  rooms->load();
  drain();
  ASSERT_EQ(rooms->floorList.size(), 1u);
  EXPECT_EQ(rooms->floorList[0].floor->name, "first floor");

  auto devices = std::make_shared<CareDevicePresenter>();
  devices->load();
  drain();
  ASSERT_EQ(devices->careDeviceList.size(), 1u);
  EXPECT_EQ(devices->careDeviceList[0].sectionName, "ground floor | Living Room");
  EXPECT_EQ(devices->careDeviceList[0].devices.size(), 2u);
}

// storeDemoPlace is not called here, so removeFromCare fails. The view's showSuccess is never
// called, the room keeps its favourite flag, and a generic toast is shown.
TEST_F(CareTest, RemovingWithTheCacheClosedIsAFailure) {
  struct View : CareRoomViewProtocol {
    int shown = 0;
    void reloadUI() override {}
    void showSuccess(const SuccessAlertStruct&) override { ++shown; }
  };
  auto view = std::make_shared<View>();
  auto presenter = std::make_shared<CareRoomPresenter>();
  presenter->view = view;
  auto r = room("r-3", "f-2", "bed room", "Bed Room", {});
  // Set first so the test can show that a failed removal leaves it true.
  r->favourite = true;
  presenter->removeFromCare(r);
  drain();
  EXPECT_EQ(view->shown, 0);
  EXPECT_TRUE(r->favourite.value());
  EXPECT_EQ(lastToast(), "Something went wrong. Please try again");
}

}  // namespace
}  // namespace home_test
