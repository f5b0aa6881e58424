#pragma once
// A phone for the screen benchmarks: a fresh home folder (a new temporary
// folder, every singleton reset, the log silenced, the main run loop on its
// test clock) and the application's layers started under a launched window.
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/FileManager.hpp"
#include "platform/Log.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"
#include "platform/ui/Application.hpp"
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

}  // namespace bench_app
