// The demo homeowner's first sign-in stopped after each of its durable writes
// in turn (a file put in place, a cache commit, a place-store commit): a
// child process runs the application from a fresh home folder, signs in and
// exits at its k-th write; the next start on that folder must show the login
// screen or the signed-in home with its rooms, never a home that nothing
// fills. k runs from 1 until a child signs in to the end without reaching its
// write, four at a time: each of four slots runs its child and then that
// child's next start, so that on a busy machine the run, a minute of
// processor time, gets the share of four processes (ctest counts it as four
// of its jobs).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "apps/razad/ApplicationEntry.hpp"
#include "apps/razad/CommandInterpreter.hpp"
#include "LauncherProcess.hpp"
#include "apps/razad/PeerCommand.hpp"
#include "cache/CacheManager.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
#include "mesh/app/DIZPersistentStoreCoordinator.hpp"
#include "platform/Dispatch.hpp"
#include "platform/FileManager.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Settings.hpp"
#include "platform/Singletons.hpp"
#include "platform/ui/Application.hpp"
#include "sim/home/DemoHome.hpp"
#include "support/AppTest.hpp"
#include "support/ChildProcess.hpp"

namespace {

constexpr const char* kStopAtWrite = "RAZAD_TEST_STOP_AT_WRITE";
constexpr const char* kChildHome = "RAZAD_TEST_CHILD_HOME";
constexpr int kStopped = 7;
// More writes than a sign-in makes: the loop ends well before.
constexpr int kMostWrites = 60;

const char* const kSignIn[] = {"type f1 9000000001", "type f2 demo-home-1", "tap Login", "wait 10"};

class SignInKillTest : public razad_test::AppTest {
 protected:
  void TearDown() override {
    razad::setPeerDirectory(nullptr);
    home_.reset();
    AppTest::TearDown();
  }

  // A new application on `folder`, on the demo home, as a launch would start it.
  razad::CommandInterpreter startOn(const std::string& folder) {
    razad::setPeerDirectory(nullptr);
    home_.reset();
    platform::drainAllQueues();
    platform::FileManager::setHome(folder);
    platform::Settings::reset();
    platform::Singletons::resetAll();
    platform::RunLoop::main().reset();
    platform::RunLoop::main().useTestClock();
    home_ = std::make_unique<sim::DemoHome>();
    home_->start();
    razad::setPeerDirectory(&home_->cloud().peers());
    platform::ui::Application::shared().launch(razad::makeApplicationDelegate());
    return razad::CommandInterpreter(razad::CommandInterpreter::Clock::Test);
  }

  // This test program again, running only the child below on `folder`; its
  // process id, or -1.
  static pid_t spawnChild(int stopAt, const std::string& folder) {
    razad_test::ChildOptions options;
    options.variables = {{kStopAtWrite, std::to_string(stopAt)}, {kChildHome, folder}};
    options.output = options.errors = razad_test::ChildOptions::kDiscard;
    return razad_test::startThisProgram("SignInKillTest.ChildSignsInAndStopsAtItsWrite", options);
  }

  // A child stopped at its write, then the next start on its folder.
  struct Stop {
    int status = -1;    // the child's, as waitpid gives it
    std::string shown;  // what the next start printed
  };
  static Stop stopAndStartAgain(int stopAt, const std::string& nextStart) {
    const std::string folder = razad_test::makeTempDir("razad-kill-");
    Stop stop;
    stop.status = razad_test::waitForChild(spawnChild(stopAt, folder));
    // The next start, a launcher of its own: the first screen it printed,
    // then the floor page.
    stop.shown = razad_test::runLauncherScript(folder, nextStart).printed;
    razad_test::removeTree(folder);
    return stop;
  }

