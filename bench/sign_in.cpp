// bench-deps: screens razad_launcher
// The sign-in reply of a homeowner whose place holds 500 loads (4 floors x 5
// rooms x 5 switch boards x 5 loads) handled from the sign-in screen to the
// home tab drawn: the reply read, the pass phrase made, the place parsed and
// handed to the mesh store, the place tree written to the enciphered cache
// (waited for), the window's root swapped and the screen rendered.
// Target: under 50 ms per sign-in, store writes included.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "apps/razad/ApplicationEntry.hpp"
#include "cache/CacheManager.hpp"
#include "app/StartupRegistration.hpp"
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

namespace {

using platform::Json;
using namespace platform::ui;

std::string uid(const char* kind, int a, int b = 0, int c = 0, int d = 0) {
  char text[64];
  std::snprintf(text, sizeof text, "%.8s-%04x-%04x-%04x-%012x", kind, a, b, c, d);
  return text;
}

// The cloud's sign-in reply for a place of 500 loads.
Json signInReply() {
  const std::string placeUid = uid("place000", 1);
  Json floors = Json::array();
  int deviceId = 32769;
  for (int f = 0; f < 4; ++f) {
    Json rooms = Json::array();
    for (int r = 0; r < 5; ++r) {
      Json boards = Json::array();
      for (int b = 0; b < 5; ++b) {
        Json loads = Json::array();
        for (int l = 0; l < 5; ++l)
          loads.push_back({{"uuid", uid("load0000", f, r, b, l)}, {"name", "Load " + std::to_string(l)},
                           {"status", l % 2}, {"ordinal", l}, {"deviceId", deviceId}, {"deviceType", "Light"},
                           {"roomUid", uid("room0000", f, r)}, {"placeUid", placeUid}});
        boards.push_back({{"uid", uid("board000", f, r, b)}, {"deviceId", deviceId++}, {"name", "Board"},
                          {"deviceType", "SWITCH"}, {"deviceHash", 1000 + b}, {"dmKey", "00112233445566778899aabbccddeeff"},
                          {"roomUid", uid("room0000", f, r)}, {"placeUid", placeUid}, {"devices", loads}});
      }
      rooms.push_back({{"uuid", uid("room0000", f, r)}, {"name", "Room " + std::to_string(r)},
                       {"roomType", "Bedroom"}, {"floorUid", uid("floor000", f)}, {"placeUid", placeUid},
                       {"switchboards", boards}});
    }
    floors.push_back({{"uuid", uid("floor000", f)}, {"name", "Floor " + std::to_string(f)}, {"placeUid", placeUid},
                      {"rooms", rooms}});
  }
  return {{"id", 7},
          {"uuid", "user-0000-bench"},
          {"firstName", "Asha"},
          {"status", 1},
          {"passphraseRandomPos", 3},
          {"passphraseSalt", "salt"},
          {"passphraseHashSalt", "hashSalt"},
          {"otp", 0},
          {"place", {{"uuid", placeUid}, {"name", "Home"}, {"status", 0}, {"floors", floors}}}};
}

struct HomeTabs : TabBarController {
  HomeTabs() {
    auto home = std::make_shared<ViewController>();
    home->setTitle("Home");
    setViewControllers({home});
  }
};

void BM_SignInReplyToHomeTab(benchmark::State& state) {
  char folder[] = "/tmp/razad-bench-signin-XXXXXX";
  if (!::mkdtemp(folder)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  platform::FileManager::setHome(folder);
  platform::Singletons::resetAll();
  platform::Log::setSink([](std::string_view, std::string_view) {});
  platform::RunLoop::main().useTestClock();
  registerApplicationLayers();
  Storyboard::registerScene("Main", "HomeTabBarController", [] { return std::make_shared<HomeTabs>(); });
  auto delegate = std::make_shared<ApplicationDelegate>();
  delegate->window = std::make_shared<Window>(Screen::main().bounds());
  Application::shared().launch(delegate);

  const Json reply = signInReply();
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
