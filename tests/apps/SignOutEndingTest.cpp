// Every way a sign-out ends against every road the next person takes: which
// account opens, whose token each request carries, and what of the first
// person stays on disk. The demo homeowner signs in, then signs out (Settings,
// Logout, No, YES) or changes the password from the profile (Edit Profile,
// Reset Password, the code, a new password, the login screen). The ending is
// done, killed after each of its durable writes in turn (from the first until
// one runs to the end without reaching its write), or, for the sign-out, met by
// a settings store that refuses its writes: the person is then told so, stays
// signed in, and signs out again once the store takes it. Each next road then
// runs on a copy of the home folder that the ending left, as a new start:
// another homeowner's sign-in, a registration and its code, another
// homeowner's forgotten password, or the same person's sign-in; each start,
// before its road, is the table's restart.
//
// Every ending and every road runs in a child process (this program again,
// the application on the demo home and the simulated cloud in it), four at a
// time (razad_test::runSideBySide); the parent reads what each saw and what
// stayed in the folder. The cloud's tokens differ from one process to the
// next: a request that carries a token the ending left is found by the token
// itself.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CacheFileRows.hpp"
#include "KilledRuns.hpp"
#include "app/model/StoredKeys.hpp"
#include "cache/CacheManager.hpp"
#include "connectivity/BLEManager.hpp"
#include "connectivity/WiFiManager.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
#include "platform/FileManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/Singletons.hpp"
#include "platform/StoreJournal.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/Renderer.hpp"
#include "screens/common/SignOutWipe.hpp"
#include "support/CapturedLog.hpp"
#include "support/ChildProcess.hpp"
#include "support/StoreFilesByHand.hpp"
#include "support/RefusingRenames.hpp"
#include "utilities/StringExtensions.hpp"

namespace {

using razad_test::occurrences;
using razad_test::readText;

// The child's work, from its environment.
constexpr const char* kMode = "RAZAD_TEST_ENDING_MODE";  // "ending" or "road"
constexpr const char* kFolder = "RAZAD_TEST_ENDING_HOME";
constexpr const char* kKind = "RAZAD_TEST_ENDING_KIND";        // "sign-out" or "password change"
constexpr const char* kRefused = "RAZAD_TEST_ENDING_REFUSED";  // a settings file or a store that refuses the ending
constexpr const char* kStopAt = "RAZAD_TEST_ENDING_STOP";      // the write the ending is killed after
constexpr const char* kRoad = "RAZAD_TEST_ENDING_ROAD";
constexpr const char* kFirstPassword = "RAZAD_TEST_ENDING_PASSWORD";  // the first person's, after the ending

constexpr const char* kSignOut = "sign-out";
constexpr const char* kPasswordChange = "password change";
constexpr const char* kChangedPassword = "fresh-pass-9";
// More writes than an ending makes: the loop ends well before.
constexpr int kMostWrites = 60;
constexpr int kAtOnce = static_cast<int>(razad_test::kRunsAtOnce);

const std::vector<std::string> kSignIn = {"type f1 9000000001", "type f2 demo-home-1", "tap Login", "wait 10",
                                          "expect Welcome"};
const std::vector<std::string> kSignOutLines = {"tab Settings", "wait 1", "tap Logout", "tap No", "tap YES", "wait 1"};
const std::vector<std::string> kPasswordChangeLines = {
    "tab Settings", "wait 1", "tap \"Edit Profile\"", "wait 1", "tap \"Reset Password\"", "expect \"Forgot password\"",
    "type f1 9000000001", "tap Submit", "wait 1", "type f1 1", "type f2 2", "type f3 3", "type f4 4", "tap Verify",
    "expect \"You have successfully verified your OTP\"", "tap OK", "expect \"Set new password\"",
    std::string("type f1 ") + kChangedPassword, std::string("type f2 ") + kChangedPassword, "tap \"Set password\"",
    "expect \"Password was reset successfully\"", "tap OK", "wait 1"};

enum class Road { anotherPerson, registration, othersForgottenPassword, samePerson };
constexpr Road kRoads[] = {Road::anotherPerson, Road::registration, Road::othersForgottenPassword, Road::samePerson};

const char* nameOf(Road road) {
  switch (road) {
    case Road::anotherPerson: return "another person";
    case Road::registration: return "register + code";
    case Road::othersForgottenPassword: return "another's forgotten password";
    case Road::samePerson: return "the same person";
  }
  return "";
}

// Who a user id is, as the table says it.
constexpr const char* kFirst = "the first person";
constexpr const char* kOther = "the other homeowner";
constexpr const char* kNewAccount = "the new account";

// The next person's lines from the login screen, to their home.
std::vector<std::string> linesOf(Road road, const std::string& firstPassword) {
  switch (road) {
    case Road::anotherPerson:
      return {"type f1 9000000002", "type f2 demo-home-2", "tap Login", "wait 10", "expect \"New Home\""};
    case Road::registration:
      return {"tap \"Don't have account? Register\"", "type f1 Meera", "type f2 meera@example.com",
              "type f3 9123456789", "type f4 meera2024", "type f5 meera2024",
              "tap \"I agree to the terms and conditions\"", "tap Register", "type f1 1", "type f2 2", "type f3 3",
              "type f4 4", "tap Verify", "tap OK", "expect \"Name your home\"", "wait 1", "type f1 \"Sea View\"",
              "tap Create", "expect Welcome"};
    case Road::othersForgottenPassword:
      return {"tap \"Forgot password?\"", "type f1 9000000002", "tap Submit", "wait 1", "type f1 1", "type f2 2",
              "type f3 3", "type f4 4", "tap Verify", "tap OK", "expect \"Set new password\"",
              "type f1 other-pass-9", "type f2 other-pass-9", "tap \"Set password\"", "tap OK", "expect Login",
              "type f1 9000000002", "type f2 other-pass-9", "tap Login", "wait 10", "expect \"New Home\""};
    case Road::samePerson:
      return {"type f1 9000000001", "type f2 " + firstPassword, "tap Login", "wait 10", "expect \"Demo Home\""};
  }
  return {};
}

// A note's lines "key=value".
std::map<std::string, std::string> readNote(const std::string& path) {
  std::map<std::string, std::string> note;
  std::istringstream lines(readText(path));
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find('=');
    if (at != std::string::npos) note[line.substr(0, at)] = line.substr(at + 1);
  }
  return note;
}

