/*
 * Keeps a phone–watch session in memory: state flags, the current application context and every
 * context that was accepted, all guarded by one mutex. Setters change a flag under the lock and
 * release it before report posts the delegate callback to the session's own serial queue. The
 * callback runs there only if the weak delegate still lives. updateApplicationContext fails with a
 * watch-domain error before activation, or once after a test arms failNext_. The destructor calls
 * waitIdle on the queue because each posted task captures this.
 */
#include "platform/WatchSession.hpp"

#include <atomic>

#include "platform/Dispatch.hpp"
#include "platform/Singletons.hpp"

namespace platform {
namespace {

constexpr const char* kWatchErrorDomain = "WCErrorDomain";
constexpr long long kNotActivated = 7004;  // the session is not activated
constexpr long long kUpdateFailed = 7010;  // the context could not be written

std::atomic<bool>& supported() {
  // A function-local atomic, shared by every session, so support can be read or set from any
  // thread without the session lock; it starts true.
  static std::atomic<bool> value{true};
  return value;
}

}  // namespace

WatchSession& WatchSession::defaultSession() { return ResettableSingleton<WatchSession>::get(); }
bool WatchSession::isSupported() { return supported().load(); }
void WatchSession::setSupported(bool value) { supported().store(value); }

WatchSession::WatchSession() : queue_(DispatchQueue::serial("watch session")) {}

WatchSession::~WatchSession() { queue_->waitIdle(); }

void WatchSession::setDelegate(std::weak_ptr<WatchSessionDelegate> delegate) {
  std::lock_guard lock(mutex_);
  delegate_ = std::move(delegate);
}

void WatchSession::activateSession() {
  std::lock_guard lock(mutex_);
  activated_ = true;
}

bool WatchSession::isActivated() const {
  std::lock_guard lock(mutex_);
  return activated_;
}

bool WatchSession::isPaired() const {
  std::lock_guard lock(mutex_);
  return paired_;
}

bool WatchSession::isWatchAppInstalled() const {
  std::lock_guard lock(mutex_);
  return installed_;
}

bool WatchSession::isReachable() const {
  std::lock_guard lock(mutex_);
  return reachable_;
}

void WatchSession::setPaired(bool paired) {
  {
    std::lock_guard lock(mutex_);
    paired_ = paired;
  }
  // The lock is released first because report takes mutex_ itself, and std::mutex is not
  // recursive.
  report([](WatchSessionDelegate& d, WatchSession& s) { d.sessionWatchStateDidChange(s); });
}

void WatchSession::setWatchAppInstalled(bool installed) {
  {
    std::lock_guard lock(mutex_);
    installed_ = installed;
  }
  report([](WatchSessionDelegate& d, WatchSession& s) { d.sessionWatchStateDidChange(s); });
}

void WatchSession::setReachable(bool reachable) {
  {
    std::lock_guard lock(mutex_);
    reachable_ = reachable;
  }
  report([](WatchSessionDelegate& d, WatchSession& s) { d.sessionReachabilityDidChange(s); });
}

bool WatchSession::updateApplicationContext(const Value::Map& context, Error* error) {
  std::lock_guard lock(mutex_);
  if (!activated_ || failNext_) {
    // The flag is read before it is cleared, so an armed test failure wins: armed and not
    // activated gives 7010, and the flag is used up either way.
    const bool failed = failNext_;
    failNext_ = false;
    if (error) *error = Error(kWatchErrorDomain, failed ? kUpdateFailed : kNotActivated, {});
    return false;
  }
  context_ = context;
  // sent_ keeps a copy of every accepted context until clearSentContexts.
  sent_.push_back(context);
  return true;
}

Value::Map WatchSession::applicationContext() const {
  std::lock_guard lock(mutex_);
  return context_;
}

std::vector<Value::Map> WatchSession::sentContexts() const {
  std::lock_guard lock(mutex_);
  return sent_;
}

void WatchSession::clearSentContexts() {
  std::lock_guard lock(mutex_);
  sent_.clear();
}

void WatchSession::failNextUpdateForTesting() {
  std::lock_guard lock(mutex_);
  failNext_ = true;
}

void WatchSession::receiveApplicationContextFromWatch(const Value::Map& context) {
  // The map is captured by value because the caller's map may be gone when the queue runs.
  report([context](WatchSessionDelegate& d, WatchSession& s) { d.didReceiveApplicationContext(s, context); });
}

void WatchSession::report(std::function<void(WatchSessionDelegate&, WatchSession&)> call) {
  std::weak_ptr<WatchSessionDelegate> delegate;
  {
    std::lock_guard lock(mutex_);
    // The delegate is fixed when the call is posted; a later setDelegate does not redirect it. If
    // the delegate is released before the task runs, nothing is called.
    delegate = delegate_;
  }
  queue_->async([this, delegate, call = std::move(call)] {
    if (auto d = delegate.lock()) call(*d, *this);
  });
}

}  // namespace platform