  std::unique_ptr<sim::DemoHome> home_;
};

// Counts the durable writes from now on and exits the process at the k-th:
// after a file is renamed into place or a cache commit reaches its log, and
// before a place-store commit (the state after the write before it).
void stopAtWrite(int k) {
  static std::atomic<int> writes{0};
  static std::atomic<int> stopAt{0};
  stopAt = k;
  auto count = [] {
    if (++writes == stopAt) _exit(kStopped);
  };
  platform::detail::setRenameHookForTesting([count](const std::string& from, const std::string& to) {
    const int renamed = std::rename(from.c_str(), to.c_str());
    count();
    return renamed;
  });
  if (auto connection = CacheManager::shared().connection()) connection->afterCommitForTesting(count);
  DIZDatabaseManager::sharedInstance().persistentStoreCoordinator()->setBeforeCommitHookForTesting(count);
}

TEST_F(SignInKillTest, ChildSignsInAndStopsAtItsWrite) {
  const char* stopAt = std::getenv(kStopAtWrite);
  const char* folder = std::getenv(kChildHome);
  if (!stopAt || !folder) GTEST_SKIP() << "run by EachStopLeavesTheLoginScreenOrTheHomeWithItsRooms";
  auto phone = startOn(folder);
  stopAtWrite(std::atoi(stopAt));
  for (const char* line : kSignIn) {
    const auto result = phone.execute(line);
    if (!result.ok) _exit(3);
  }
  platform::drainAllQueues();
  _exit(0);
}

TEST_F(SignInKillTest, EachStopLeavesTheLoginScreenOrTheHomeWithItsRooms) {
  const std::string nextStart = std::string(RAZAD_SOURCE_DIR) + "/tests/apps/restart/next_start.txt";
  int homes = 0, logins = 0;
  int writes = -1;  // known once a child signs in to the end
  // Four slots at a time, each on its own folder.
  constexpr int kAtOnce = 4;
  for (int first = 1; first <= kMostWrites && writes < 0; first += kAtOnce) {
    std::vector<Stop> stops(kAtOnce);
    {
      std::vector<std::jthread> slots;
      for (int i = 0; i < kAtOnce; ++i)
        slots.emplace_back([&stops, i, first, &nextStart] {
          stops[static_cast<size_t>(i)] = stopAndStartAgain(first + i, nextStart);
        });
    }
    for (int i = 0; i < kAtOnce; ++i) {
      const int stopAt = first + i;
      const auto& [status, shown] = stops[static_cast<size_t>(i)];
      ASSERT_TRUE(WIFEXITED(status)) << "write " << stopAt << ": status " << status;
      const int code = WEXITSTATUS(status);
      ASSERT_TRUE(code == kStopped || code == 0) << "write " << stopAt << ": exit " << code;
      // The sign-in ended before that write: every write has been cut.
      if (code == 0 && writes < 0) writes = stopAt - 1;

      const size_t start = shown.find("> screen");
      ASSERT_NE(start, std::string::npos) << "write " << stopAt << "\n" << shown;
      const std::string firstScreen = shown.substr(start, shown.find("----", start) - start);
      if (firstScreen.find("Mobile number") != std::string::npos) {
        ++logins;
        continue;
      }
      ++homes;
      EXPECT_NE(firstScreen.find("Welcome"), std::string::npos) << "write " << stopAt << "\n" << shown;
      EXPECT_NE(firstScreen.find(sim::DemoHome::kPlaceName), std::string::npos) << "write " << stopAt << "\n" << shown;
      const std::string floors = shown.substr(start + firstScreen.size());
      EXPECT_NE(floors.find("Ground Floor"), std::string::npos) << "write " << stopAt << "\n" << shown;
      EXPECT_NE(floors.find("| Living Room |"), std::string::npos) << "write " << stopAt << "\n" << shown;
    }
  }
  std::printf("sign-in stopped at each of %d writes: %d starts on the login screen, %d on the home\n", writes,
              logins, homes);
  EXPECT_GT(writes, 0);
  EXPECT_GT(logins, 0);
  EXPECT_GT(homes, 1);  // the runs that signed in to the end among them
}

}  // namespace
