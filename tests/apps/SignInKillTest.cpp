// The demo homeowner's first sign-in stopped after each of its durable writes
// in turn (a file put in place, a cache commit, a place-store commit): a
// child process runs the application from a fresh home folder, signs in and
// exits at its k-th write; the next start on that folder must show the login
// screen or the signed-in home with its rooms, never a home that nothing
// fills. After a start on the login screen the second homeowner signs in and
// finds nothing of the first in the cache: no rows its key cannot read
// (nothing set aside, nothing said unreadable) and no cache key but its own.
// Three roads: the sign-in straight to the home; that of a homeowner whose
// installer has finished, whose home waits for the status sent to the cloud;
// and the sign-in straight to the home after another person's sign-in in the
// same run ended without its next screen (its status update refused, which
// takes back what it stored): whatever write the cut falls after, the next
// start keeps nothing of that other person, neither key nor mark nor id.
// A start on the login screen keeps no token of the cut sign-in, and after
// the second homeowner's sign-in the mesh store holds no place of the first
// (their pass phrase and network key are sealed in it).
// k runs from 1 until a child signs in to the end without reaching its
// write, four at a time: each of four slots runs its child and then that
// child's next starts, so that on a busy machine the run, a minute or two of
// processor time a road, gets the share of four processes (ctest counts it
// as four of its jobs).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "KilledRuns.hpp"
#include "LauncherProcess.hpp"
#include "apps/razad/PeerCommand.hpp"
#include "cache/CacheManager.hpp"
#include "platform/FileManager.hpp"
#include "sim/home/DemoHome.hpp"
#include "support/ChildProcess.hpp"
#include "support/StoreFilesByHand.hpp"
#include "utilities/StringExtensions.hpp"

namespace {

constexpr const char* kStopAtWrite = "RAZAD_TEST_STOP_AT_WRITE";
constexpr const char* kChildHome = "RAZAD_TEST_CHILD_HOME";
// Set: the homeowner's installer has finished (authorisation status 3).
constexpr const char* kInstallerFinished = "RAZAD_TEST_INSTALLER_FINISHED";
// Set: another person's sign-in ends first, its status update refused.
constexpr const char* kUnfinishedBefore = "RAZAD_TEST_UNFINISHED_BEFORE";
// More writes than a sign-in makes: the loop ends well before.
constexpr int kMostWrites = 60;

const char* const kSignIn[] = {"type f1 9000000001", "type f2 demo-home-1", "tap Login", "wait 10"};
// The other person whose sign-in ends without its next screen, then the
// login screen's fields emptied.
constexpr const char* kOtherMobile = "9000000009";
constexpr const char* kOtherPassword = "other-home-9";
const char* const kUnfinishedSignIn[] = {"type f1 9000000009", "type f2 other-home-9", "tap Login", "wait 1",
                                         "expect \"Failed, try again\"", "erase f1", "erase f2"};

// Beside the child's home folder: what its last write was, and the user id
// of the other person's unfinished sign-in.
std::string stopNoteOf(const std::string& folder) { return folder + ".write"; }
std::string unfinishedNoteOf(const std::string& folder) { return folder + ".unfinished"; }

class SignInKillTest : public razad_test::DemoHomeRunFixture {
 protected:
  // This test program again, running only the child below on `folder`; its
  // process id, or -1.
  struct Road {
    bool installerFinished = false;
    bool unfinishedBefore = false;
  };

  static pid_t spawnChild(int stopAt, const std::string& folder, Road road) {
    razad_test::ChildOptions options;
    options.variables = {{kStopAtWrite, std::to_string(stopAt)}, {kChildHome, folder}};
    if (road.installerFinished) options.variables.emplace_back(kInstallerFinished, "1");
    if (road.unfinishedBefore) options.variables.emplace_back(kUnfinishedBefore, "1");
    options.output = options.errors = razad_test::ChildOptions::kDiscard;
    return razad_test::startThisProgram("SignInKillTest.ChildSignsInAndStopsAtItsWrite", options);
  }

