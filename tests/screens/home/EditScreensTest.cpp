// The switch palette's presenter, the rename screen and the type icon screen
// on the kitchen fixture: the Care texts, the name filter and the duplicate
// rules, the icon grid, and what a closed cache leaves unchanged.
#include <gtest/gtest.h>

#include "app/model/AppNotifications.hpp"
#include "platform/ui/TextRange.hpp"
#include "screens/home/RoomFixture.hpp"
#include "screens/home/SwitchPalatePresenter.hpp"
#include "screens/places/DeviceTypeViewController.hpp"
#include "screens/places/RenameViewController.hpp"
#include "screens/places/TypeNames.hpp"

namespace home_test {
namespace {

// Stands in for both the edit delegate and the switch view, keeping every callback in arrival
// order. In these tests `edits` gets true after a rename and false after an icon or type save.
// `successes` and `failures` hold the alerts, and `reloads` counts reloadUI calls.
struct EditRecorder : EditSucessDelegate, SwitchViewProtocol {
  std::vector<bool> edits;
  std::vector<SuccessAlertStruct> successes;
  std::vector<std::string> failures;
  int reloads = 0;
  void editDidSucceed(bool isName) override { edits.push_back(isName); }
  void showSuccess(const SuccessAlertStruct& content) override { successes.push_back(content); }
  void reloadUI() override { ++reloads; }
  void showFailure(const std::string& message) override { failures.push_back(message); }
};

// Each helper drains the main queue before returning. Cache reads and writes answer through
// callbacks, so the assertions that follow see their settled result.
class EditScreensTest : public RoomFixture {
 protected:
  // Opens the rename screen for the room when `r` is non-null, and otherwise for the device `d`.
  // `told` is passed as the edit delegate, so `told->edits` shows whether a save succeeded.
  std::shared_ptr<RenameViewController> rename(std::shared_ptr<Room> r, std::shared_ptr<Device> d) {
    auto host = std::make_shared<platform::ui::ViewController>();
    show(host);
    auto screen = r ? RenameViewController::open(*host, std::move(r), told, false)
                    : RenameViewController::open(*host, std::move(d), told, false);
    drain();
    return screen;
  }
  // Replaces the field's whole text rather than typing it, so the save sees exactly `name`. A
  // refusal only appears once the drain has run the queue.
  void save(RenameViewController& screen, const std::string& name) {
    screen.nameTextField.lock()->setText(name);
    screen.saveAction();
    drain();
  }
  // `found` is set only inside the callback, after the drain. It stays null when no room is stored
  // under the lowercase name "kitchen", for example once it has been renamed.
  std::shared_ptr<Room> storedKitchen() {
    std::shared_ptr<Room> found;
    CacheManager::shared().fetchRoomByName("kitchen", [&](std::shared_ptr<Room> r) { found = r; });
    drain();
    return found;
  }
  // Built fresh with each test's fixture, so every test starts with empty records.
  std::shared_ptr<EditRecorder> told = std::make_shared<EditRecorder>();
};

TEST_F(EditScreensTest, SwitchPaletteCareAndCommand) {
  storeKitchen();
  auto lamp = load("l71", 7, 1, 1, 1, "Table Lamp");
  // The new name lives only in this in-memory copy and is never written to the cache.
  lamp->name = "lamp";
  auto presenter = SwitchPalatePresenter::create(lamp);
  presenter->view = told;
  presenter->addToCare();
  drain();
  ASSERT_EQ(told->successes.size(), 1u);
  // The lamp's name "lamp" comes back capitalised as "Lamp" in the success text, and Care sets
  // `favourite` on the same object.
  EXPECT_EQ(told->successes[0].decp, "Lamp successfully added to care");
  EXPECT_EQ(told->successes[0].imageName, "caredeviceAdded");
  EXPECT_EQ(lamp->favourite, true);
  // Turning the load over sends one command, status 0 on switch 1.
  presenter->toggleSwitch(std::make_shared<platform::ui::ViewController>());
  ASSERT_EQ(recorder->single.size(), 1u);
  EXPECT_EQ(recorder->single[0].status, 0);
  EXPECT_EQ(recorder->single[0].withSwitch, 1);
  // "UpdateSwitchesUI" re-reads the load from the cache.
  platform::NotificationCenter::defaultCenter().post(AppNotification::updateSwitchesUI);
  // The reload replaces the presenter's device with the cached copy, so the local name "lamp"
  // gives way to the stored "load l71".
  drain();
  EXPECT_EQ(told->reloads, 1);
  EXPECT_EQ(presenter->device->deviceName(), "load l71");
}

// No kitchen is stored here, so each cache write fails. Care reports its failure message once and
// leaves `favourite` unset rather than false.
TEST_F(EditScreensTest, ClosedCacheLeavesCareNameAndTypeUnchanged) {
  auto lamp = load("l71", 7, 1, 1, 1);
  auto presenter = SwitchPalatePresenter::create(lamp);
  presenter->view = told;
  presenter->addToCare();
  drain();
  EXPECT_TRUE(told->successes.empty());
  EXPECT_EQ(told->failures, std::vector<std::string>{SwitchPalatePresenter::kCareFailedMessage});
  EXPECT_FALSE(lamp->favourite.has_value());

  auto room = kitchen();
  auto screen = rename(room, nullptr);
  // The rename is refused with the not-saved toast, and the room keeps its name.
  save(*screen, "Pantry");
  EXPECT_EQ(room->name, "kitchen");
  EXPECT_EQ(lastToast(), RenameViewController::kNotSavedMessage);
  EXPECT_TRUE(told->edits.empty());

  auto iconsHost = std::make_shared<platform::ui::ViewController>();
  show(iconsHost);
  // The delegate is left empty here, so the unchanged "Light" shows that the closed cache dropped
  // the type save.
  auto icons = DeviceTypeViewController::open(*iconsHost, lamp, {}, false);
  ASSERT_TRUE(icons);
  drain();
  icons->didSelectItemAt(*icons->collectionView.lock(), platform::ui::IndexPath::forItem(6, 0));
  icons->saveButtonAction();
  drain();
  EXPECT_EQ(lamp->deviceType, "Light");
  EXPECT_TRUE(told->edits.empty());
}

// The name field holds at most 18 characters: the nineteenth typed 'a' is dropped. It refuses a
// dot, a hyphen and a non-ASCII character, but accepts letters, digits and spaces.
TEST_F(EditScreensTest, RenameFilterAndDuplicates) {
  storeKitchen();
  auto screen = rename(nullptr, load("l71", 7, 1, 1, 0, "Living Room"));
  auto field = screen->nameTextField.lock();
  field->setText("");
  field->typeText(std::string(19, 'a'));
  EXPECT_EQ(field->text(), std::string(18, 'a'));
  field->setText("My");
  for (const char* refused : {".", "-", "\xC3\xA9"}) EXPECT_FALSE(field->insertText(refused)) << refused;
  EXPECT_TRUE(field->insertText(" Lamp 2"));

  // A name starting with a digit and an empty name are refused before any cache lookup.
  // `runFor(6)` runs the clock on, so that each refusal is read from its own status overlay.
  const std::pair<const char*, const char*> refusals[] = {{"1st Lamp", "First letter should be alphabet"},
                                                          {"", "Please enter switch name"}};
  for (const auto& [name, message] : refusals) {
    save(*screen, name);
    EXPECT_EQ(overlay().status, message) << name;
    runFor(6);
  }
  // A load of the same room with that name (trimmed first) is a duplicate.
  save(*screen, "load l31 ");
  EXPECT_EQ(lastToast(), "Device with same name is already exists. Please give a another name");
  EXPECT_TRUE(told->edits.empty());
  // Saved trimmed; the stored type stays as it was (not "livingroom").
  save(*screen, " Reading Lamp ");
  EXPECT_EQ(told->edits, std::vector<bool>{true});
  std::shared_ptr<Device> stored;
  CacheManager::shared().fetchDevice(std::string("l71"), [&](std::shared_ptr<Device> d) { stored = d; });
  drain();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->name, "Reading Lamp");
  EXPECT_EQ(stored->deviceType, "Living Room");
}

// The duplicate check compares the trimmed name with the room's own stored name too, so "kitchen "
// is refused. The check is case-sensitive, so "Kitchen" is accepted.
TEST_F(EditScreensTest, RoomRenameIsCaseSensitiveAndKeepsTheType) {
  storeKitchen();
  auto room = storedKitchen();
  ASSERT_TRUE(room);
  auto screen = rename(room, nullptr);
  save(*screen, "kitchen ");  // trimmed, it is the stored room's own name
  EXPECT_EQ(lastToast(), "Room with same name is already exists. Please give a another name");
  save(*screen, "Kitchen");
  EXPECT_EQ(told->edits, std::vector<bool>{true});
  auto again = std::shared_ptr<Room>();
  CacheManager::shared().fetchRoomByName("Kitchen", [&](std::shared_ptr<Room> r) { again = r; });
  drain();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->roomType, "Kitchen");
}

