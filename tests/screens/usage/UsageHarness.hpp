#pragma once
// The usage screens' fixture: a signed-in homeowner whose place has one floor,
// a Kitchen with a light and a fan and a Hall with a lamp, on the simulated
// cloud, with the clock on Saturday 12 December 2026, noon UTC.
#include "platform/Keychain.hpp"
#include "platform/RunLoop.hpp"
#include "platform/UserDefaults.hpp"
#include "screens/support/ScreenHarness.hpp"
#include "utilities/StringExtensions.hpp"

namespace usage_test {

class UsageHarness : public razad_test::ScreenHarness {
 protected:
  void SetUp() override {
    ScreenHarness::SetUp();
    platform::RunLoop::main().useTestClock(1797076800);
    userUid = cloud().addUser("9876543210", sha512("secret123"), "Asha");
    placeUid = cloud().addPlace(userUid, "Home", 1);
    cloud().withData([this](sim::CloudData& data) {
      using platform::Json;
      auto device = [](const char* uuid, const char* name) { return Json{{"uuid", uuid}, {"name", name}}; };
      Json kitchen{{"uuid", "room-k"}, {"name", "Kitchen"},
                   {"switchboards", Json::array({{{"devices", Json::array({device("l-1", "Light")})},
                                                  {"smartFans", Json::array({device("f-1", "Fan")})}}})}};
      Json hall{{"uuid", "room-h"}, {"name", "Hall"},
                {"switchboards", Json::array({{{"devices", Json::array({device("l-2", "Lamp")})}}})}};
      data.places[placeUid]["floors"] =
          Json::array({{{"uuid", "floor-1"}, {"name", "Ground"}, {"rooms", Json::array({kitchen, hall})}}});
      return 0;
    });
    platform::Keychain::shared().set("UserName", "9876543210");
    platform::Keychain::shared().set("Password", sha512("secret123"));
    platform::Keychain::shared().set("PlaceUID", placeUid);
    platform::UserDefaults::standard().set("userUid", platform::Value(userUid));
  }

  std::string userUid;
  std::string placeUid;
};

}  // namespace usage_test
