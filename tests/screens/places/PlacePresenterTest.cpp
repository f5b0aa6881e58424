// The place presenter: floor pages from the cache's tree, the state query and
// the room and floor master commands, and a room's Care mark.
#include <gtest/gtest.h>

#include "screens/home/HomeFixture.hpp"
#include "screens/places/PlaceViewPresenter.hpp"

namespace home_test {
namespace {

class PlacePresenterTest : public HomeFixture {
 protected:
  struct View : PlaceViewProtocol {
    int reloads = 0;
    std::vector<SuccessAlertStruct> shown;
    void reloadUI() override { ++reloads; }
    void showSuccess(const SuccessAlertStruct& content) override { shown.push_back(content); }
  };

  std::shared_ptr<PlaceViewPresenter> filledPresenter() {
    auto presenter = std::make_shared<PlaceViewPresenter>();
    presenter->view = view;
    presenter->fetchPlace("place-1");
    drain();
    return presenter;
  }
  std::shared_ptr<Room> roomOf(PlaceViewPresenter& p, const std::string& uuid) {
    for (const auto& page : p.placeList)
      for (const auto& r : *page.rooms)
        if (r->uuid == uuid) return r;
    return nullptr;
  }

  std::shared_ptr<View> view = std::make_shared<View>();
};

TEST_F(PlacePresenterTest, FloorPagesKeepOnlyRoomsWithContent) {
  // No floors, one floor, and the demo's three floors of which the attic has
  // no loads and the kitchen has no boards.
  EXPECT_TRUE(PlaceViewPresenter::buildFloorPages(std::nullopt).empty());
  auto places = demoPlace();
  auto ground = places[0]->floors[0];
  places[0]->floors = {ground};
  auto one = PlaceViewPresenter::buildFloorPages(places);
  ASSERT_EQ(one.size(), 1u);
  ASSERT_EQ(one[0].rooms->size(), 1u);
  EXPECT_EQ((*one[0].rooms)[0]->uuid, "r-1");
  EXPECT_EQ(ground->rooms.size(), 1u);  // the floor's own list is the page's

  auto pages = PlaceViewPresenter::buildFloorPages(demoPlace());
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].floor->uuid, "f-1");
  EXPECT_EQ(pages[1].floor->uuid, "f-2");
  EXPECT_EQ(pages[1].rooms->size(), 2u);
}

TEST_F(PlacePresenterTest, CommandsOfTheQueryAndTheMasters) {
  storeDemoPlace();
  auto presenter = filledPresenter();
  EXPECT_EQ(view->reloads, 1);
  EXPECT_EQ(presenter->place.name, "my home");
  ASSERT_TRUE(presenter->currentFloor);
  EXPECT_EQ(presenter->currentFloor->floor->uuid, "f-1");

  // deviceID/switch/status/uid/type/entity/mode; the gateway board gets none.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].showStatus);
  EXPECT_EQ(describe(sent[0].list),
            (std::vector<std::string>{"32769/0/0/b-1/6/SmartDevice/0", "32771/0/0/b-3/6/SmartDevice/0",
                                      "32772/0/0/b-4/6/SmartDevice/0"}));
  // Each query went one by one first, through the same routing as the list.
  EXPECT_EQ(describe(recorder->single), describe(sent[0].list));
  sent.clear();

  const struct {
    const char* room;
    const char* command;
  } rooms[] = {{"r-1", "32769/255/0/b-1/6/SmartDevice/1"},   // a load is on: all off
               {"r-3", "32771/255/1/b-3/6/SmartDevice/1"}};  // all off: all on
  for (const auto& c : rooms) {
    presenter->roomMasterOnOff(roomOf(*presenter, c.room));
    drain();
    ASSERT_EQ(sent.size(), 1u) << c.room;
    EXPECT_FALSE(sent[0].showStatus);
    EXPECT_EQ(describe(sent[0].list), std::vector<std::string>{c.command}) << c.room;
    sent.clear();
  }

  // The floor's confirmed state goes to every board, also of a partly-on room.
  for (int wanted : {1, 0}) {
    presenter->sendMasterOnOff(presenter->placeList[0].rooms, wanted);
    presenter->sendMasterOnOff(presenter->placeList[1].rooms, wanted);
    ASSERT_EQ(sent.size(), 2u);
    const std::string s = std::to_string(wanted);
    EXPECT_EQ(describe(sent[0].list), std::vector<std::string>{"32769/255/" + s + "/b-1/6/SmartDevice/1"});
    EXPECT_EQ(describe(sent[1].list), (std::vector<std::string>{"32771/255/" + s + "/b-3/6/SmartDevice/1",
                                                               "32772/255/" + s + "/b-4/6/SmartDevice/1"}));
    sent.clear();
  }
}

TEST_F(PlacePresenterTest, RoomMasterSendsNothingWhenTheCountCannotBeRead) {
  auto presenter = std::make_shared<PlaceViewPresenter>();
  presenter->didFetchPlaces(demoPlace());  // the cache itself is not open
  sent.clear();
  presenter->roomMasterOnOff(roomOf(*presenter, "r-3"));
  drain();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(lastToast(), "Something went wrong. Please try again");
}

TEST_F(PlacePresenterTest, CareMarkOfARoom) {
  storeDemoPlace();
  auto presenter = filledPresenter();
  auto living = roomOf(*presenter, "r-1");
  presenter->addRoomToCare(living);
  drain();
  ASSERT_EQ(view->shown.size(), 1u);
  EXPECT_EQ(view->shown[0].decp, "Living Room room successfully added to care");
  EXPECT_TRUE(view->shown[0].isCare);
  EXPECT_EQ(view->shown[0].imageName, "careRoomAdded");
  EXPECT_EQ(living->favourite, true);

  auto unnamed = roomOf(*presenter, "r-3");
  unnamed->name.reset();
  presenter->removeRoomFromCare(unnamed);
  drain();
  ASSERT_EQ(view->shown.size(), 2u);
  EXPECT_EQ(view->shown[1].decp, " room successfully removed from care");
  EXPECT_EQ(view->shown[1].imageName, "careRoomRemoved");
}

TEST_F(PlacePresenterTest, CareMarkWithTheCacheClosedIsAFailure) {
  auto presenter = std::make_shared<PlaceViewPresenter>();
  presenter->view = view;
  presenter->didFetchPlaces(demoPlace());
  auto living = roomOf(*presenter, "r-1");
  presenter->addRoomToCare(living);
  drain();
  EXPECT_TRUE(view->shown.empty());
  EXPECT_FALSE(living->favourite.value_or(false));
  EXPECT_EQ(lastToast(), "Something went wrong. Please try again");
}

}  // namespace
}  // namespace home_test
