#pragma once
// The application on a fresh phone for start-up tests: the AppTest fixture,
// usage events recorded, the phone on Wi-Fi without a probe answer, and
// helpers to launch the application delegate and read the window's root.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "startup/AppDelegate.hpp"
#include "platform/Reachability.hpp"
#include "platform/Settings.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Window.hpp"
#include "support/AppTest.hpp"
#include "support/RefusingPort.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/UsageReportSink.hpp"

namespace app_test {

class RecordingSink : public UsageReportSink {
 public:
  void logEvent(const std::string& name, const std::optional<platform::Value::Map>&) override {
    std::lock_guard lock(mutex_);
    names_.push_back(name);
  }
  std::vector<std::string> names() {
    std::lock_guard lock(mutex_);
    return names_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> names_;
};

class AppFixture : public razad_test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    events = std::make_shared<RecordingSink>();
    AnalyticsManager::shared().setSink(events);
    // Nothing answers the probe unless a test says so.
    platform::Settings::set("net.probeUrl", noProbeAnswer_.url("/"));
    onNetwork(platform::ConnectionKind::Cellular);
  }

  static void onNetwork(platform::ConnectionKind kind, std::optional<std::string> ssid = std::nullopt) {
    const unsigned flags = kind == platform::ConnectionKind::None       ? 0u
                           : kind == platform::ConnectionKind::Cellular ? platform::Reachability::kReachable |
                                                                              platform::Reachability::kIsWWAN
                                                                        : platform::Reachability::kReachable;
    platform::Reachability::shared().setState({.reachable = kind != platform::ConnectionKind::None,
                                               .kind = kind,
                                               .flags = flags,
                                               .ssid = std::move(ssid),
                                               .bssid = std::nullopt});
  }

  // Launches a fresh application delegate and runs the queues.
  std::shared_ptr<AppDelegate> launch() {
    auto delegate = std::make_shared<AppDelegate>();
    platform::ui::Application::shared().launch(delegate);
    drain();
    return delegate;
  }

  static std::shared_ptr<platform::ui::ViewController> root() {
    auto delegate = platform::ui::Application::shared().delegate();
    return delegate && delegate->window ? delegate->window->rootViewController() : nullptr;
  }

  // The scene shown: the identifier of the root, or of the root of the
  // navigation controller at the root; "" when there is none.
  static std::string shownScene(bool* insideNavigation = nullptr) {
    auto top = root();
    if (insideNavigation) *insideNavigation = false;
    if (auto nav = std::dynamic_pointer_cast<platform::ui::NavigationController>(top)) {
      if (insideNavigation) *insideNavigation = true;
      top = nav->viewControllers().empty() ? nullptr : nav->viewControllers().front();
    }
    return top ? top->storyboardIdentifier : "";
  }

  // Signs out, then serves the run loop until the login screen shows and
  // whatever the sign-out set going has ended.
  ::testing::AssertionResult signOutToLogin(AppDelegate& delegate) {
    delegate.signOut();
    auto shown = runUntil([] { return shownScene() == "LoginViewController"; }, "the login screen after sign-out");
    if (shown) drain();
    return shown;
  }

  std::shared_ptr<RecordingSink> events;

 private:
  razad_test::RefusingPort noProbeAnswer_;  // the probe's address: nothing answers there
};

}  // namespace app_test