std::string noteOf(const std::string& folder, const char* what) { return folder + "." + what; }

// How a sign-out ends, as the person is told.
enum class Outcome {
  done,        // the login screen
  notBegun,    // "Logout failed" over the home, which stays live
  unfinished,  // the login screen, saying what is left and when it goes
};

// A store that refuses the sign-out, and how the sign-out then ends: a
// settings file (the other file and the journal take its writes), the
// settings journal (nothing is stored), or what the mark names.
struct Refusal {
  std::string refused;
  Outcome outcome;
};

// The deletions a named refusal stands for, when it is not a settings file.
std::optional<razad_test::StoreRefusing> storeRefusing(const std::string& refused) {
  for (auto store : {razad_test::StoreRefusing::cacheRows, razad_test::StoreRefusing::meshPlaces})
    if (refused == razad_test::nameOf(store)) return store;
  return std::nullopt;
}

// Whether the home is live: the gateway's poll scheduled, the bridge joined.
std::string liveness() {
  const auto& poll = WiFiManager::shared().mqttTimer;
  return std::string(poll && poll->isValid() ? "polls" : "no poll") +
         (BLEManager::shared().isBridgeConnected ? ", bridge" : ", no bridge");
}

// How one ending ran, and the folder it left.
struct Ending {
  std::string kind;
  std::string refused;  // empty: none
  Outcome outcome = Outcome::done;
  int stopAt = 0;       // 0: not killed
  std::string folder;
  int status = -1;
  std::string write;  // the write it stopped after
  std::map<std::string, std::string> seen;

