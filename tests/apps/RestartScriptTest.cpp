// Flows that change what the phone keeps, each followed by new starts of the
// application over the same home folder (keychain, defaults, cache, place
// store): every script is a launcher process of its own (`razad script` on the
// demo home), so nothing is carried over in memory between them. What the
// later starts show is what a person would see after quitting.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "LauncherProcess.hpp"
#include "support/AppTest.hpp"

namespace {

struct RestartCase {
  const char* name;
  // Scripts in tests/apps, each run by a new application on the same home
  // folder; the first changes the stored state, the rest are the starts
  // after it.
  std::vector<const char*> runs;
};

void PrintTo(const RestartCase& row, std::ostream* out) { *out << row.name; }

const RestartCase kCases[] = {
    {"sign_in", {"restart/sign_in.txt", "restart/home.txt"}},
    // Two starts: the home written after the sign-out is read back each time.
    {"sign_out_sign_in", {"restart/sign_out_sign_in.txt", "restart/home.txt", "restart/home.txt"}},
    {"other_homeowner_and_back", {"restart/switch_homeowners.txt", "restart/home.txt"}},
    {"password_reset", {"password_reset.txt", "restart/home.txt"}},
    {"delete_configuration", {"restart/delete_configuration.txt", "restart/new_place.txt"}},
    {"rename_room", {"rename_room_from_floor.txt", "restart/renamed_room.txt"}},
    {"rename_load", {"room_screens.txt", "restart/renamed_load.txt"}},
    {"rename_wifi_fan", {"wifi_fan_menu.txt", "restart/renamed_fan.txt"}},
    {"wifi_fan_setup", {"wifi_fan_setup.txt", "restart/new_fan.txt"}},
};

// Never on a screen after a start: the empty home of a lost cache.
const char* const kEmptyHome[] = {"No Floors", "No smart device found"};
// The sign-in's request, as the launcher's log shows its reply: a start
// shows what the phone kept, and never needs to download the place again.
constexpr const char* kSignInRequest = "/api/user (";

class RestartScriptTest : public razad_test::AppTest, public testing::WithParamInterface<RestartCase> {
 protected:
  static std::string path(const char* name) { return std::string(RAZAD_SOURCE_DIR) + "/tests/apps/" + name; }
};

TEST_P(RestartScriptTest, WhatTheFlowStoredShowsAfterANewStart) {
  const auto& runs = GetParam().runs;
  for (size_t i = 0; i < runs.size(); ++i) {
    const auto run = razad_test::runLauncherScript(home(), path(runs[i]));
    ASSERT_TRUE(run.succeeded()) << runs[i] << "\n" << run.printed;
    if (i == 0) continue;
    for (const char* text : kEmptyHome) EXPECT_EQ(run.printed.find(text), std::string::npos) << text << "\n" << run.printed;
    EXPECT_EQ(run.printed.find(kSignInRequest), std::string::npos) << runs[i] << " signed in again\n" << run.printed;
  }
}

INSTANTIATE_TEST_SUITE_P(Flows, RestartScriptTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });

}  // namespace
