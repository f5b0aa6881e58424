// Flows that change what the phone keeps, each followed by new starts of the
// application over the same home folder (keychain, defaults, cache, place
// store): every script is a launcher process of its own (`razad script` on the
// demo home), so nothing is carried over in memory between them. What the
// later starts show is what a person would see after quitting. The flows that
// a run selects go two at a time from the suite's start, each on a home
// folder of its own, and each flow's test checks what its launchers printed.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <map>
#include <ostream>
#include <string>
#include <thread>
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
// The sign-in's request, as the day's log shows its reply: a start shows
// what the phone kept, and never needs to download the place again.
constexpr const char* kSignInRequest = "/api/user (";

std::string path(const char* name) { return std::string(RAZAD_SOURCE_DIR) + "/tests/apps/" + name; }

// One flow's launchers, one after another on a fresh home folder, up to the
// first that fails.
std::vector<razad_test::LauncherRun> runFlow(const RestartCase& flow) {
  const std::string home = razad_test::makeTempDir("razad-restart-");
  std::vector<razad_test::LauncherRun> done;
  for (const char* script : flow.runs) {
    done.push_back(razad_test::runLauncherScript(home, path(script)));
    if (!done.back().succeeded()) break;
  }
  razad_test::removeTree(home);
  return done;
}

// The flows of the selected tests, run by two workers in the order of kCases.
class FlowRuns {
 public:
  explicit FlowRuns(const std::vector<const RestartCase*>& flows) : flows_(flows) {
    for (const RestartCase* flow : flows_) results_[flow->name] = promises_[flow->name].get_future().share();
    constexpr int kAtOnce = 2;
    for (int i = 0; i < kAtOnce; ++i)
      workers_.emplace_back([this] {
        for (size_t next; (next = next_++) < flows_.size();)
          promises_[flows_[next]->name].set_value(runFlow(*flows_[next]));
      });
  }

  // A selected flow's runs, once it has ended.
  const std::vector<razad_test::LauncherRun>& runs(const std::string& name) const {
    return results_.at(name).get();
  }

 private:
  std::vector<const RestartCase*> flows_;
  std::map<std::string, std::promise<std::vector<razad_test::LauncherRun>>> promises_;
  std::map<std::string, std::shared_future<std::vector<razad_test::LauncherRun>>> results_;
  std::atomic<size_t> next_{0};
  std::vector<std::jthread> workers_;  // joined first, before the promises go
};

class RestartScriptTest : public razad_test::AppTest, public testing::WithParamInterface<RestartCase> {
 public:
  static void SetUpTestSuite() {
    // The flows whose tests this run of the program selects.
    const testing::TestSuite* suite = testing::UnitTest::GetInstance()->current_test_suite();
    std::vector<const RestartCase*> selected;
    for (const RestartCase& flow : kCases) {
      for (int i = 0; suite && i < suite->total_test_count(); ++i) {
        const std::string name = suite->GetTestInfo(i)->name();
        if (suite->GetTestInfo(i)->should_run() && name.substr(name.rfind('/') + 1) == flow.name)
          selected.push_back(&flow);
      }
    }
    flows_ = new FlowRuns(selected);
  }
  static void TearDownTestSuite() {
    delete flows_;
    flows_ = nullptr;
  }

 protected:
  static FlowRuns* flows_;
};

FlowRuns* RestartScriptTest::flows_ = nullptr;

TEST_P(RestartScriptTest, WhatTheFlowStoredShowsAfterANewStart) {
  const auto& runs = GetParam().runs;
  const auto& done = flows_->runs(GetParam().name);
  for (size_t i = 0; i < runs.size(); ++i) {
    ASSERT_LT(i, done.size()) << runs[i] << " never ran";
    const auto& run = done[i];
    ASSERT_TRUE(run.succeeded()) << runs[i] << "\n" << run.printed;
    if (i == 0) {
      // The flow signs in: the log shows that request.
      EXPECT_NE(run.log.find(kSignInRequest), std::string::npos) << runs[i] << "\n" << run.log;
      continue;
    }
    for (const char* text : kEmptyHome) EXPECT_EQ(run.printed.find(text), std::string::npos) << text << "\n" << run.printed;
    EXPECT_EQ(run.log.find(kSignInRequest), std::string::npos) << runs[i] << " signed in again\n" << run.log;
  }
}

INSTANTIATE_TEST_SUITE_P(Flows, RestartScriptTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });

}  // namespace
