// Flows that change what the phone keeps, each followed by new starts of the
// application over the same home folder (keychain, defaults, cache, place
// store): every script is a launcher process of its own (`razad script` on the
// demo home), so nothing is carried over in memory between them. What the
// later starts show is what a person would see after quitting. The flows that
// a run selects go two at a time from the suite's start, each on a home
// folder of its own, and each flow's test checks what its launchers printed
// and what the cache folder held after each.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "CacheFileRows.hpp"
#include "LauncherProcess.hpp"
#include "support/AppTest.hpp"

namespace {

struct RestartCase {
  const char* name;
  // Scripts in tests/apps, each run by a new application on the same home
  // folder; the first `flowRuns` change the stored state (each signs in), the
  // rest are the starts after them.
  std::vector<const char*> runs;
  size_t flowRuns = 1;
  // Every run leaves the cache with as many rows in each table as the first
  // one: the same home signed into again.
  bool sameHomeAsTheFirst = false;
};

void PrintTo(const RestartCase& row, std::ostream* out) { *out << row.name; }

const RestartCase kCases[] = {
    {"sign_in", {"restart/sign_in.txt", "restart/home.txt"}},
    // Two starts: the home written after the sign-out is read back each time.
    {"sign_out_sign_in", {"restart/sign_out_sign_in.txt", "restart/home.txt", "restart/home.txt"}},
    {"other_homeowner_and_back", {"restart/switch_homeowners.txt", "restart/home.txt"}},
    // A sign-in, then five sign-outs each followed by a sign-in: three of the
    // same homeowner, one of the second and one back.
    {"five_cycles", {"restart/sign_in.txt", "restart/five_cycles.txt", "restart/home.txt"}, 2, true},
    {"password_reset", {"password_reset.txt", "restart/home.txt"}},
    {"delete_configuration", {"restart/delete_configuration.txt", "restart/new_place.txt"}},
    {"rename_room", {"rename_room_from_floor.txt", "restart/renamed_room.txt"}},
    {"rename_load", {"room_screens.txt", "restart/renamed_load.txt"}},
    {"rename_wifi_fan", {"wifi_fan_menu.txt", "restart/renamed_fan.txt"}},
    {"wifi_fan_setup", {"wifi_fan_setup.txt", "restart/new_fan.txt"}},
    {"blank_names", {"blank_names.txt", "restart/blank_names_refused.txt"}},
};

// Never on a screen after a start: the empty home of a lost cache.
const char* const kEmptyHome[] = {"No Floors", "No smart device found"};
// The cache folder's only entries after any of these flows: the live file and
// SQLite's own files beside it. (What a fault sets aside is named after the
// file with a dot: "KastrelSS.sqlite3.unreadable-rows-<time>".)
const std::set<std::string> kLiveCacheFiles = {"KastrelSS.sqlite3", "KastrelSS.sqlite3-wal", "KastrelSS.sqlite3-shm"};
// In the log of a run that set the cache aside.
constexpr const char* kSetAside = "set aside";
// The sign-in's request, as the day's log shows its reply: a start shows
// what the phone kept, and never needs to download the place again.
constexpr const char* kSignInRequest = "/api/user (";

std::string path(const char* name) { return std::string(RAZAD_SOURCE_DIR) + "/tests/apps/" + name; }

// A launcher's run, and what the cache folder held when it had ended.
struct FlowRun {
  razad_test::LauncherRun launcher;
  std::set<std::string> cacheFiles;
  std::map<std::string, int> cacheRows;  // by table
};

// One flow's launchers, one after another on a fresh home folder, up to the
// first that fails.
std::vector<FlowRun> runFlow(const RestartCase& flow) {
  const std::string home = razad_test::makeTempDir("razad-restart-");
  std::vector<FlowRun> done;
  for (const char* script : flow.runs) {
    FlowRun run{razad_test::runLauncherScript(home, path(script)), {}, razad_test::cacheRowCounts(home)};
    for (const auto& file : razad_test::entriesStartingWith(home + "/NWCache", ""))
      run.cacheFiles.insert(std::filesystem::path(file).filename().string());
    done.push_back(std::move(run));
    if (!done.back().launcher.succeeded()) break;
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
  const std::vector<FlowRun>& runs(const std::string& name) const {
    return results_.at(name).get();
  }

 private:
  std::vector<const RestartCase*> flows_;
  std::map<std::string, std::promise<std::vector<FlowRun>>> promises_;
  std::map<std::string, std::shared_future<std::vector<FlowRun>>> results_;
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
  const RestartCase& flow = GetParam();
  const auto& runs = flow.runs;
  const auto& done = flows_->runs(flow.name);
  for (size_t i = 0; i < runs.size(); ++i) {
    ASSERT_LT(i, done.size()) << runs[i] << " never ran";
    const auto& run = done[i].launcher;
    ASSERT_TRUE(run.succeeded()) << runs[i] << "\n" << run.printed;
    // Nothing was damaged, so nothing was set aside: no copy, and no word of
    // one on the log.
    EXPECT_TRUE(done[i].cacheFiles.contains("KastrelSS.sqlite3")) << runs[i];
    for (const auto& file : done[i].cacheFiles) EXPECT_TRUE(kLiveCacheFiles.contains(file)) << runs[i] << ": " << file;
    const size_t setAside = run.log.find(kSetAside);
    EXPECT_EQ(setAside, std::string::npos) << runs[i] << ": " << run.log.substr(run.log.rfind('\n', setAside) + 1, 300);
    if (flow.sameHomeAsTheFirst) {
      EXPECT_EQ(done[i].cacheRows, done[0].cacheRows) << runs[i];
    }
    if (i < flow.flowRuns) {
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
