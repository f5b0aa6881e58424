// bench-deps: screens razad_launcher
// The sign-in reply of a homeowner whose place holds 500 loads (4 floors x 5
// rooms x 5 switch boards x 5 loads) handled from the sign-in screen to the
// home tab drawn: the reply read, the pass phrase made, the place parsed and
// handed to the mesh store, the place tree written to the enciphered cache
// (waited for), the window's root swapped and the screen rendered.
// Target: under 50 ms per sign-in, store writes included.
#include <benchmark/benchmark.h>

#include "BenchApplication.hpp"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "apps/razad/ApplicationEntry.hpp"
#include "cache/CacheManager.hpp"
#include "startup/StartupRegistration.hpp"
#include "platform/Dispatch.hpp"
#include "platform/FileManager.hpp"
#include "platform/Log.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"
#include "platform/ui/Application.hpp"
#include "app/model/User.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Storyboard.hpp"
#include "platform/ui/TabBarController.hpp"
#include "platform/ui/Window.hpp"
#include "screens/account/LoginViewController.hpp"
#include "FiveHundredLoads.hpp"

namespace {

using platform::Json;
using namespace platform::ui;

struct HomeTabs : TabBarController {
  HomeTabs() {
    auto home = std::make_shared<ViewController>();
    home->setTitle("Home");
    setViewControllers({home});
  }
};

void BM_SignInReplyToHomeTab(benchmark::State& state) {
  const std::string folder = bench_app::freshHome("signin");
  if (folder.empty()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  auto delegate = bench_app::launch([] { Storyboard::registerScene("Main", "HomeTabBarController", [] { return std::make_shared<HomeTabs>(); }); });

  const Json reply = fiveHundredLoadSignInReply();
  User sent;
  sent.firstName = "9876543210";
  size_t drawn = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto login = LoginViewController::instantiate();
    delegate->window->setRootViewController(std::make_shared<NavigationController>(login));
    delegate->window->makeKeyAndVisible();
    platform::drainAllQueues();
    state.ResumeTiming();

    login->handleLoginResponse(reply, sent);
    platform::drainAllQueues();  // the cache's place tree written
    drawn += Renderer::render().text.size();
  }
  benchmark::DoNotOptimize(drawn);
  delegate->window->setRootViewController(nullptr);
  platform::drainAllQueues();
  platform::Singletons::resetAll();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_SignInReplyToHomeTab)->Unit(benchmark::kMillisecond);

}  // namespace
