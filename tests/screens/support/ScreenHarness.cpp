/*
 * Runs each screen test against a simulated cloud and an in-process application. SetUp points the
 * cloud settings at the simulated cloud, lets the subclass seed it, registers the application
 * layers, marks the network reachable, routes usage events to a recorder, and launches a delegate
 * whose window fills the main screen. Most helpers drain the main queue before reading, so work a
 * screen has queued is done before anything is inspected. TearDown drains, stops the cloud,
 * releases the delegate, runs the base teardown, and destroys the cloud last.
 */
#include "screens/support/ScreenHarness.hpp"

#include <algorithm>

#include "apps/razad/CommandInterpreter.hpp"
#include "apps/razad/ApplicationEntry.hpp"
#include "startup/StartupRegistration.hpp"
#include "platform/Reachability.hpp"
#include "platform/Settings.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/TabBarController.hpp"
#include "platform/ui/Window.hpp"
#include "screens/ScreenScenes.hpp"
#include "utilities/AlertViewController.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/Helper.hpp"
#include "utilities/KeyWindowBanner.hpp"

namespace razad_test {

using namespace platform::ui;

// Collects usage events under a mutex. usageEvents copies them under the same lock.
struct ScreenHarness::Recorder : UsageReportSink {
  std::mutex mutex;
  std::vector<UsageEvent> events;
  void logEvent(const std::string& name, const std::optional<platform::Value::Map>& parameters) override {
    std::lock_guard lock(mutex);
    events.push_back({name, parameters});
  }
};

void ScreenHarness::SetUp() {
  AppTest::SetUp();
  platform::Settings::set("cloud.oauth.clientSecret", "harness-client-secret");
  platform::Settings::set("cloud.tenantUid", "pwwxyslqx");
  platform::Settings::set("cloud.requestTimeout", "5");
  cloud_ = std::make_unique<sim::SimulatedCloud>();
  cloud_->start();
  // The base URL and certificate folder are known only once the cloud has started.
  platform::Settings::set("cloud.baseUrl", cloud_->apiBaseUrl());
  platform::Settings::set("cloud.certificatesDir", cloud_->certificateFolder());
  // The Internet probe asks the simulated cloud, never a public address.
  platform::Settings::set("net.probeUrl", cloud_->origin() + "/probe");
  // A subclass hook that runs after the cloud settings are in place, so the seeded data exists
  // before start-up creates the session.
  populateCloud(*cloud_);
  // After the cloud's address and certificates are set: start-up makes the
  // cloud session.
  registerApplicationLayers();
  // Reachable is set before any screen is shown, so the screens start out online.
  setReachable(true);

  recorder_ = std::make_shared<Recorder>();
  AnalyticsManager::shared().setSink(recorder_);

  delegate_ = std::make_shared<ApplicationDelegate>();
  delegate_->window = std::make_shared<Window>(Screen::main().bounds());
  delegate_->window->setRootViewController(std::make_shared<ViewController>());
  Application::shared().launch(delegate_);
  delegate_->window->makeKeyAndVisible();
}

void ScreenHarness::TearDown() {
  // Queued work is drained while the cloud is still up, so late requests are not made to a stopped
  // server.
  drain();
  cloud_->stop();
  delegate_.reset();
  AppTest::TearDown();
  cloud_.reset();
}

Window& ScreenHarness::window() { return *delegate_->window; }

// Wraps the screen in a new navigation controller and makes it the window's root, replacing the
// previous root.
std::shared_ptr<NavigationController> ScreenHarness::show(std::shared_ptr<ViewController> screen) {
  auto navigation = std::make_shared<NavigationController>(std::move(screen));
  window().setRootViewController(navigation);
  window().makeKeyAndVisible();
  drain();
  return navigation;
}

// Starts from the topmost presented controller. If it is a tab bar, its selected tab is used. If
// it is a navigation controller, its visible controller is returned; otherwise the controller
// itself.
std::shared_ptr<ViewController> ScreenHarness::visibleScreen() {
  drain();
  auto top = window().topPresentedController();
  if (auto tabs = std::dynamic_pointer_cast<TabBarController>(top)) top = tabs->selectedViewController();
  if (auto navigation = std::dynamic_pointer_cast<NavigationController>(top)) return navigation->visibleViewController();
  return top;
}

// Builds a fresh interpreter on the test clock for each command. A failure is reported with the
// message and the screen text but does not stop the test, and it returns false.
bool ScreenHarness::run(const std::string& command) {
  razad::CommandInterpreter interpreter(razad::CommandInterpreter::Clock::Test);
  const razad::CommandResult result = interpreter.execute(command);
  drain();
  EXPECT_TRUE(result.ok) << command << ": " << result.message << "\n" << screenText();
  return result.ok;
}

bool ScreenHarness::type(const std::string& reference, const std::string& text) {
  return run("type \"" + reference + "\" \"" + text + "\"");
}

std::string ScreenHarness::screenText() {
  drain();
  return Renderer::render().text;
}

// Returns nullopt when the banner has no label or the label is not in a window, so a dismissed
// toast reads as none.
std::optional<std::string> ScreenHarness::lastToast() {
  drain();
  const auto& label = Helper::banner().label();
  if (!label || !label->window()) return std::nullopt;
  return label->text();
}

std::shared_ptr<AlertController> ScreenHarness::alert() {
  drain();
  return std::dynamic_pointer_cast<AlertController>(window().topPresentedController());
}

// Each ASSERT here returns from this helper only, so on a failure the calling test continues with
// the alert unanswered.
void ScreenHarness::answerAlert(const std::string& title, const std::string& action) {
  auto shown = alert();
  ASSERT_TRUE(shown);
  ASSERT_EQ(shown->title(), title);
  ASSERT_TRUE(shown->tapAction(action));
  drain();
}

// Searches only the root's direct children and returns the text of the first custom alert whose
// label still exists.
std::optional<std::string> ScreenHarness::customAlertText() {
  drain();
  auto root = window().rootViewController();
  if (!root) return std::nullopt;
  for (const auto& child : root->children())
    if (auto custom = std::dynamic_pointer_cast<AlertViewController>(child))
      if (auto label = custom->decpLabel.lock()) return label->text();
  return std::nullopt;
}

const ProgressHUD::State& ScreenHarness::overlay() {
  drain();
  return ProgressHUD::state();
}

std::vector<UsageEvent> ScreenHarness::usageEvents() {
  drain();
  std::lock_guard lock(recorder_->mutex);
  return recorder_->events;
}

bool ScreenHarness::hasUsageEvent(const std::string& name) {
  auto events = usageEvents();
  return std::any_of(events.begin(), events.end(), [&](const UsageEvent& e) { return e.name == name; });
}

// Only the first event with that name is looked at. If it lacks parameters or the key, the result
// is nullopt even when a later event has them.
std::optional<platform::Value> ScreenHarness::usageParameter(const std::string& name, const std::string& parameter) {
  for (const auto& event : usageEvents()) {
    if (event.name != name) continue;
    if (!event.parameters) return std::nullopt;
    auto it = event.parameters->find(parameter);
    if (it == event.parameters->end()) return std::nullopt;
    return it->second;
  }
  return std::nullopt;
}

std::vector<std::string> ScreenHarness::openedLinks() {
  std::vector<std::string> links;
  for (const auto& opened : Application::shared().openedURLs()) links.push_back(opened.url);
  return links;
}

// Reachable means WiFi with an SSID and the reachable flag; unreachable means no connection kind,
// no flags and no SSID.
void ScreenHarness::setReachable(bool reachable) {
  platform::NetworkState state;
  state.reachable = reachable;
  state.kind = reachable ? platform::ConnectionKind::WiFi : platform::ConnectionKind::None;
  state.flags = reachable ? platform::Reachability::kReachable : 0;
  state.ssid = reachable ? std::optional<std::string>("HomeWiFi") : std::nullopt;
  platform::Reachability::shared().setState(state);
}

}  // namespace razad_test
