/*
 * Support for tests that kill a run at a chosen durable write. stopAtWrite hooks the file rename,
 * the cache commit and the place-store commit into one shared counter, and exits the process with
 * kStoppedAtWrite at the k-th write, after noting which write it was. DemoHomeRunFixture clears
 * the process-wide platform state before building each new demo home and application.
 */
#include "KilledRuns.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "apps/razad/ApplicationEntry.hpp"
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

namespace razad_test {

void runSideBySide(size_t count, const std::function<void(size_t)>& run) {
  for (size_t first = 0; first < count; first += kRunsAtOnce) {
    // The jthreads join when this vector is destroyed at the end of each pass, so a batch ends
    // before the next begins. With count 10 the batches are 0–3, 4–7 and 8–9.
    std::vector<std::jthread> slots;
    for (size_t i = first; i < std::min(count, first + kRunsAtOnce); ++i) slots.emplace_back([&run, i] { run(i); });
  }
}

void stopAtWrite(int k, const std::string& note) {
  // Shared by all three hooks and never reset here, so writes keep counting across calls in one
  // process.
  static std::atomic<int> writes{0};
  static std::atomic<int> stopAt{0};
  static std::string noted;
  stopAt = k;
  noted = note;
  auto count = [](const std::string& what) {
    if (++writes != stopAt) return;
    // The note is written before _exit, so the parent can tell which write stopped the run.
    std::ofstream(noted) << what;
    _exit(kStoppedAtWrite);
  };
  platform::detail::setRenameHookForTesting([count](const std::string& from, const std::string& to) {
    // The rename happens before counting, so the k-th file is already in place when the process
    // exits.
    const int renamed = std::rename(from.c_str(), to.c_str());
    count(to.substr(to.rfind('/') + 1) + " put in place");
    return renamed;
  });
  // The cache hook is set only when a connection exists now.
  if (auto connection = CacheManager::shared().connection())
    connection->afterCommitForTesting([count] { count("a cache commit"); });
  DIZDatabaseManager::sharedInstance().persistentStoreCoordinator()->setBeforeCommitHookForTesting(
      [count] { count("before a place-store commit"); });
}

std::string readText(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t occurrences(const std::string& text, const std::string& of) {
  size_t count = 0;
  // Matches do not overlap: "aa" is found once in "aaa".
  for (size_t at = text.find(of); at != std::string::npos; at = text.find(of, at + of.size())) ++count;
  return count;
}

void DemoHomeRunFixture::TearDown() {
  razad::setPeerDirectory(nullptr);
  home_.reset();
  AppTest::TearDown();
}

razad::CommandInterpreter DemoHomeRunFixture::startOn(const std::string& folder) {
  // The peer directory and the old home are dropped before the queues drain and the singletons
  // reset, so nothing left from the last run points into the freed home.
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

}  // namespace razad_test
