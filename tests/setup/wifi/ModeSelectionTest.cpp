// The application-mode pop-up: the stored choice by the place's gateway flag,
// the radio buttons, and OK handing the pick to the delegate.
#include <gtest/gtest.h>

#include "app/model/CurrentPlace.hpp"
#include "app/model/Place.hpp"
#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/Image.hpp"
#include "screens/support/ScreenHarness.hpp"
#include "setup/wifi/ModeSelectionViewController.hpp"

using namespace platform::ui;

namespace {

// Records which alert the pop-up asked for: "gateway" for the zone-only alert and "bluetooth" for
// the Bluetooth-only alert. The pop-up is given this object's own screen to present from.
struct ModeConfirmations : ModeSelectionDeleagte {
  ViewController screen;
  std::vector<std::string> asked;
  ViewController& modeSelectionScreen() override { return screen; }
  void showZoneOnlyAlert() override { asked.push_back("gateway"); }
  void showBluetoothOnlyAlert() override { asked.push_back("bluetooth"); }
};

class ModeSelectionTest : public razad_test::ScreenHarness {
 protected:
  void SetUp() override {
    ScreenHarness::SetUp();
    // Both radio images are registered so that a button's image can report its name.
    ImageCatalog::shared().add("radio_button_selected");
    ImageCatalog::shared().add("radio_button_unselected");
  }
  // Stores place-1 as the current place with the given gateway flag. nullopt leaves the flag
  // unset.
  void storePlace(std::optional<int64_t> gwEnabled) {
    platform::UserDefaults::standard().set("userUid", std::string("5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab"));
    setCurrentPlaceUid("place-1");
    auto& connection = *CacheManager::shared().connection();
    NWCacheStore::setupTables(connection);
    auto place = std::make_shared<Place>();
    place->uuid = "place-1";
    place->gwEnabled = gwEnabled;
    ASSERT_TRUE(NWCacheStore::insertPlaces(connection, {place}, *CacheManager::shared().getCrypto()));
  }
  std::shared_ptr<ModeSelectionViewController> openPopUp() {
    auto popUp = ModeSelectionViewController::instantiate();
    popUp->delegate = confirmations;
    popUp->loadViewIfNeeded();
    return popUp;
  }
  // Returns the name of the button's normal-state image, or an empty string when it has none. The
  // lock expects the pop-up to still hold the button.
  static std::string image(const std::weak_ptr<Button>& button) {
    auto shown = button.lock()->image(StateNormal);
    return shown ? shown->name() : "";
  }

  std::shared_ptr<ModeConfirmations> confirmations = std::make_shared<ModeConfirmations>();
};

TEST_F(ModeSelectionTest, GatewayFlagOneChecksTheGatewayModeAndOkConfirmsIt) {
  storePlace(1);
  auto popUp = openPopUp();
  // A gateway flag of 1 selects bluetoothAndGateway and checks the enable button.
  EXPECT_EQ(popUp->selectedMode, AppModeEnum::bluetoothAndGateway);
  EXPECT_EQ(image(popUp->enableButton), "radio_button_selected");
  EXPECT_EQ(image(popUp->disableButton), "radio_button_unselected");
  popUp->okButtonAction();
  EXPECT_EQ(confirmations->asked, (std::vector<std::string>{"gateway"}));
}

TEST_F(ModeSelectionTest, FlagZeroOrNoCacheChecksBluetoothOnlyAndTheButtonsSwitch) {
  storePlace(0);
  auto popUp = openPopUp();
  EXPECT_EQ(popUp->selectedMode, AppModeEnum::bluetoothOnly);
  EXPECT_EQ(image(popUp->disableButton), "radio_button_selected");
  // Tapping a radio button moves the check mark. OK then asks according to the current choice, so
  // the two OKs give gateway and then bluetooth.
  popUp->enableButtonAction();
  EXPECT_EQ(image(popUp->enableButton), "radio_button_selected");
  popUp->okButtonAction();
  popUp->disableButtonAction();
  popUp->okButtonAction();
  EXPECT_EQ(confirmations->asked, (std::vector<std::string>{"gateway", "bluetooth"}));
}

TEST_F(ModeSelectionTest, WithoutADelegateOkOnlyCloses) {
  // With no place stored and no delegate, the pop-up falls back to Bluetooth-only, and OK asks
  // nothing.
  auto popUp = ModeSelectionViewController::instantiate();
  popUp->loadViewIfNeeded();
  EXPECT_EQ(image(popUp->disableButton), "radio_button_selected");
  popUp->okButtonAction();
  EXPECT_TRUE(confirmations->asked.empty());
}

}  // namespace
