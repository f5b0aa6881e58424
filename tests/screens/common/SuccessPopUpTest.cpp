// The success pop-up the place, room and device screens show after a change.
#include <gtest/gtest.h>

#include "platform/ui/ViewController.hpp"
#include "screens/ScreenScenes.hpp"
#include "screens/common/SuccessViewController.hpp"
#include "support/AppTest.hpp"

namespace {

using namespace platform::ui;

// The scenes come from the screens' own registration, whichever test runs
// first.
class SuccessPopUpTest : public razad_test::AppTest {
 protected:
  // The base setup runs first, and registration repeats in every test, so each test here has the
  // scenes whatever order the tests run in.
  void SetUp() override {
    AppTest::SetUp();
    registerScreenScenes();
  }
};

// Each factory of SuccessAlertStruct against its sentence, care flag and image: room names get a
// capital first letter ("kitchen" becomes "Kitchen room…") but a device name stays as given ("lamp
// successfully…"), and only the two removals set isCare and use "careRoomRemoved".
TEST_F(SuccessPopUpTest, SuccessTextsOfTheCallers) {
  struct Row {
    SuccessAlertStruct alert;
    const char* sentence;
    bool isCare;
    const char* image;
  };
  const Row rows[] = {
      {SuccessAlertStruct::roomRenamed(), "Room name successfully renamed", false, "scheduleRemoved"},
      {SuccessAlertStruct::roomTypeChanged(), "Room type successfully changed", false, "scheduleRemoved"},
      {SuccessAlertStruct::deviceNameChanged(), "Device name successfully changed", false, "scheduleRemoved"},
      {SuccessAlertStruct::deviceIconChanged(), "Device icon successfully changed", false, "scheduleRemoved"},
      {SuccessAlertStruct::roomAddedToCare("Living Room"), "Living Room room successfully added to care", false,
       "careRoomAdded"},
      {SuccessAlertStruct::roomAddedToCare("kitchen"), "Kitchen room successfully added to care", false,
       "careRoomAdded"},
      {SuccessAlertStruct::roomRemovedFromCare("kitchen"), "Kitchen room successfully removed from care", true,
       "careRoomRemoved"},
      {SuccessAlertStruct::deviceRemovedFromCare("lamp"), "lamp successfully removed from care", true,
       "careRoomRemoved"},
  };
  // The sentence is streamed after the care and image checks so a failing row can be told apart;
  // the text check prints it anyway.
  for (const auto& row : rows) {
    EXPECT_EQ(row.alert.decp, row.sentence);
    EXPECT_EQ(row.alert.isCare, row.isCare) << row.sentence;
    EXPECT_EQ(row.alert.imageName, row.image) << row.sentence;
  }
}

// Without a struct the pop-up shows no image and leaves its label unset; presenting one fills both
// from the struct, uses full screen, and its close button only dismisses it.
TEST_F(SuccessPopUpTest, SuccessPopUpShowsItsContentAndOnlyDismisses) {
  auto empty = SuccessViewController::instantiate();
  ASSERT_TRUE(empty);
  empty->loadViewIfNeeded();
  EXPECT_EQ(empty->shownImageName(), "");
  // Unset, not an empty string: text() tests false.
  EXPECT_FALSE(empty->detailsLabel.lock()->text());

  auto presenter = std::make_shared<ViewController>();
  ASSERT_TRUE(SuccessViewController::present(*presenter, SuccessAlertStruct::deviceNameChanged()));
  auto shown = std::dynamic_pointer_cast<SuccessViewController>(presenter->presentedViewController());
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->modalPresentationStyle, ModalPresentationStyle::FullScreen);
  EXPECT_EQ(shown->detailsLabel.lock()->text(), "Device name successfully changed");
  EXPECT_EQ(shown->shownImageName(), "scheduleRemoved");
  shown->closeButtonAction();
  // A second of run-loop time lets the dismissal finish before the presenter is checked.
  runFor(1);
  EXPECT_FALSE(presenter->presentedViewController());
}

}  // namespace
