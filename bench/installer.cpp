// bench-deps: setup_mesh app
// The installer flow and the association wizard: storing a downloaded place
// of 500 loads through the status agent (the old place deleted and the new
// one written in one cache transaction, then "zone" recorded; target: under
// 200 ms), and redrawing the wizard's list of 100 devices after a tick of a
// check-box (the table reloaded and the screen rendered; target: under
// 16 ms).
#include <benchmark/benchmark.h>

#include "BenchApplication.hpp"

#include <unistd.h>

#include "FiveHundredLoads.hpp"
#include "cache/CacheManager.hpp"
#include "mesh/app/ZUZozevDevice.hpp"
#include "platform/Dispatch.hpp"
#include "platform/FileManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/Log.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"
#include "setup/mesh/ElectricianConfigAgent.hpp"
#include "setup/mesh/ScanViewController.hpp"

namespace {

using namespace platform::ui;

bool freshPhone(benchmark::State& state, const char* name) {
  if (!bench_app::freshHome(name).empty()) return true;
  state.SkipWithError("no temporary folder");
  return false;
}

void BM_StoreDownloadedPlace(benchmark::State& state) {
  if (!freshPhone(state, "installer")) return;
  platform::Keychain::shared().set("UserName", "9876543210");
  platform::UserDefaults::standard().set("userUid", "user-0000-bench");
  CacheManager::shared().setupDatabase();
  platform::drainAllQueues();
  const platform::Json place = fiveHundredLoadSignInReply()["place"];
  auto& defaults = platform::UserDefaults::standard();
  for (auto _ : state) {
    state.PauseTiming();
    defaults.set("view.type", "configuration");
    state.ResumeTiming();
    ElectricianConfigAgent::shared().storePlace(place);
    platform::drainAllQueues();
    state.PauseTiming();
    if (defaults.stringIfPresent("view.type") != "zone") state.SkipWithError("the place was not stored");
    state.ResumeTiming();
  }
  platform::Singletons::resetAll();
}
BENCHMARK(BM_StoreDownloadedPlace)->Unit(benchmark::kMillisecond);

void BM_RedrawScanListOf100(benchmark::State& state) {
  if (!freshPhone(state, "scan")) return;
  auto delegate = bench_app::launch();
  auto screen = ScanViewController::instantiate();
  if (!screen) return state.SkipWithError("no scan scene");
  delegate->window->setRootViewController(std::make_shared<NavigationController>(screen));
  delegate->window->makeKeyAndVisible();
  platform::drainAllQueues();
  for (int i = 0; i < 100; ++i) {
    auto device = ZUZozevDevice::create();
    const std::string name = "Kas Light " + std::to_string(i);
    device->appearanceShortname = platform::Bytes(name.begin(), name.end());
    screen->battenArray.push_back(device);
  }
  int tick = 0;
  size_t drawn = 0;
  for (auto _ : state) {
    screen->selectButtonAction(tick++ % 100);
    drawn += Renderer::render().text.size();
  }
  benchmark::DoNotOptimize(drawn);
  delegate->window.reset();
  platform::Singletons::resetAll();
}
BENCHMARK(BM_RedrawScanListOf100)->Unit(benchmark::kMillisecond);

}  // namespace
