/*
 * Drives the application's life cycle, posting delegate calls and notifications in the platform's
 * order. It keeps weak references to windows, records incoming and outgoing links, and decides
 * which links open from the scheme and host sets.
 */
#include "platform/ui/Application.hpp"

#include <algorithm>
#include <cctype>

#include "platform/NotificationCenter.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"
#include "platform/ui/Storyboard.hpp"
#include "platform/ui/Window.hpp"

namespace platform::ui {

std::string urlScheme(const std::string& url) {
  const auto colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  std::string scheme = url.substr(0, colon);
  if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return {};
  for (char& c : scheme) {
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
    c = static_cast<char>(std::tolower(u));
  }
  return scheme;
}

std::string urlHost(const std::string& url) {
  // Without "://" there is no host, so "mailto:a@b" gives "".
  const auto start = url.find("://");
  if (start == std::string::npos) return {};
  std::string rest = url.substr(start + 3);
  const auto at = rest.find('@');
  const auto end = rest.find_first_of("/?#");
  if (at != std::string::npos && (end == std::string::npos || at < end)) rest = rest.substr(at + 1);
  rest = rest.substr(0, rest.find_first_of("/?#:"));
  std::transform(rest.begin(), rest.end(), rest.begin(), [](unsigned char c) { return std::tolower(c); });
  return rest;
}

Application& Application::shared() { return ResettableSingleton<Application>::get(); }

Application::Application() = default;

void Application::launch(std::shared_ptr<ApplicationDelegate> delegate, const Value::Map& options) {
  delegate_ = std::move(delegate);
  state_ = ApplicationState::Inactive;
  // Without a delegate the application stays inactive and nothing is posted.
  if (!delegate_) return;
  if (!delegate_->window) delegate_->window = std::make_shared<Window>();
  // The main storyboard's first screen, when it names one, as the main
  // interface settings give it; the window shows after launch if the
  // delegate did not show it.
  auto window = delegate_->window;
  if (!window->rootViewController()) {
    if (auto initial = Storyboard::main().instantiateInitialViewController()) window->setRootViewController(initial);
  }
  delegate_->didFinishLaunching(options);
  // The window is shown only if it is still hidden, has a screen, and the delegate kept it as its
  // window; didFinishLaunching's result is not used.
  if (window->isHidden() && window->rootViewController() && delegate_->window == window) window->makeKeyAndVisible();
  NotificationCenter::defaultCenter().post(kDidFinishLaunchingNotification);
  setState(ApplicationState::Active);
  delegate_->didBecomeActive();
  NotificationCenter::defaultCenter().post(kDidBecomeActiveNotification);
}

void Application::setState(ApplicationState state) { state_ = state; }

void Application::enterBackground() {
  if (state_ == ApplicationState::Background) return;
  auto& center = NotificationCenter::defaultCenter();
  // From Inactive the resign step is skipped.
  if (state_ == ApplicationState::Active) {
    if (delegate_) delegate_->willResignActive();
    center.post(kWillResignActiveNotification);
  }
  setState(ApplicationState::Background);
  if (delegate_) delegate_->didEnterBackground();
  center.post(kDidEnterBackgroundNotification);
}

void Application::enterForeground() {
  // Only a backgrounded application comes to the foreground.
  if (state_ != ApplicationState::Background) return;
  auto& center = NotificationCenter::defaultCenter();
  if (delegate_) delegate_->willEnterForeground();
  center.post(kWillEnterForegroundNotification);
  setState(ApplicationState::Active);
  if (delegate_) delegate_->didBecomeActive();
  center.post(kDidBecomeActiveNotification);
}

void Application::terminate() {
  // The state is left unchanged.
  if (delegate_) delegate_->willTerminate();
  NotificationCenter::defaultCenter().post(kWillTerminateNotification);
}

std::vector<std::shared_ptr<Window>> Application::windows() const {
  std::vector<std::shared_ptr<Window>> out;
  for (const auto& w : windows_) {
    if (auto strong = w.lock(); strong && !strong->isHidden()) out.push_back(strong);
  }
  // Hidden and expired windows are left out. The stable sort keeps add order within a level, and
  // re-adding a window moves it last.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->windowLevel < b->windowLevel; });
  return out;
}

std::shared_ptr<Window> Application::keyWindow() const {
  auto key = key_.lock();
  return key && !key->isHidden() ? key : nullptr;
}

void Application::addWindow(const std::shared_ptr<Window>& window) {
  // Also prunes windows that have gone away.
  std::erase_if(windows_, [&](const auto& w) { return w.expired() || w.lock() == window; });
  windows_.push_back(window);
}

void Application::makeKeyWindow(const std::shared_ptr<Window>& window) {
  key_ = window;
  addWindow(window);
}

bool Application::deliverURL(const std::string& url, const Value::Map& options) {
  // Recorded even when no delegate answers, in which case the result is false.
  received_.push_back(url);
  return delegate_ && delegate_->openURL(url, options);
}

bool Application::deliverUniversalLink(const std::string& url) {
  received_.push_back(url);
  return delegate_ && delegate_->continueUserActivity(UserActivity{UserActivity::kBrowsingWeb, url});
}

bool Application::canOpenURL(const std::string& url) const {
  const std::string scheme = urlScheme(url);
  return !scheme.empty() && openableSchemes_.count(scheme) > 0;
}

void Application::open(const std::string& url, bool universalLinksOnly, std::function<void(bool)> completion) {
  bool opened;
  if (universalLinksOnly) {
    opened = urlScheme(url) == "https" && universalLinkHosts_.count(urlHost(url)) > 0;
  } else {
    opened = canOpenURL(url);
  }
  opened_.push_back({url, universalLinksOnly, opened});
  // Posted, so the completion runs after open returns.
  if (completion) RunLoop::main().post([completion = std::move(completion), opened] { completion(opened); });
}

void Application::setCanOpenScheme(const std::string& scheme, bool canOpen) {
  std::string lower = scheme;
  // Lower-cased to match urlScheme's output.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (canOpen) {
    openableSchemes_.insert(lower);
  } else {
    openableSchemes_.erase(lower);
  }
}

void Application::addUniversalLinkHost(const std::string& host) {
  std::string lower = host;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  universalLinkHosts_.insert(lower);
}

int Application::beginBackgroundTask(const std::string&) {
  ++tasksBegun_;
  // Identifiers start at 1 and only increase; endBackgroundTask does not check them.
  return nextTask_++;
}

void Application::endBackgroundTask(int) { ++tasksEnded_; }

}  // namespace platform::ui
