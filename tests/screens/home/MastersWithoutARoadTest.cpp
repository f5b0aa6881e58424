// A master (the floor's on/off, a room's from the place screen's menu and from
// the room screen, a Care room) that no road can carry, that the cloud cannot
// deliver, or that cannot reach the cloud at all tells the person what a tap
// on a load tells in the same state, and as often: one alert to answer, one
// banner or toast. So do a tap and a master on a room after a screen shown
// over it (a load's palette, a pop-up, an alert) has gone. The commands go
// through the real routing; the state of the roads is set on the monitors.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <tuple>

#include "app/model/StoredKeys.hpp"
#include "cloud/NetworkUtility.hpp"
#include "connectivity/BLEManager.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/WiFiManager.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Window.hpp"
#include "screens/home/HomeFixture.hpp"
#include "screens/home/PlaceViewController.hpp"
#include "screens/home/RoomViewController.hpp"
#include "screens/home/SwitchPalateViewController.hpp"
#include "screens/common/SuccessViewController.hpp"
#include "screens/places/CareViewController.hpp"
#include "support/RunUntil.hpp"
#include "utilities/Helper.hpp"
#include "utilities/KeyWindowBanner.hpp"
#include "utilities/Toast.hpp"

namespace home_test {
namespace {

using platform::ui::AlertController;

struct RoadState {
  const char* name;
  bool gatewayConfigured;  // "isGatewayExist"; Bluetooth devices are always configured
  bool gatewayConnected;   // as the Internet monitor reports it
  std::optional<DiagPayload> diagnostics;
  bool offline;  // the cloud answers that the board is offline
  const char* told;
  bool cloudQuiet = false;  // the cloud cannot be reached at all
};

void PrintTo(const RoadState& state, std::ostream* out) { *out << state.name; }

const DiagPayload kUsable{1, 1, 1, 1, {}};
const DiagPayload kOff{1, 1, 1, 0, {}};

const RoadState kStates[] = {
    {"gateway_configured_no_road", true, false, std::nullopt, false, "Connecting..."},
    {"bluetooth_devices_no_bridge", false, false, std::nullopt, false, "Connecting to bridge via Bluetooth"},
    {"gateway_reported_off", true, true, kOff, false, "You GW is Off"},
    {"gateway_quiet", true, true, kUsable, true, "Device is offline"},
    {"cloud_unreachable", true, true, kUsable, false, "Not able to connect via Internet", true},
};

enum class Control { tapOnALoad, floorOnOff, placeRoomMenu, roomScreen, careRoom };

const char* controlName(Control control) {
  switch (control) {
    case Control::tapOnALoad: return "tap_on_a_load";
    case Control::floorOnOff: return "floor_on_off";
    case Control::placeRoomMenu: return "room_menu_of_the_place";
    case Control::roomScreen: return "room_screen_master";
    case Control::careRoom: return "care_room";
  }
  return "";
}

void PrintTo(Control control, std::ostream* out) { *out << controlName(control); }

class WithoutARoad : public HomeFixture {
 protected:
  void SetUp() override {
    HomeFixture::SetUp();
    DeviceCommandSender::replace(nullptr);  // the real routing
    auto places = demoPlace();
    auto& livingRoom = places[0]->floors[0]->rooms[0];
    livingRoom->favourite = true;  // in Care
    // A second board: a master reaches two boards, and each refused asks for
    // no "OK" of its own.
    livingRoom->switchboards->push_back(board("b-6", "r-1", 32774, {load("l-7", 1, 0, 32774)}));
    storeDemoPlace(places);
    // Signed in with the cloud, so that the cloud road carries the commands.
    const std::string user = "9876543210", password = std::string(128, 'a');
    cloud().addUser(user, password, "Asha");
    platform::Keychain::shared().set("UserName", user);
    platform::Keychain::shared().set("Password", password);
    NetworkUtility::getAuthToken(std::nullopt, [](auto) {});
    drain();
  }