  // A child stopped at its write, then the next start on its folder and,
  // when that start showed the login screen, the second homeowner's sign-in.
  struct Stop {
    int status = -1;    // the child's, as waitpid gives it
    std::string write;  // the write it stopped after
    std::string shown;  // what the next start printed
    bool onLogin = false;
    razad_test::LauncherRun nextSignIn;
    size_t cacheKeys = 0;                // in the keychain after it
    bool tokensAfterStart = false;       // in the keychain after the next start
    std::vector<std::string> meshPlaces;  // after the second homeowner's sign-in
    std::vector<std::string> setAside;  // beside the cache file after it
    // The other person's unfinished sign-in, in the settings after the next
    // start: its user id in the keychain (a key, the mark) or the defaults.
    bool unfinishedKept = false;
  };
  static Stop stopAndStartAgain(int stopAt, Road road) {
    const std::string folder = razad_test::makeTempDir("razad-kill-");
    Stop stop;
    stop.status = razad_test::waitForChild(spawnChild(stopAt, folder, road));
    stop.write = razad_test::readText(stopNoteOf(folder));
    std::remove(stopNoteOf(folder).c_str());
    const std::string unfinished = razad_test::readText(unfinishedNoteOf(folder));
    std::remove(unfinishedNoteOf(folder).c_str());
    // The next start, a launcher of its own: the first screen it printed,
    // then the floor page.
    stop.shown = razad_test::runLauncherScript(folder, script("next_start.txt")).printed;
    if (!unfinished.empty())
      stop.unfinishedKept = razad_test::readText(folder + "/Library/keychain.json").find(unfinished) != std::string::npos ||
                            razad_test::readText(folder + "/Library/Preferences.json").find(unfinished) != std::string::npos;
    const size_t start = stop.shown.find("> screen");
    stop.onLogin = start != std::string::npos &&
                   stop.shown.find("Mobile number", start) < stop.shown.find("----", start);
    if (stop.onLogin) {
      stop.tokensAfterStart =
          razad_test::readText(folder + "/Library/keychain.json").find("refreshToken.login") != std::string::npos;
      stop.nextSignIn = razad_test::runLauncherScript(folder, script("next_homeowner.txt"));
      stop.meshPlaces = razad_test::meshPlaceNames(folder);
      stop.cacheKeys = razad_test::occurrences(razad_test::readText(folder + "/Library/keychain.json"), "\"cryptography-key.");
      stop.setAside =
          razad_test::entriesStartingWith(folder + "/NWCache", std::string(CacheManager::kFileName) + ".");
    }
    razad_test::removeTree(folder);
    return stop;
  }

  static std::string script(const char* name) {
    return std::string(RAZAD_SOURCE_DIR) + "/tests/apps/restart/" + name;
  }