  static Ending of(const std::string& kind, const Refusal& refusal = {"", Outcome::done}, int stopAt = 0) {
    Ending ending;
    ending.kind = kind;
    ending.refused = refusal.refused;
    ending.outcome = refusal.outcome;
    ending.stopAt = stopAt;
    return ending;
  }
  std::string name() const {
    if (!refused.empty()) return kind + ", " + refused + " refused";
    if (stopAt) return kind + " killed after write " + std::to_string(stopAt) + " (" + write + ")";
    return kind + " done";
  }
  bool ranToItsEnd() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

// What a road saw, and the folder after it.
struct RoadRun {
  std::map<std::string, std::string> note;
  size_t setAside = 0;
  int status = -1;
};

class SignOutEndingTest : public razad_test::DemoHomeRunFixture {
 protected:
  // ---- The children ----
  void runEnding(const std::string& folder);
  void runRoad(const std::string& folder, Road road);
  // Runs `lines`; false, with what failed in `failed`, at the first that fails.
  static bool run(razad::CommandInterpreter& phone, const std::vector<std::string>& lines, std::string& failed) {
    for (const auto& line : lines)
      if (auto result = phone.execute(line); !result.ok) {
        failed = line + ": " + result.message;
        return false;
      }
    return true;
  }
  static std::string screenText() { return platform::ui::Renderer::render().text; }
  std::string whose(const std::string& uuid) const {
    if (uuid.empty()) return "no one";
    if (uuid == home_->userUuid()) return kFirst;
    if (uuid == home_->newcomers().userUuid()) return kOther;
    std::string registered;
    home_->cloud().withData([&](sim::CloudData& data) {
      if (auto* user = data.userByName("9123456789")) registered = user->uuid;
    });
    return uuid == registered ? kNewAccount : "someone unknown";
  }

  // ---- The parent ----
  static pid_t spawn(const std::vector<std::pair<std::string, std::optional<std::string>>>& variables) {
    razad_test::ChildOptions options;
    options.variables = variables;
    options.output = options.errors = razad_test::ChildOptions::kDiscard;
    return razad_test::startThisProgram("SignOutEndingTest.Child", options);
  }
  static void endOn(Ending& ending) {
    ending.folder = razad_test::makeTempDir("razad-ending-");
    std::vector<std::pair<std::string, std::optional<std::string>>> variables = {
        {kMode, "ending"}, {kFolder, ending.folder}, {kKind, ending.kind}};
    if (!ending.refused.empty()) variables.emplace_back(kRefused, ending.refused);
    if (ending.stopAt) variables.emplace_back(kStopAt, std::to_string(ending.stopAt));
    ending.status = razad_test::waitForChild(spawn(variables));
    ending.write = readText(noteOf(ending.folder, "write"));
    ending.seen = readNote(noteOf(ending.folder, "seen"));
  }
  static RoadRun take(const Ending& ending, Road road) {
    const std::string copy = razad_test::makeTempDir("razad-road-");
    std::filesystem::copy(ending.folder, copy, std::filesystem::copy_options::recursive);
    const std::string password = ending.kind == kPasswordChange && ending.ranToItsEnd() ? kChangedPassword
                                                                                          : "demo-home-1";
    RoadRun run;
    run.status = razad_test::waitForChild(spawn({{kMode, "road"},
                                                 {kFolder, copy},
                                                 {kRoad, std::to_string(static_cast<int>(road))},
                                                 {kFirstPassword, password}}));
    run.note = readNote(noteOf(copy, "road"));
    run.setAside = razad_test::entriesStartingWith(copy + "/NWCache", std::string(CacheManager::kFileName) + ".").size();
    std::remove(noteOf(copy, "road").c_str());
    razad_test::removeTree(copy);
    return run;
  }
  // Runs `work` for each item, side by side.
  template <typename T, typename F>
  static void sideBySide(std::vector<T>& items, F work) {
    razad_test::runSideBySide(items.size(), [&](size_t i) { work(items[i]); });
  }

