#pragma once
// A phone for the screen benchmarks: a fresh home folder (a new temporary
// folder, every singleton reset, the log silenced, the main run loop on its
// test clock) and the application's layers started under a launched window.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "cache/CacheManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/FileManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/Log.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"
#include "startup/StartupRegistration.hpp"

namespace bench_app {

// The new home folder, or "" when none could be made; `name` tells the
// folders apart.
inline std::string freshHome(const std::string& name) {
  std::string folder = "/tmp/razad-bench-" + name + "-XXXXXX";
  if (!::mkdtemp(folder.data())) return {};
  platform::FileManager::setHome(folder);
  platform::Singletons::resetAll();
  platform::Log::setSink([](std::string_view, std::string_view) {});
  platform::RunLoop::main().useTestClock();
  return folder;
}

// Starts the application's layers, lets `beforeLaunch` replace scenes, and
// launches a delegate with a full-screen window.
inline std::shared_ptr<platform::ui::ApplicationDelegate> launch(const std::function<void()>& beforeLaunch = {}) {
  registerApplicationLayers();
  if (beforeLaunch) beforeLaunch();
  auto delegate = std::make_shared<platform::ui::ApplicationDelegate>();
  delegate->window = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
  platform::ui::Application::shared().launch(delegate);
  return delegate;
}

// A launched phone in a fresh home folder, signed in as "user-1" at the place
// "place-1" with its cache open (no `delegate` when no folder could be made).
// At the end the window lets its screens go, every singleton is reset and the
// folder removed.
class Phone {
 public:
  explicit Phone(const std::string& name) : folder(freshHome(name)) {
    if (folder.empty()) return;
    delegate = launch();
    platform::UserDefaults::standard().set("userUid", "user-1");
    platform::Keychain::shared().set("PlaceUID", "place-1");
    CacheManager::shared().setupDatabase();
    platform::drainAllQueues();
  }
  ~Phone() {
    if (delegate) delegate->window->setRootViewController(nullptr);
    platform::drainAllQueues();
    platform::Singletons::resetAll();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  Phone(const Phone&) = delete;
  Phone& operator=(const Phone&) = delete;

  // `screen` at the root of a navigation stack in the shown window, settled.
  void show(std::shared_ptr<platform::ui::ViewController> screen) {
    delegate->window->setRootViewController(std::make_shared<platform::ui::NavigationController>(std::move(screen)));
    delegate->window->makeKeyAndVisible();
    platform::drainAllQueues();
  }

  // A blank screen at the root of the shown window, for a screen that opens
  // only through its open(opener, ...): the opened screen is then settled by
  // settle().
  platform::ui::ViewController& opener() {
    auto root = std::make_shared<platform::ui::ViewController>();
    show(root);
    return *root;
  }
  void settle() { platform::drainAllQueues(); }

  std::string folder;
  std::shared_ptr<platform::ui::ApplicationDelegate> delegate;
};

}  // namespace bench_app