  // Every write of the road's sign-in cut in turn; what each next start
  // showed is checked as it comes.
  void stopAtEachWrite(Road road);

};

TEST_F(SignInKillTest, ChildSignsInAndStopsAtItsWrite) {
  const char* stopAt = std::getenv(kStopAtWrite);
  const char* folder = std::getenv(kChildHome);
  if (!stopAt || !folder) GTEST_SKIP() << "run by EachStopLeavesTheLoginScreenOrTheHomeWithItsRooms";
  auto phone = startOn(folder);
  if (std::getenv(kInstallerFinished)) home_->cloud().addInstallerAuthorisation(home_->placeUuid(), 3);
  if (std::getenv(kUnfinishedBefore)) {
    auto& cloud = home_->cloud();
    const std::string other = cloud.addUser(kOtherMobile, sha512(kOtherPassword));
    cloud.addInstallerAuthorisation(cloud.addPlace(other, "Other Home"), 3);
    cloud.injectFault(sim::CloudFault::serverError, "/status/");
    for (const char* line : kUnfinishedSignIn)
      if (auto result = phone.execute(line); !result.ok) {
        std::fprintf(stderr, "%s: %s\n", line, result.message.c_str());
        _exit(4);
      }
    std::ofstream(unfinishedNoteOf(folder)) << other;
  }
  razad_test::stopAtWrite(std::atoi(stopAt), stopNoteOf(folder));
  for (const char* line : kSignIn) {
    const auto result = phone.execute(line);
    if (!result.ok) _exit(3);
  }
  platform::drainAllQueues();
  _exit(0);
}

void SignInKillTest::stopAtEachWrite(Road road) {
  int homes = 0, logins = 0, leftBehind = 0, unfinishedKept = 0;
  int writes = -1;  // known once a child signs in to the end
  // Side by side, each on its own folder.
  constexpr int kAtOnce = static_cast<int>(razad_test::kRunsAtOnce);
  for (int first = 1; first <= kMostWrites && writes < 0; first += kAtOnce) {
    std::vector<Stop> stops(kAtOnce);
    razad_test::runSideBySide(stops.size(), [&stops, first, road](size_t i) {
      stops[i] = stopAndStartAgain(first + static_cast<int>(i), road);
    });
    for (int i = 0; i < kAtOnce; ++i) {
      const int stopAt = first + i;
      const Stop& stop = stops[static_cast<size_t>(i)];
      const std::string where =
          "write " + std::to_string(stopAt) + " (" + (stop.write.empty() ? "none: the sign-in ended" : stop.write) + ")";
      ASSERT_TRUE(WIFEXITED(stop.status)) << where << ": status " << stop.status;
      const int code = WEXITSTATUS(stop.status);
      ASSERT_TRUE(code == razad_test::kStoppedAtWrite || code == 0) << where << ": exit " << code;
      // The sign-in ended before that write: every write has been cut.
      if (code == 0 && writes < 0) writes = stopAt - 1;
      const std::string& shown = stop.shown;
      const size_t start = shown.find("> screen");
      ASSERT_NE(start, std::string::npos) << where << "\n" << shown;
      if (stop.unfinishedKept) ++unfinishedKept;
      EXPECT_FALSE(stop.unfinishedKept) << where << ": the other person's unfinished sign-in stayed in the settings";
      if (stop.onLogin) {
        ++logins;
        // Nothing of the cut sign-in is left for the next homeowner.
        const auto& next = stop.nextSignIn;
        const auto& places = stop.meshPlaces;
        const bool othersPlaces = std::any_of(places.begin(), places.end(), [](const std::string& name) {
          return name != sim::DemoNewcomers::kPlaceName && name != "iOSHouse";
        });
        const bool clean = next.succeeded() && next.log.find("cannot be read") == std::string::npos &&
                           next.log.find("set aside") == std::string::npos && stop.setAside.empty() &&
                           stop.cacheKeys == 1 && !othersPlaces && !stop.tokensAfterStart;
        if (!clean) ++leftBehind;
        EXPECT_TRUE(next.succeeded()) << where << "\n" << next.printed;
        for (const char* damage : {"cannot be read", "set aside"}) {
          const size_t at = next.log.find(damage);
          EXPECT_EQ(at, std::string::npos) << where << ": " << next.log.substr(next.log.rfind('\n', at) + 1, 300);
        }
        EXPECT_EQ(stop.setAside, std::vector<std::string>{}) << where;
        EXPECT_EQ(stop.cacheKeys, 1u) << where << ": the first homeowner's cache key stayed";
        EXPECT_FALSE(stop.tokensAfterStart) << where << ": the cut sign-in's tokens stayed after the start";
        std::string names;
        for (const auto& name : places) names += (names.empty() ? "" : ", ") + name;
        EXPECT_FALSE(othersPlaces) << where << ": the mesh store holds " << names;
        std::printf("%s: login screen, the next homeowner's sign-in %s (mesh places: %s)\n", where.c_str(),
                    clean ? "found nothing of it" : "found what it left", names.c_str());
        continue;
      }
      const std::string firstScreen = shown.substr(start, shown.find("----", start) - start);
      ++homes;
      std::printf("%s: the home\n", where.c_str());
      EXPECT_NE(firstScreen.find("Welcome"), std::string::npos) << where << "\n" << shown;
      EXPECT_NE(firstScreen.find(sim::DemoHome::kPlaceName), std::string::npos) << where << "\n" << shown;
      const std::string floors = shown.substr(start + firstScreen.size());
      EXPECT_NE(floors.find("Ground Floor"), std::string::npos) << where << "\n" << shown;
      EXPECT_NE(floors.find("| Living Room |"), std::string::npos) << where << "\n" << shown;
    }
  }
  std::printf(
      "sign-in stopped at each of %d writes: %d starts on the login screen (%d leaving the next homeowner "
      "something of it), %d on the home\n",
      writes, logins, leftBehind, homes);
  if (road.unfinishedBefore)
    std::printf("the other person's unfinished sign-in stayed in the settings after %d of the next starts\n",
                unfinishedKept);
  EXPECT_GT(writes, 0);
  EXPECT_GT(logins, 0);
  EXPECT_GT(homes, 1);  // the runs that signed in to the end among them
}

TEST_F(SignInKillTest, EachStopLeavesTheLoginScreenOrTheHomeWithItsRooms) { stopAtEachWrite({}); }

TEST_F(SignInKillTest, EachStopOfAFinishedInstallersSignInLeavesTheLoginScreenOrTheHome) {
  stopAtEachWrite({.installerFinished = true});
}

TEST_F(SignInKillTest, EachStopAfterAnUnfinishedSignInLeavesNothingOfThatSignIn) {
  stopAtEachWrite({.unfinishedBefore = true});
}

}  // namespace