  // The table for one kind of ending: its endings, then every road after each.
  void everyEndingAgainstEveryRoad(const std::string& kind, const std::vector<Refusal>& refusals);
  void checkRoad(const Ending& ending, Road road, const RoadRun& run);
};

void SignOutEndingTest::runEnding(const std::string& folder) {
  auto phone = startOn(folder);
  std::string failed;
  if (!run(phone, kSignIn, failed)) {
    std::fprintf(stderr, "%s\n", failed.c_str());
    _exit(3);
  }
  const std::string kind = std::getenv(kKind);
  std::optional<razad_test::RefusingRenames> refused;
  std::optional<razad_test::StoreRefusing> refusing;
  if (const char* part = std::getenv(kRefused)) {
    refusing = storeRefusing(part);
    if (!refusing) {
      refused.emplace(part);
    } else if (const std::string error = razad_test::refuseDeletions(folder, *refusing, true); !error.empty()) {
      std::fprintf(stderr, "%s\n", error.c_str());
      _exit(4);
    }
  }
  if (const char* stopAt = std::getenv(kStopAt)) razad_test::stopAtWrite(std::atoi(stopAt), noteOf(folder, "write"));
  const std::string liveBefore = liveness();
  const bool ran = run(phone, kind == kSignOut ? kSignOutLines : kPasswordChangeLines, failed);
  std::ofstream seen(noteOf(folder, "seen"));
  seen << "ran=" << (ran ? "yes" : failed) << "\n";
  const std::string screen = screenText();
  const bool failedAlert = screen.find("Logout failed") != std::string::npos;
  const bool unfinishedAlert = screen.find(local_data::kSignOutUnfinishedMessage) != std::string::npos;
  seen << "login=" << (screen.rfind("Login", 0) == 0 ? "yes" : "no") << "\n";
  seen << "failed alert=" << (failedAlert ? "yes" : "no") << "\n";
  seen << "unfinished alert=" << (unfinishedAlert ? "yes" : "no") << "\n";
  seen << "signed in=" << (platform::Keychain::shared().contains(keychain_item::kUserName) ? "yes" : "no") << "\n";
  seen << "live before=" << liveBefore << "\n";
  seen << "live=" << liveness() << "\n";
  seen.close();
  // The person leaves what they were told, and the store takes writes again
  // before the next start.
  if (failedAlert || unfinishedAlert) run(phone, {"tap OK"}, failed);
  refused.reset();
  platform::drainAllQueues();
  if (refusing) razad_test::refuseDeletions(folder, *refusing, false);
  _exit(0);
}

void SignOutEndingTest::runRoad(const std::string& folder, Road road) {
  // The tokens the ending left, as the files hold them.
  platform::FileManager::setHome(folder);
  platform::Singletons::resetAll();
  std::set<std::string> left;
  for (const char* item : {keychain_item::kToken, keychain_item::kRefreshToken})
    if (auto token = platform::Keychain::shared().string(item)) left.insert(*token);
  const bool leftSignedIn = platform::Keychain::shared().contains(keychain_item::kUserName);

  auto phone = startOn(folder);
  razad_test::CapturedLog said;  // after the start, which sets the log up afresh
  const std::string firstPassword = std::getenv(kFirstPassword);
  home_->cloud().withData([&](sim::CloudData& data) {
    data.user(home_->userUuid())->password = sha512(firstPassword);
  });
  std::ofstream note(noteOf(folder, "road"));
  note << "first=" << home_->userUuid() << "\n";
  note << "left signed in=" << (leftSignedIn ? "yes" : "no") << "\n";
  std::string failed;
  run(phone, {"wait 10"}, failed);
  const std::string start = screenText();
  const bool onHome = start.find("Welcome") != std::string::npos;
  note << "start=" << (onHome ? "home" : start.rfind("Login", 0) == 0 ? "login" : "other") << "\n";
  note << "start home=" << (start.find(sim::DemoHome::kPlaceName) != std::string::npos ? "first's" : "none") << "\n";
  // What the start left of the first person, as the files hold it.
  auto& keychain = platform::Keychain::shared();
  auto& defaults = platform::UserDefaults::standard();
  keychain.reload();
  defaults.reload();
  note << "start user=" << whose(defaults.stringIfPresent(user_default::kUserUid).value_or("")) << "\n";
  note << "start key=" << (keychain.contains(keychain_item::kCacheKeyPrefix + home_->userUuid()) ? "yes" : "no")
       << "\n";
  note << "start tokens="
       << (keychain.contains(keychain_item::kToken) || keychain.contains(keychain_item::kRefreshToken) ? "yes" : "no")
       << "\n";
  note << "start mark=" << (keychain.contains(keychain_item::kSignOutUnderway) ? "yes" : "no") << "\n";
  note << "start rows=" << razad_test::cacheRowCounts(folder, {"place"})["place"] << "\n";
  const auto places = DIZDatabaseManager::sharedInstance().fetchObjectsWithEntityName("DIZPlaceEntity");
  note << "start mesh places=" << (places ? places->size() : 0) << "\n";
  // A person still signed in signs out first, as they would.
  bool ran = !onHome || run(phone, kSignOutLines, failed);
  if (ran) ran = run(phone, {"expect Login"}, failed);
  home_->cloud().clearRequests();
  if (ran) ran = run(phone, linesOf(road, firstPassword), failed);
  platform::drainAllQueues();
  note << "ran=" << (ran ? "yes" : failed) << "\n";
  note << "opened=" << whose(defaults.stringIfPresent(user_default::kUserUid).value_or("")) << "\n";
  std::set<std::string> asked;
  bool leftUsed = false;
  for (const auto& request : home_->cloud().requests()) {
    const std::string authorization = request.header("Authorization");
    if (authorization.rfind("Bearer ", 0) != 0) continue;
    asked.insert(whose(request.bearerUser));
    if (left.count(authorization.substr(7))) leftUsed = true;
  }
  std::string askedAs;
  for (const auto& name : asked) askedAs += (askedAs.empty() ? "" : ", ") + name;
  note << "asked as=" << askedAs << "\n";
  note << "a token left used=" << (leftUsed ? "yes" : "no") << "\n";
  note << "damage=" << (said.contains("cannot be read") || said.contains("set aside") ? "yes" : "no") << "\n";
  // The keychain as the next start takes it.
  std::string stored;
  platform::readStoreFile(platform::FileManager::libraryDir(), "keychain.json", stored);
  note << "keys=" << occurrences(stored, "\"" + std::string(keychain_item::kCacheKeyPrefix)) << "\n";
  note << "first key=" << (stored.find(keychain_item::kCacheKeyPrefix + home_->userUuid()) != std::string::npos ? "yes" : "no")
       << "\n";
  note << "mark=" << (stored.find(keychain_item::kSignOutUnderway) != std::string::npos ? "yes" : "no") << "\n";
  note.close();
  _exit(0);
}

TEST_F(SignOutEndingTest, Child) {
  const char* mode = std::getenv(kMode);
  const char* folder = std::getenv(kFolder);
  if (!mode || !folder) GTEST_SKIP() << "run by the tables below";
  if (std::string(mode) == "ending") return runEnding(folder);
  runRoad(folder, static_cast<Road>(std::atoi(std::getenv(kRoad))));
}

void SignOutEndingTest::checkRoad(const Ending& ending, Road road, const RoadRun& run) {
  const auto& note = run.note;
  const auto at = [&](const char* key) {
    auto it = note.find(key);
    return it == note.end() ? std::string("(none)") : it->second;
  };
  const std::string where = ending.name() + " / " + nameOf(road);
  ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << where << ": status " << run.status;
  std::printf("%s: the start showed %s (user %s, key %s, tokens %s, mark %s, %s place rows, %s mesh places); the road "
              "%s opened %s, asked as %s%s%s\n",
              where.c_str(), at("start").c_str(), at("start user").c_str(), at("start key").c_str(),
              at("start tokens").c_str(), at("start mark").c_str(), at("start rows").c_str(),
              at("start mesh places").c_str(),
              at("ran") == "yes" ? "ran and" : ("failed (" + at("ran") + ") and").c_str(), at("opened").c_str(),
              at("asked as").c_str(), at("a token left used") == "yes" ? ", with a token the ending left" : "",
              at("damage") == "yes" ? ", said rows were unreadable or set aside" : "");
  // The restart: the first person's own home only while their whole session
  // stands (the sign-out never stored anything, or was refused); else the
  // login screen with nothing of them left.
  if (at("start") == "home") {
    EXPECT_EQ(at("left signed in"), "yes") << where;
    EXPECT_EQ(at("start home"), "first's") << where;
    EXPECT_EQ(at("start user"), kFirst) << where;
    EXPECT_EQ(at("start key"), "yes") << where;
  } else {
    EXPECT_EQ(at("start"), "login") << where;
    EXPECT_EQ(at("start user"), "no one") << where;
    EXPECT_EQ(at("start key"), "no") << where;
    EXPECT_EQ(at("start tokens"), "no") << where;
    EXPECT_EQ(at("start rows"), "0") << where;
    // The mesh store holds at most the place a start makes for itself.
    EXPECT_LE(std::atoi(at("start mesh places").c_str()), 1) << where;
  }
  EXPECT_EQ(at("start mark"), "no") << where;
  // The road: the next person's own account, asked with their own token only.
  const std::string next = road == Road::samePerson      ? kFirst
                           : road == Road::registration ? kNewAccount
                                                        : kOther;
  EXPECT_EQ(at("ran"), "yes") << where;
  EXPECT_EQ(at("opened"), next) << where;
  EXPECT_EQ(at("asked as"), next) << where;
  EXPECT_EQ(at("a token left used"), "no") << where;
  EXPECT_EQ(at("damage"), "no") << where;
  // On disk: the next person's cache key alone, no mark, nothing set aside.
  EXPECT_EQ(at("keys"), "1") << where;
  if (road != Road::samePerson) {
    EXPECT_EQ(at("first key"), "no") << where;
  }
  EXPECT_EQ(at("mark"), "no") << where;
  EXPECT_EQ(run.setAside, 0u) << where;
}

void SignOutEndingTest::everyEndingAgainstEveryRoad(const std::string& kind, const std::vector<Refusal>& refusals) {
  std::vector<Ending> endings;
  endings.push_back(Ending::of(kind));
  for (const auto& refusal : refusals) endings.push_back(Ending::of(kind, refusal));
  sideBySide(endings, [](Ending& ending) { endOn(ending); });
  // Killed after each write in turn, until one runs to its end first.
  int writes = -1;
  for (int first = 1; first <= kMostWrites && writes < 0; first += kAtOnce) {
    std::vector<Ending> stops;
    for (int k = first; k < first + kAtOnce; ++k) stops.push_back(Ending::of(kind, {"", Outcome::done}, k));
    sideBySide(stops, [](Ending& ending) { endOn(ending); });
    for (auto& stop : stops) {
      if (writes >= 0 || stop.ranToItsEnd()) {
        if (writes < 0) writes = stop.stopAt - 1;
        razad_test::removeTree(stop.folder);
        continue;
      }
      ASSERT_TRUE(WIFEXITED(stop.status) && WEXITSTATUS(stop.status) == razad_test::kStoppedAtWrite)
          << stop.name() << ": status " << stop.status;
      endings.push_back(std::move(stop));
    }
  }
  ASSERT_GT(writes, 0);
  std::printf("%s: %d writes\n", kind.c_str(), writes);

  for (const auto& ending : endings) {
    // What the ending showed: done, the login screen; nothing stored, the
    // alert over the home, which stays live; unfinished, the login screen
    // saying so.
    if (!ending.stopAt) {
      ASSERT_TRUE(ending.ranToItsEnd()) << ending.name() << ": status " << ending.status;
      const auto seen = [&](const char* key) {
        auto it = ending.seen.find(key);
        return it == ending.seen.end() ? std::string("(none)") : it->second;
      };
      std::printf("%s: %s%s, the person %s; the home %s, then %s\n", ending.name().c_str(),
                  seen("login") == "yes"          ? "the login screen"
                  : seen("failed alert") == "yes" ? "\"Logout failed\" over the settings"
                                                  : "neither the login screen nor a message",
                  seen("unfinished alert") == "yes" ? " saying what is left" : "",
                  seen("signed in") == "yes" ? "still signed in" : "signed out", seen("live before").c_str(),
                  seen("live").c_str());
      const bool notBegun = ending.outcome == Outcome::notBegun;
      EXPECT_EQ(seen("ran"), "yes") << ending.name();
      EXPECT_EQ(seen("login"), notBegun ? "no" : "yes") << ending.name();
      EXPECT_EQ(seen("failed alert"), notBegun ? "yes" : "no") << ending.name();
      EXPECT_EQ(seen("unfinished alert"), ending.outcome == Outcome::unfinished ? "yes" : "no") << ending.name();
      EXPECT_EQ(seen("signed in"), notBegun ? "yes" : "no") << ending.name();
      if (notBegun) {
        EXPECT_EQ(seen("live before").rfind("polls", 0), 0u) << ending.name();
        EXPECT_EQ(seen("live"), seen("live before")) << ending.name();
      }
    }
    std::vector<std::pair<Road, RoadRun>> runs;
    for (Road road : kRoads) runs.push_back({road, {}});
    sideBySide(runs, [&ending](std::pair<Road, RoadRun>& run) { run.second = take(ending, run.first); });
    for (const auto& [road, run] : runs) checkRoad(ending, road, run);
    razad_test::removeTree(ending.folder);
    for (const char* what : {"write", "seen"}) std::remove(noteOf(ending.folder, what).c_str());
  }
}

TEST_F(SignOutEndingTest, EverySignOutEndingAgainstEveryNextRoad) {
  using razad_test::StoreRefusing;
  everyEndingAgainstEveryRoad(kSignOut, {{"keychain.json", Outcome::done},
                                         {"Preferences.json", Outcome::done},
                                         {platform::kStoreJournalName, Outcome::notBegun},
                                         {razad_test::nameOf(StoreRefusing::cacheRows), Outcome::unfinished},
                                         {razad_test::nameOf(StoreRefusing::meshPlaces), Outcome::unfinished}});
}

TEST_F(SignOutEndingTest, EveryPasswordChangeEndingAgainstEveryNextRoad) {
  everyEndingAgainstEveryRoad(kPasswordChange, {});
}

}  // namespace
