#pragma once
// The phone's session with its companion watch (the watch framework's
// role), as a stand-in that records instead of sending: whether sessions are
// supported, the watch paired, its application installed and reachable are
// set by tests or the launcher; every application context the phone sets is
// kept in order; a context from the watch can be injected.
//
// Like the real framework, the session reports to its delegate on a serial
// queue of its own, never on the main thread: a change of the paired or
// installed state, of the reachability, and a context received.
//
// Thread: the settings and the recorded contexts are guarded, so any thread
// may read or set them.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/Error.hpp"
#include "platform/Value.hpp"

namespace platform {

class DispatchQueue;
class WatchSession;

class WatchSessionDelegate {
 public:
  virtual ~WatchSessionDelegate() = default;
  virtual void sessionWatchStateDidChange(WatchSession& /*session*/) {}
  virtual void sessionReachabilityDidChange(WatchSession& /*session*/) {}
  virtual void didReceiveApplicationContext(WatchSession& /*session*/, const Value::Map& /*context*/) {}
};

class WatchSession {
 public:
  static WatchSession& defaultSession();
  // Whether this phone supports watch sessions (true unless a test says no).
  static bool isSupported();
  static void setSupported(bool supported);

  void setDelegate(std::weak_ptr<WatchSessionDelegate> delegate);
  void activateSession();
  bool isActivated() const;

  bool isPaired() const;
  bool isWatchAppInstalled() const;
  bool isReachable() const;
  // Each change is reported to the delegate on the session's queue.
  void setPaired(bool paired);
  void setWatchAppInstalled(bool installed);
  void setReachable(bool reachable);

  // Replaces the application context. Fails (false, `error` filled) before
  // activation, and once after failNextUpdateForTesting().
  bool updateApplicationContext(const Value::Map& context, Error* error = nullptr);
  Value::Map applicationContext() const;
  // Every context set, in order.
  std::vector<Value::Map> sentContexts() const;
  void clearSentContexts();
  void failNextUpdateForTesting();

  // The watch sends a context: handed to the delegate on the session's queue.
  void receiveApplicationContextFromWatch(const Value::Map& context);

  WatchSession();
  ~WatchSession();

 private:
  void report(std::function<void(WatchSessionDelegate&, WatchSession&)> call);

  mutable std::mutex mutex_;
  std::weak_ptr<WatchSessionDelegate> delegate_;
  bool activated_ = false;
  bool paired_ = false;
  bool installed_ = false;
  bool reachable_ = false;
  bool failNext_ = false;
  Value::Map context_;
  std::vector<Value::Map> sent_;
  std::shared_ptr<DispatchQueue> queue_;
};

}  // namespace platform
