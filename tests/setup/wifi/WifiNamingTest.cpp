// The naming of a Wi-Fi fan: the keystroke and trimming rules, a name of
// white space alone refused, the duplicate rule, the rename stored and the
// place's pending records uploaded, with the cloud's text code "200" as the
// only success; and the form row cell.
#include <gtest/gtest.h>

#include <functional>

#include "app/model/CurrentPlace.hpp"
#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "app/model/SmartDevice.hpp"
#include "platform/Settings.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/TextRange.hpp"
#include "screens/support/ScreenHarness.hpp"
#include "tests/setup/wifi/AccessPointFixture.hpp"
#include "support/LoopbackServer.hpp"
#include "screens/common/TypedName.hpp"
#include "setup/wifi/ApModeStatusViewController.hpp"
#include "setup/wifi/EditWifiDeviceViewController.hpp"
#include "setup/wifi/NewDeviceTableViewCell.hpp"
#include "utilities/Helper.hpp"
#include "utilities/KeyWindowBanner.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/StringExtensions.hpp"

using namespace platform::ui;

namespace {

// Records every name handed to didUpdateName, in order, so a test can check that the opener was
// told a name exactly once, or never.
struct NamingOpener : EditFanDelegate {
  std::vector<std::string> names;
  void didUpdateName(const std::string& name) override { names.push_back(name); }
};

// A text row shows its title and value with the field editable and the right image hidden; a
// dropdown row locks the field and shows the image; with no item the label and placeholder are
// cleared, the text is empty, the field is locked and the image is left showing.
TEST(NewDeviceTableViewCellTest, TextRowsEditDropDownsChooseAndNoItemShowsNothing) {
  NewDeviceTableViewCell cell;
  NewDeviceItem item;
  item.title = "Eg: Bedroom Fan*";
  item.placeholder = "Enter device name";
  item.value = "Study Fan";
  cell.configure(item, {});
  EXPECT_EQ(cell.titleLabel.lock()->text(), "Eg: Bedroom Fan*");
  EXPECT_EQ(cell.titleTextField.lock()->text(), "Study Fan");
  EXPECT_TRUE(cell.titleTextField.lock()->isEnabled());
  EXPECT_TRUE(cell.rightImageView.lock()->isHidden());
  item.type = InputTypeEnum::dropdown;
  cell.configure(item, {});
  EXPECT_FALSE(cell.titleTextField.lock()->isEnabled());
  EXPECT_FALSE(cell.rightImageView.lock()->isHidden());
  cell.configure(std::nullopt, {});
  EXPECT_FALSE(cell.titleLabel.lock()->text());
  EXPECT_FALSE(cell.titleTextField.lock()->placeholder);
  EXPECT_EQ(cell.titleTextField.lock()->text(), "");
  EXPECT_FALSE(cell.titleTextField.lock()->isEnabled());
  EXPECT_FALSE(cell.rightImageView.lock()->isHidden());
}

// Each test starts with a signed-in homeowner's place, a reachable network, and two cached fans,
// one of which is the fan being named.
class WifiNamingTest : public razad_test::ScreenHarness {
 protected:
  void populateCloud(sim::SimulatedCloud& simulated) override {
    // The place the simulated cloud makes for the homeowner; SetUp makes it current and the
    // unsynced-record checks query it.
    placeUuid = razad_test::addHomeowner(simulated);
  }
  void SetUp() override {
    ScreenHarness::SetUp();
    // The loopback probe answers 200, and Reachability's probe setting points at it.
    probe.on("GET", "/probe", [](const auto&, razad_test::LoopbackResponse& response) { response.status = 200; });
    platform::Settings::set(Reachability::kProbeUrlSetting, probe.baseURL() + "/probe");
    setCurrentPlaceUid(placeUuid);
    platform::UserDefaults::standard().set("userUid", std::string("5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab"));
    auto& connection = *CacheManager::shared().connection();
    auto& crypto = *CacheManager::shared().getCrypto();
    NWCacheStore::setupTables(connection);
    // "Hall Fan" (m1) is the other active fan whose name the duplicate test reuses; "Smart_Fan5"
    // (m5) is the fan the screen renames.
    ASSERT_TRUE(NWCacheStore::insertWifiFans(connection, {storedFan("Hall Fan", "m1", "b1"), storedFan("Smart_Fan5", "m5", "b5")}, crypto));
    // The fan's board: its uid is the fan's smartDeviceUid and its hardwareUid the fan's MAC, and
    // it starts with isSynced set to 1.
    auto board = std::make_shared<SmartDevice>();
    board->uid = "b5";
    board->uuid = "b5-uuid";
    board->placeUid = placeUuid;
    board->deviceType = "WIFIFAN";
    board->hardwareUid = "m5";
    board->isSynced = 1;
    ASSERT_TRUE(NWCacheStore::insertSwitchboards(connection, {board}, crypto));
    // A separate object with the cached fan's values; the screen edits this one in memory, so
    // tests compare fan->name and the cache apart.
    fan = storedFan("Smart_Fan5", "m5", "b5");
  }
  static std::shared_ptr<WifiFan> storedFan(const char* name, const char* mac, const char* board) {
    auto stored = std::make_shared<WifiFan>();
    stored->name = name;
    stored->macAddress = mac;
    stored->smartDeviceUid = board;
    return stored;
  }
  std::shared_ptr<EditWifiDeviceViewController> openNaming() {
    // A plain screen is shown first so the naming screen has a visible screen to open from.
    show(std::make_shared<ViewController>());
    auto screen = EditWifiDeviceViewController::open(*visibleScreen(), fan, opener);
    drain();
    return screen;
  }
  // Types `name` into the form's row, which keeps the focus, and taps Done.
  void typeAndTapDone(EditWifiDeviceViewController& screen, const std::string& name) {
    // Row 0 of section 0 is the name row.
    auto cell = std::dynamic_pointer_cast<NewDeviceTableViewCell>(
        screen.addDeviceTableView.lock()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    auto field = cell->titleTextField.lock();
    // Clears the field through the keystroke path, one deleteBackward per unit of the current
    // text.
    for (size_t i = field->text().size(); i > 0; --i) field->deleteBackward();
    if (!name.empty()) {
      // Skipped for an empty name; a failed ASSERT here returns from this helper only.
      ASSERT_TRUE(field->typeText(name));
    }
    // The field keeps the focus, so Done must read the text still being typed rather than rely on
    // textFieldDidEndEditing.
    field->becomeFirstResponder();
    screen.didTapOnDoneButton();
    // Several drains let the store, the upload and the navigation that follow Done run to the end.
    for (int i = 0; i < 5; ++i) drain();
  }
  static std::optional<std::string> storedName(const char* mac) {
    auto stored = NWCacheStore::fetchWifiFanByMacAddress(*CacheManager::shared().connection(), mac,
                                                         *CacheManager::shared().getCrypto());
    // nullopt both when no fan has this MAC and when the stored fan has no name.
    return stored ? stored->name : std::nullopt;
  }
  // Skips the cell: a detached field with tag 0, the name row's tag, ends editing with the name,
  // then Done is tapped.
  void rename(EditWifiDeviceViewController& screen, const std::string& name) {
    auto field = std::make_shared<TextField>();
    field->setText(name);
    field->tag = 0;
    screen.textFieldDidEndEditing(*field);
    screen.didTapOnDoneButton();
    for (int i = 0; i < 5; ++i) drain();
  }

  razad_test::LoopbackServer probe;
  std::string placeUuid;
  std::shared_ptr<WifiFan> fan;
  // Shared, so the same opener sees the names from every screen a test opens.
  std::shared_ptr<NamingOpener> opener = std::make_shared<NamingOpener>();
};

TEST_F(WifiNamingTest, KeystrokesStayUnderNineteenUnitsAndLoseFullStops) {
  auto screen = openNaming();
  TextField field;
  field.setText("Study.");
  // Range {6,0} inserts at the end of "Study."; the call returns true, yet the field is left as
  // "Study": the full stop is dropped.
  EXPECT_TRUE(screen->textFieldShouldChangeCharacters(field, TextRange{6, 0}, "F"));
  EXPECT_EQ(field.text(), "Study");
  field.setText(std::string(18, 'a'));
  // 18 units plus one would make 19, so the keystroke is refused.
  EXPECT_FALSE(screen->textFieldShouldChangeCharacters(field, TextRange{18, 0}, "b"));
  field.setText("abc");
  // 3 + 16 = 19 is refused and 3 + 15 = 18 accepted: 18 units is the most a keystroke may leave.
  EXPECT_FALSE(screen->textFieldShouldChangeCharacters(field, TextRange{3, 0}, std::string(16, 'x')));
  EXPECT_TRUE(screen->textFieldShouldChangeCharacters(field, TextRange{3, 0}, std::string(15, 'x')));
  // A stored name over the limit can be shortened a keystroke at a time, not lengthened.
  field.setText("Living Room Wi-Fi Fan");
  // "Living Room Wi-Fi Fan" is 21 units; {20,1} deletes the last one, leaving 20, which is still
  // allowed.
  EXPECT_TRUE(screen->textFieldShouldChangeCharacters(field, TextRange{20, 1}, ""));
  EXPECT_FALSE(screen->textFieldShouldChangeCharacters(field, TextRange{21, 0}, "s"));
  EXPECT_EQ(trimmedTypedName("\t Study Fan \u00A0"), "Study Fan");
  EXPECT_EQ(trimmedTypedName("   "), "");
  EXPECT_EQ(trimmedTypedName("a\nb"), "a b");  // a line break inside keeps the words apart, on one line
}

TEST_F(WifiNamingTest, OnlySpacesDisableDone) {
  auto screen = openNaming();
  auto field = std::make_shared<TextField>();
  field->setText("   ");
  // Ending the edit with spaces alone gives the fan no name and turns Done off.
  screen->textFieldDidEndEditing(*field);
  EXPECT_EQ(fan->name, "Smart_Fan5");  // no name is given to the fan
  EXPECT_FALSE(screen->doneButton.lock()->isUserInteractionEnabled);
}

// A name with nothing visible in it (white space, invisible characters)
// typed and Done tapped at once (Done was usable for the name before) is
// refused on each road to the naming: the device keeps its name, in memory
// and in the cache, nothing goes to the cloud, the screen stays. A name then
// typed is taken, without the control characters typed into it.
TEST_F(WifiNamingTest, ANameOfWhiteSpaceAloneIsRefusedOnEveryRoad) {
  // The third road names a gateway, whose name lives only in memory, not in the fan cache.
  auto gateway = std::make_shared<GatewayDevice>();
  gateway->name = "Hall Hub";
  gateway->deviceId = 32768;
  struct Road {
    const char* road;
    std::function<std::shared_ptr<EditWifiDeviceViewController>()> open;
    std::optional<std::string>* deviceName;  // the device's own, which the screen edits
    const char* typed;  // at the end
    const char* name;   // taken
  };
  // The control-screen road drops the ESC and BEL but keeps the printable "[2J" after ESC; the
  // set-up road keeps the emoji; the gateway road drops the DEL.
  const Road roads[] = {
      {"a fan from its control screen", [&] { return openNaming(); }, &fan->name, "\x1B[2JStudy Fan\x07", "[2JStudy Fan"},
      {"a fan at the end of its set-up",
       [&] {
         show(std::make_shared<ViewController>());
         return EditWifiDeviceViewController::openAfterSetUp(*visibleScreen(), fan);
       },
       &fan->name, "Porch \U0001F642", "Porch \U0001F642"},
      {"the gateway from its card",
       [&] {
         show(std::make_shared<ViewController>());
         return EditWifiDeviceViewController::open(*visibleScreen(), gateway, opener);
       },
       &gateway->name, "Study\x7F Hub", "Study Hub"},
  };
  for (const auto& road : roads) {
    // Empty, spaces, tab with no-break space, and zero-width and joiner characters: each must
    // count as no name.
    for (const char* blank : {"", "   ", "\t\u00A0 ", "\u200B\u200B", "\u200D \u2060\uFEFF\u200C"}) {
      SCOPED_TRACE(std::string(road.road) + " \"" + blank + "\"");
      auto screen = road.open();
      ASSERT_TRUE(screen);
      drain();
      const auto before = *road.deviceName;
      // Read even on the gateway road, so a gateway refusal that touched the fan cache would show.
      const auto storedBefore = storedName("m5");
      // Clears the request log so the /devices check below sees only this attempt.
      cloud().clearRequests();
      // An empty banner replaces any earlier toast, so lastToast shows only this attempt's.
      Helper::banner().show("");
      typeAndTapDone(*screen, blank);
      EXPECT_EQ(lastToast(), "Please enter device name");
      EXPECT_EQ(visibleScreen().get(), screen.get());
      EXPECT_EQ(*road.deviceName, before);
      EXPECT_EQ(storedName("m5"), storedBefore);
      EXPECT_TRUE(cloud().requests("/devices").empty());
      EXPECT_TRUE(opener->names.empty());
    }
    // After the five refusals a fresh screen must still take a visible name.
    auto screen = road.open();
    drain();
    typeAndTapDone(*screen, road.typed);
    EXPECT_EQ(*road.deviceName, road.name) << road.road;
    // The gateway has no cached fan to check, nor an opener or next screen to look at.
    if (road.deviceName != &fan->name) continue;
    EXPECT_EQ(storedName("m5"), road.name) << road.road;
    // From home the opener is told the name; after set-up the screen moves on to the AP-mode
    // status screen instead.
    if (screen->isFromHome())
      EXPECT_EQ(opener->names, std::vector<std::string>{road.name});
    else
      EXPECT_TRUE(visible<ApModeStatusViewController>());  // where a new fan's naming leads
    opener->names.clear();
  }
}

TEST_F(WifiNamingTest, AnotherActiveFansNameIsRefusedLetterCaseCounts) {
  auto screen = openNaming();
  // The exact name of the other cached fan is refused, with no upload and no name passed back.
  rename(*screen, "Hall Fan");
  EXPECT_EQ(lastToast(), "Device with same name is already exists. Please give a another name");
  EXPECT_TRUE(cloud().requests("/devices").empty());
  EXPECT_TRUE(opener->names.empty());
  // The same letters in another case are accepted: the duplicate comparison counts letter case.
  rename(*screen, "hall fan");
  ASSERT_EQ(cloud().requests("/devices").size(), 1u);
  EXPECT_EQ(opener->names, (std::vector<std::string>{"hall fan"}));
  auto stored = NWCacheStore::fetchWifiFanByMacAddress(*CacheManager::shared().connection(), "m5",
                                                       *CacheManager::shared().getCrypto());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->name, "hall fan");
  // The upload was accepted ("200" as text): nothing is left pending.
  EXPECT_TRUE(NWCacheStore::fetchUnsyncedDevices(*CacheManager::shared().connection(), placeUuid,
                                                 *CacheManager::shared().getCrypto())
                  .empty());
}

TEST_F(WifiNamingTest, DoneTakesTheNameStillBeingTyped) {
  auto screen = openNaming();
  auto cell = std::dynamic_pointer_cast<NewDeviceTableViewCell>(
      screen->addDeviceTableView.lock()->cellForRow(IndexPath{0, 0}));
  ASSERT_TRUE(cell);
  auto field = cell->titleTextField.lock();
  for (size_t i = field->text().size(); i > 0; --i) field->deleteBackward();
  ASSERT_TRUE(field->typeText("Study Fan"));
  ASSERT_TRUE(field->isFirstResponder());
  // Done is tapped while the field is still first responder, with no end-of-editing call before
  // it.
  screen->didTapOnDoneButton();
  for (int i = 0; i < 5; ++i) drain();
  EXPECT_EQ(opener->names, (std::vector<std::string>{"Study Fan"}));
  auto stored = NWCacheStore::fetchWifiFanByMacAddress(*CacheManager::shared().connection(), "m5",
                                                       *CacheManager::shared().getCrypto());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->name, "Study Fan");
}

TEST_F(WifiNamingTest, UnchangedNameLeavesAtOnceARefusedUploadStaysPending) {
  auto screen = openNaming();
  // The current name again: no upload is sent, yet the opener is still told once.
  rename(*screen, "Smart_Fan5");
  EXPECT_TRUE(cloud().requests("/devices").empty());
  EXPECT_EQ(opener->names.size(), 1u);
  // A fresh screen, since the first one already finished its naming.
  screen = openNaming();
  // The simulated cloud refuses the next /devices upload, so the rename is kept locally but stays
  // unsynced.
  cloud().injectRefusal("/devices", "Not now");
  rename(*screen, "Study Fan");
  EXPECT_EQ(lastToast(), "Failed to updated server please do save to cloud from settings");
  // The opener is told the new name even though the upload was refused.
  EXPECT_EQ(opener->names.back(), "Study Fan");
  EXPECT_EQ(NWCacheStore::fetchUnsyncedDevices(*CacheManager::shared().connection(), placeUuid,
                                               *CacheManager::shared().getCrypto())
                .size(),
            1u);
}

}  // namespace
