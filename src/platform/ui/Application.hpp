#pragma once
// The application object: its delegate, its state (active, inactive, in the
// background) with the platform's notifications, its windows, the links it
// receives (URLs and universal links, recorded) and the links it asks the
// system to open (recorded; which schemes the phone can open is set by tests
// and the launcher).
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Value.hpp"

namespace platform::ui {

class Window;

enum class ApplicationState { Active, Inactive, Background };

struct UserActivity {
  static constexpr const char* kBrowsingWeb = "NSUserActivityTypeBrowsingWeb";
  std::string activityType;
  std::optional<std::string> webpageURL;
};

class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;
  // The application's window; the application object makes it before launch.
  std::shared_ptr<Window> window;

  virtual bool didFinishLaunching(const Value::Map& /*options*/) { return true; }
  virtual void didBecomeActive() {}
  virtual void willResignActive() {}
  virtual void didEnterBackground() {}
  virtual void willEnterForeground() {}
  virtual void willTerminate() {}
  virtual bool openURL(const std::string& /*url*/, const Value::Map& /*options*/) { return false; }
  virtual bool continueUserActivity(const UserActivity& /*activity*/) { return false; }
};

class Application {
 public:
  static constexpr const char* kDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
  static constexpr const char* kDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
  static constexpr const char* kWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
  static constexpr const char* kDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
  static constexpr const char* kWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
  static constexpr const char* kWillTerminateNotification = "UIApplicationWillTerminateNotification";

  static Application& shared();

  // Life cycle, as the system drives it.
  // Launch: gives the delegate a window (unless it has one) holding the
  // main storyboard's initial screen (when one is set), calls
  // didFinishLaunching, shows the window if the delegate did not, then makes
  // the application active.
  void launch(std::shared_ptr<ApplicationDelegate> delegate, const Value::Map& options = {});
  std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_; }
  ApplicationState applicationState() const { return state_; }
  void enterBackground();
  void enterForeground();
  void terminate();

  // Windows that have been made visible, by level then order (last on top).
  std::vector<std::shared_ptr<Window>> windows() const;
  std::shared_ptr<Window> keyWindow() const;

  // Links arriving from outside; the delegate's answer is returned.
  bool deliverURL(const std::string& url, const Value::Map& options = {});
  bool deliverUniversalLink(const std::string& url);
  const std::vector<std::string>& receivedLinks() const { return received_; }

  // Links the application asks the system to open.
  struct OpenedURL {
    std::string url;
    bool universalLinksOnly = false;
    bool opened = false;
  };
  bool canOpenURL(const std::string& url) const;
  // Records the request; the completion gets whether something opened it, on
  // the main queue. With universalLinksOnly only an installed application
  // that claims the https address's host opens it.
  void open(const std::string& url, bool universalLinksOnly = false, std::function<void(bool)> completion = {});
  const std::vector<OpenedURL>& openedURLs() const { return opened_; }
  // What the phone can open: by default http, https, tel, mailto and sms.
  void setCanOpenScheme(const std::string& scheme, bool canOpen);
  // An installed application that answers universal links of `host`.
  void addUniversalLinkHost(const std::string& host);

  // Background tasks are counted only.
  int beginBackgroundTask(const std::string& name = {});
  void endBackgroundTask(int identifier);
  int backgroundTasksBegun() const { return tasksBegun_; }
  int backgroundTasksEnded() const { return tasksEnded_; }

  bool isIdleTimerDisabled = false;

  // Internal: kept by Window.
  void addWindow(const std::shared_ptr<Window>& window);
  void makeKeyWindow(const std::shared_ptr<Window>& window);

  Application();

 private:
  void setState(ApplicationState state);

  std::shared_ptr<ApplicationDelegate> delegate_;
  ApplicationState state_ = ApplicationState::Inactive;
  std::vector<std::weak_ptr<Window>> windows_;
  std::weak_ptr<Window> key_;
  std::vector<std::string> received_;
  std::vector<OpenedURL> opened_;
  std::set<std::string> openableSchemes_{"http", "https", "tel", "mailto", "sms"};
  std::set<std::string> universalLinkHosts_;
  int nextTask_ = 1;
  int tasksBegun_ = 0, tasksEnded_ = 0;
};

// The scheme of a URL in lower case ("" when it has none), and its host.
std::string urlScheme(const std::string& url);
std::string urlHost(const std::string& url);

}  // namespace platform::ui