// The grid shows one cell per type list entry: 14 for a room, 23 for a load. Only index 2, the
// stored "Kitchen", is outlined. Each label is the normalised type name plus "_on" for the current
// type or "_off" for the rest.
TEST_F(EditScreensTest, IconGridOutlinesTheCurrentTypeAndSavesThePick) {
  EXPECT_EQ(kRoomTypes.size(), 14u);
  EXPECT_EQ(kLoadTypes.size(), 23u);
  storeKitchen();
  auto host = std::make_shared<platform::ui::ViewController>();
  show(host);
  auto icons = DeviceTypeViewController::open(*host, storedKitchen(), told, false);
  ASSERT_TRUE(icons);
  drain();
  auto grid = icons->collectionView.lock();
  ASSERT_EQ(grid->numberOfItems(0), 14);
  for (int i = 0; i < 14; ++i) {
    auto cell = std::dynamic_pointer_cast<DeviceTypeCVCell>(grid->cellForItem(platform::ui::IndexPath::forItem(i, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->selectedType, i == 2) << i;
    EXPECT_EQ(cell->nameLabel->displayText(), normalisedType(kRoomTypes[i]) + (i == 2 ? "_on" : "_off"));
  }
  // A save without a pick still writes the current type and reports an icon edit, false.
  icons->saveButtonAction();  // no pick: the stored "Kitchen" is written back as it is
  drain();
  EXPECT_EQ(told->edits, std::vector<bool>{false});
  EXPECT_EQ(storedKitchen()->roomType, "Kitchen");

  auto lamp = load("l71", 7, 1, 1, 0, "tubelight");
  auto loadsHost = std::make_shared<platform::ui::ViewController>();
  show(loadsHost);
  auto loads = DeviceTypeViewController::open(*loadsHost, lamp, told, false);
  ASSERT_TRUE(loads);
  drain();
  ASSERT_EQ(loads->collectionView.lock()->numberOfItems(0), 23);
  // Item 6 of the load list is "Washing Machine", as the save below shows. Selecting it changes
  // nothing until the save.
  loads->didSelectItemAt(*loads->collectionView.lock(), platform::ui::IndexPath::forItem(6, 0));
  EXPECT_EQ(lamp->deviceType, "tubelight");  // only a save changes the item
  loads->saveButtonAction();
  drain();
  EXPECT_EQ(lamp->deviceType, "Washing Machine");
  EXPECT_EQ(told->edits, (std::vector<bool>{false, false}));
}

}  // namespace
}  // namespace home_test
