#pragma once
// The fixture in which screens are tested on the simulated home: a fresh
// home folder on the test clock (AppTest), the simulated cloud over HTTPS on
// loopback with the cloud client pointed at it, the network reachable over
// Wi-Fi, and a launched application whose window shows the screens under
// test. A test drives them with the launcher's commands ("tap b2",
// `type("Mobile", "9876543210")`, `expect("Welcome")`) and reads what a person
// would have seen: the screen text, the last toast, the alert on top, the
// progress overlay, the usage events recorded and the links opened.
//
// The cloud starts empty; `populateCloud` is where a fixture puts its
// accounts and places (the demo home, once it exists, goes there too).
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/Value.hpp"
#include "platform/ui/ProgressHUD.hpp"
#include "platform/ui/ViewController.hpp"
#include "sim/cloud/SimulatedCloud.hpp"
#include "support/AppTest.hpp"

namespace platform::ui {
class AlertController;
class ApplicationDelegate;
class NavigationController;
class Window;
}  // namespace platform::ui

namespace razad_test {

struct UsageEvent {
  std::string name;
  std::optional<platform::Value::Map> parameters;
};

class ScreenHarness : public AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Accounts and places the cloud starts with; nothing by default.
  virtual void populateCloud(sim::SimulatedCloud&) {}

  sim::SimulatedCloud& cloud() { return *cloud_; }
  platform::ui::Window& window();

  // The screen inside a new navigation controller, as the window's root
  // (how the start-up shows its first screen). Returns the navigation.
  std::shared_ptr<platform::ui::NavigationController> show(std::shared_ptr<platform::ui::ViewController> screen);
  // The screen the person looks at: the top of the window's navigation (or
  // its root), or what that presents.
  std::shared_ptr<platform::ui::ViewController> visibleScreen();
  template <typename T>
  std::shared_ptr<T> visible() {
    return std::dynamic_pointer_cast<T>(visibleScreen());
  }

  // One launcher command (tap, type, erase, back, wait, expect, open ...);
  // fails the test with the launcher's message when the command fails.
  bool run(const std::string& command);
  bool tap(const std::string& reference) { return run("tap \"" + reference + "\""); }
  bool type(const std::string& reference, const std::string& text);
  bool expect(const std::string& text) { return run("expect \"" + text + "\""); }
  std::string screenText();

  // What a person saw.
  std::optional<std::string> lastToast();        // the general toast, while shown
  std::shared_ptr<platform::ui::AlertController> alert();  // the platform alert on top
  // Taps `action` on the platform alert on top, which must be titled `title`.
  void answerAlert(const std::string& title, const std::string& action);
  std::optional<std::string> customAlertText();  // the app's custom alert, while shown
  const platform::ui::ProgressHUD::State& overlay();
  std::vector<UsageEvent> usageEvents();
  bool hasUsageEvent(const std::string& name);
  // The parameter of the first usage event of that name, or nothing.
  std::optional<platform::Value> usageParameter(const std::string& name, const std::string& parameter);
  std::vector<std::string> openedLinks();

  // Network reachability as the phone reports it.
  void setReachable(bool reachable);

 private:
  struct Recorder;
  std::unique_ptr<sim::SimulatedCloud> cloud_;
  std::shared_ptr<Recorder> recorder_;
  std::shared_ptr<platform::ui::ApplicationDelegate> delegate_;
};

}  // namespace razad_test
