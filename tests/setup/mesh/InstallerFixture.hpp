#pragma once
// A signed-in homeowner with a place on the simulated cloud, for the
// installer flow's screens.
#include <string>

#include "platform/Keychain.hpp"
#include "platform/UserDefaults.hpp"
#include "screens/support/ScreenHarness.hpp"
#include "setup/mesh/ElectricianConfigAgent.hpp"
#include "startup/FirstScreen.hpp"

namespace installer_test {

class InstallerFixture : public razad_test::ScreenHarness {
 protected:
  void SetUp() override {
    ScreenHarness::SetUp();
    const auto owner = cloud().addUser("9876543210", "secret");
    auto& keychain = platform::Keychain::shared();
    keychain.set("UserName", "9876543210");
    keychain.set("Password", "secret");
    placeUid = cloud().addPlace(owner, "new home", 1);
    keychain.set("PlaceUID", placeUid);
    defaults().set("userUid", owner);
  }
  void TearDown() override {
    ElectricianConfigAgent::shared().stopStatusTimer();
    ElectricianConfigAgent::shared().delegate.reset();
    ScreenHarness::TearDown();
  }
  // An authorisation of the place with that status (none: not let in yet).
  std::string authorise(std::optional<int64_t> status, const std::string& otp = "4821") {
    authUid = cloud().addInstallerAuthorisation(placeUid, status, otp);
    defaults().set("PlaceAuthUID", authUid);
    defaults().set("placeUid", placeUid);
    return authUid;
  }
  void setStatus(int64_t status) {
    cloud().withData([&](sim::CloudData& data) {
      data.placeAuths[authUid]["status"] = status;
      return 0;
    });
  }
  // Lets the cloud answer and the main queue run, on the test clock.
  void settle(double seconds = 1.0) {
    for (double t = 0; t < seconds; t += 0.25) runFor(0.25);
    drain();
  }
  // The screen of the flow's step `viewType` as the window's first screen,
  // shown by scene name as the launch shows it.
  template <typename Screen>
  std::shared_ptr<Screen> launchAt(const char* viewType) {
    if (!FirstScreen::forViewType(viewType).install(window())) return nullptr;
    return visible<Screen>();
  }
  static platform::UserDefaults& defaults() { return platform::UserDefaults::standard(); }
  std::optional<std::string> viewType() { return defaults().stringIfPresent("view.type"); }

  std::string placeUid, authUid;
};

}  // namespace installer_test