  void given(const RoadState& state) {
    auto& defaults = platform::UserDefaults::standard();
    defaults.set(user_default::kIsGatewayExist, state.gatewayConfigured);
    defaults.set(user_default::kIsBleDeviceExist, true);
    auto& wifi = ConnectivityManager::shared().wifiManager;
    wifi.isGWConncted = state.gatewayConnected;
    wifi.diagPayload = state.diagnostics;
    auto& ble = BLEManager::shared();
    ble.isBridgeConnected = false;
    ble.isBleEnabled = true;
    if (state.cloudQuiet) ASSERT_TRUE(cloud().peers().setQuiet(sim::SimulatedCloud::kPeerName, true));
    if (state.offline)
      cloud().withData([](sim::CloudData& data) {
        data.commandRelay = [](const platform::Json&) -> std::optional<platform::Json> {
          return sim::deviceOfflineAnswer();
        };
      });
  }

  // Every text the person is shown: the status banner, the toast and each
  // alert "Connection Unsuccessful" up (one entry each).
  std::multiset<std::string> told() {
    std::multiset<std::string> texts;
    drain();
    if (auto label = Toast::banner().label(); label && label->window() && !label->displayText().empty())
      texts.insert(label->displayText());
    if (auto toast = lastToast(); toast && !toast->empty()) texts.insert(*toast);
    for (const auto& window : platform::ui::Application::shared().windows()) {
      if (window->isHidden() || !window->rootViewController()) continue;
      auto shown = std::dynamic_pointer_cast<AlertController>(window->rootViewController()->presentedViewController());
      if (shown && shown->title() == std::optional<std::string>("Connection Unsuccessful"))
        texts.insert(shown->message.value_or(""));
    }
    return texts;
  }

  // Whatever the screen's appearance told (its boards' queries meet the same
  // state) is answered and let go, so that what follows is the control's.
  void forget() {
    for (const auto& window : platform::ui::Application::shared().windows()) {
      if (window->isHidden() || !window->rootViewController()) continue;
      auto shown = std::dynamic_pointer_cast<AlertController>(window->rootViewController()->presentedViewController());
      if (shown && shown->title() == std::optional<std::string>("Connection Unsuccessful")) shown->tapAction("OK");
    }
    for (auto* banner : {&Toast::banner(), &Helper::banner()})
      if (banner->label()) banner->label()->setText("");
    drain();
  }

  // The screen the control is on, shown.
  void open(Control control) {
    switch (control) {
      case Control::tapOnALoad:
      case Control::roomScreen: {
        auto root = std::make_shared<platform::ui::ViewController>();
        show(root);
        room_ = RoomViewController::open(*root, demoPlace()[0]->floors[0]->rooms[0], false);
        ASSERT_TRUE(room_);
        break;
      }
      case Control::floorOnOff:
      case Control::placeRoomMenu:
        show(PlaceViewController::instantiate());
        break;
      case Control::careRoom:
        show(CareViewController::instantiate());
        break;
    }
    drain();
  }

  // The person's touches: a load, or a master up to its "Yes".
  void act(Control control) {
    switch (control) {
      case Control::tapOnALoad:
        ASSERT_TRUE(run("tap r1"));
        break;
      case Control::floorOnOff:
        ASSERT_TRUE(tap("Floor on/off"));
        answerAlert("Turn off Everything?", "Yes");
        break;
      case Control::placeRoomMenu:
        ASSERT_TRUE(tap("Menu"));
        ASSERT_TRUE(tap("Turn off Everything"));
        answerAlert("Turn off Everything?", "Yes");
        break;
      case Control::roomScreen:
        room_->statusButton.lock()->sendActions(platform::ui::TouchUpInside);
        drain();
        answerAlert("Turn off Everything", "Yes");
        break;
      case Control::careRoom:
        ASSERT_TRUE(run("tap r1"));
        break;
    }
  }

