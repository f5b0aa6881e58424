// bench-deps: screens app razad_launcher
// Signing out of a place of 500 loads from the settings tab to the login
// screen drawn: the "YES" of the sign-out question, the user's keychain items
// and defaults removed, the connections stopped, the mesh places deleted, the
// enciphered cache emptied on its queue (waited for, the login screen follows
// it) and the window's root swapped. Each round first signs in again (not
// timed). Target: under 100 ms per sign-out, the cache wipe included.
#include <benchmark/benchmark.h>

#include "BenchApplication.hpp"

#include <unistd.h>

#include <filesystem>

#include "FiveHundredLoads.hpp"
#include "startup/AppDelegate.hpp"
#include "startup/StartupRegistration.hpp"
#include "app/model/User.hpp"
#include "platform/Dispatch.hpp"
#include "platform/FileManager.hpp"
#include "platform/Log.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Storyboard.hpp"
#include "platform/ui/TabBarController.hpp"
#include "platform/ui/Window.hpp"
#include "screens/account/LoginViewController.hpp"
#include "screens/settings/SettingsSeams.hpp"
#include "screens/settings/SettingsViewController.hpp"

namespace {

using namespace platform::ui;

struct AppSignOut : SignOutHook {
  std::shared_ptr<AppDelegate> app;
  void signOut(std::function<void(bool)> ended) override { app->signOut(std::move(ended)); }
};

void BM_SignOutToLogin(benchmark::State& state) {
  const std::string folder = bench_app::freshHome("signout");
  if (folder.empty()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  auto delegate = bench_app::launch([] { Storyboard::registerScene("Main", "HomeTabBarController", [] { return std::make_shared<TabBarController>(); }); });
  AppSignOut hook;
  hook.app = std::make_shared<AppDelegate>();
  hook.app->window = delegate->window;
  auto* registered = SignOutSeam::get();
  SignOutSeam::set(&hook);

  const platform::Json reply = fiveHundredLoadSignInReply();
  User sent;
  sent.firstName = "9876543210";
  size_t drawn = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto login = LoginViewController::instantiate();
    delegate->window->setRootViewController(std::make_shared<NavigationController>(login));
    platform::drainAllQueues();
    login->handleLoginResponse(reply, sent);
    platform::drainAllQueues();
    auto settings = SettingsViewController::instantiate();
    delegate->window->setRootViewController(std::make_shared<NavigationController>(settings));
    settings->confirmLogout();
    platform::drainAllQueues();
    auto question = std::dynamic_pointer_cast<AlertController>(settings->presentedViewController());
    state.ResumeTiming();

    if (question) question->tapAction("YES");
    platform::drainAllQueues();  // the cache emptied, then the login screen
    drawn += Renderer::render().text.size();
  }
  benchmark::DoNotOptimize(drawn);
  SignOutSeam::set(registered);
  delegate->window->setRootViewController(nullptr);
  platform::drainAllQueues();
  platform::Singletons::resetAll();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_SignOutToLogin)->Unit(benchmark::kMillisecond);

}  // namespace
