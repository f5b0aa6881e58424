// bench-deps: app
// A cold start of the application to its first screen on a stored session
// (target: under 50 ms): fresh singletons on a home folder where the last run
// left a signed-in user on the home screen with a cache and a mesh store,
// then the application object's launch of a new application delegate until
// the first screen is the window's root.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "startup/AppDelegate.hpp"
#include "cache/CacheManager.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
#include "platform/FileManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Window.hpp"

namespace {

// The home folder as a previous run leaves it.
std::string storedSession() {
  const auto path = std::filesystem::temp_directory_path() / "razad-bench-app-start";
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  platform::FileManager::setHome(path.string());
  platform::Singletons::resetAll();
  platform::RunLoop::main().useTestClock();
  platform::Keychain::shared().set("UserName", "9000000001");
  platform::UserDefaults::standard().set("userUid", "bench-user");
  platform::UserDefaults::standard().set("view.type", "zone");
  CacheManager::shared().migrateDatabase();
  auto& store = DIZDatabaseManager::sharedInstance();
  store.managedObjectContext().insertNewObject("DIZPlaceEntity")->setValue("name", "Home");
  store.saveContext();
  platform::RunLoop::main().drain();
  platform::Singletons::resetAll();
  return path.string();
}

void BM_ColdStartToFirstScreen(benchmark::State& state) {
  const auto home = storedSession();
  for (auto _ : state) {
    state.PauseTiming();
    platform::Singletons::resetAll();
    platform::RunLoop::main().useTestClock();
    platform::Keychain::shared().reload();
    platform::UserDefaults::standard().reload();
    state.ResumeTiming();
    platform::ui::Application::shared().launch(std::make_shared<AppDelegate>());
    benchmark::DoNotOptimize(platform::ui::Application::shared().delegate()->window->rootViewController());
    state.PauseTiming();
    platform::RunLoop::main().drain();
    state.ResumeTiming();
  }
  platform::Singletons::resetAll();
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_ColdStartToFirstScreen)->Unit(benchmark::kMillisecond);

}  // namespace