  std::shared_ptr<RoomViewController> room_;
};

class MastersWithoutARoadTest : public WithoutARoad,
                                public testing::WithParamInterface<std::tuple<RoadState, Control>> {};

TEST_P(MastersWithoutARoadTest, TellsWhatATapOnALoadTells) {
  const auto& [state, control] = GetParam();
  given(state);
  open(control);
  ASSERT_FALSE(HasFatalFailure());
  forget();
  ASSERT_TRUE(told().empty());
  act(control);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(razad_test::runUntil([&] { return !told().empty(); }, "the person told"));
  EXPECT_EQ(told(), std::multiset<std::string>{state.told}) << screenText();
}

INSTANTIATE_TEST_SUITE_P(
    StatesAndControls, MastersWithoutARoadTest,
    testing::Combine(testing::ValuesIn(kStates),
                     testing::Values(Control::tapOnALoad, Control::floorOnOff, Control::placeRoomMenu,
                                     Control::roomScreen, Control::careRoom)),
    [](const testing::TestParamInfo<std::tuple<RoadState, Control>>& info) {
      return std::string(std::get<0>(info.param).name) + "_" + controlName(std::get<1>(info.param));
    });

// What is shown over the room screen, and goes again before the control.
enum class Cover { palette, popUp, alert };

const char* coverName(Cover cover) {
  switch (cover) {
    case Cover::palette: return "a_loads_palette";
    case Cover::popUp: return "a_pop_up";
    case Cover::alert: return "an_alert";
  }
  return "";
}

void PrintTo(Cover cover, std::ostream* out) { *out << coverName(cover); }

class AfterAScreenOverTheRoomTest : public WithoutARoad,
                                    public testing::WithParamInterface<std::tuple<Cover, Control>> {
 protected:
  void showAndClose(Cover cover) {
    switch (cover) {
      case Cover::palette: {
        room_->openDeviceMenu(0);
        drain();
        auto palette = visible<SwitchPalateViewController>();
        ASSERT_TRUE(palette);
        palette->close();
        break;
      }
      case Cover::popUp: {
        room_->showRoomMenu();
        drain();
        ASSERT_TRUE(alert());
        ASSERT_TRUE(alert()->tapAction("Remove from Care"));
        drain();
        auto popUp = visible<SuccessViewController>();
        ASSERT_TRUE(popUp);
        popUp->dismiss(false);
        break;
      }
      case Cover::alert:
        room_->statusButton.lock()->sendActions(platform::ui::TouchUpInside);
        drain();
        ASSERT_TRUE(alert());
        ASSERT_TRUE(alert()->tapAction("No"));
        break;
    }
    drain();
    ASSERT_EQ(visibleScreen(), room_);
  }
};

TEST_P(AfterAScreenOverTheRoomTest, TheRoomTellsWhatATapTells) {
  const auto& [cover, control] = GetParam();
  const RoadState& state = kStates[0];  // a gateway configured, no road
  given(state);
  open(control);
  ASSERT_FALSE(HasFatalFailure());
  showAndClose(cover);
  ASSERT_FALSE(HasFatalFailure());
  forget();
  ASSERT_TRUE(told().empty());
  act(control);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(razad_test::runUntil([&] { return !told().empty(); }, "the person told")) << screenText();
  EXPECT_EQ(told(), std::multiset<std::string>{state.told}) << screenText();
}

INSTANTIATE_TEST_SUITE_P(
    CoversAndControls, AfterAScreenOverTheRoomTest,
    testing::Combine(testing::Values(Cover::palette, Cover::popUp, Cover::alert),
                     testing::Values(Control::tapOnALoad, Control::roomScreen)),
    [](const testing::TestParamInfo<std::tuple<Cover, Control>>& info) {
      return std::string(coverName(std::get<0>(info.param))) + "_" + controlName(std::get<1>(info.param));
    });

}  // namespace
}  // namespace home_test
