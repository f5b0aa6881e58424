#pragma once
// One exchange of a URL session, from dataTask() to its completion.
//
// Made on the thread that calls dataTask() (the main thread in the
// application). From then on:
//  - the network thread owns the easy handle and the reply being read
//    (begin(), libcurl's callbacks, end());
//  - the main thread owns the completion and the time-out timers
//    (armTimers(), the timers' blocks, deliver());
//  - `stop_` (why the exchange should end early) and `lastActivity_` (run-loop
//    time of the last byte moved) are atomics that both threads use.
//
// Invariants: the completion runs at most once, on the main thread (the
// first of the network thread's outcome, a time-out or an early failure
// wins); both timers are invalidated when it runs. The body read so far is
// never larger than the session's reply limit.
//
// Transitions
//   made       --fail()-->        outcome posted (bad request, nothing sent)
//   made       --NetworkThread--> running       begin()
//   running    --libcurl done-->  outcome posted end()
//   running    --cancel()-->      stop: cancelled, outcome posted by end()
//   running    --a time-out-->    stop: timed out, delivered at once    timeOut()
//   outcome    --main queue-->    delivered                             deliver()
#include <atomic>
#include <memory>
#include <optional>

#include "platform/NetworkThread.hpp"
#include "platform/RunLoop.hpp"
#include "platform/URLSession.hpp"
#include "platform/URLSessionTrust.hpp"

namespace platform {

// What the tasks of one session share; a task keeps it alive while it runs.
struct SessionState {
  explicit SessionState(URLSessionConfiguration resolved) : configuration(std::move(resolved)), trust(configuration) {}
  const URLSessionConfiguration configuration;  // maximumReplyBytes always set
  SessionTrust trust;                           // network thread
  std::atomic<uint64_t> nextIdentifier{1};
};

class SessionTransfer final : public NetworkTransfer,
                              public URLSessionTask,
                              public std::enable_shared_from_this<SessionTransfer> {
 public:
  SessionTransfer(std::shared_ptr<SessionState> session, URLRequest request, URLSession::Completion completion);
  ~SessionTransfer() override;
  SessionTransfer(const SessionTransfer&) = delete;
  SessionTransfer& operator=(const SessionTransfer&) = delete;

  // URLSessionTask, any thread.
  void cancel() override;
  uint64_t identifier() const override { return identifier_; }

  // Main thread: arms the request (idle) and resource time-outs.
  void armTimers();
  // Any thread: ends the task with `error` without sending anything.
  void fail(Error error);

  // NetworkTransfer, network thread.
  CURL* begin() override;
  bool stopRequested() const override { return stop_.load() != Stop::none; }
  void end(CURLcode result) override;

 private:
  enum class Stop { none, cancelled, timedOut };
  struct Outcome {
    std::optional<HTTPResponse> response;
    Bytes body;
    std::optional<Error> error;
  };
  struct Reply;  // what libcurl's callbacks fill in (network thread)

  // Main thread.
  void deliver(Outcome outcome);
  void post(Outcome outcome);
  void idleTimerFired();
  void timeOut();
  std::shared_ptr<Timer> scheduleIdleTimer(double seconds);

  // Network thread.
  Outcome outcomeOf(CURLcode result);
  void setMethodAndBody(CURL* easy);
  void noteActivity();

  static size_t onBody(char* data, size_t size, size_t count, void* user);
  static size_t onHeader(char* data, size_t size, size_t count, void* user);
  static int onProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded);
  static CURLcode onSslContext(CURL*, void* context, void* user);

  const std::shared_ptr<SessionState> session_;
  URLRequest request_;  // not changed until the destructor clears it
  const uint64_t identifier_;
  const double idleSeconds_;
  const double resourceSeconds_;
  std::atomic<Stop> stop_{Stop::none};
  std::atomic<double> lastActivity_;

  // Main thread.
  URLSession::Completion completion_;
  bool delivered_ = false;
  std::shared_ptr<Timer> idleTimer_;
  std::shared_ptr<Timer> resourceTimer_;

  // Network thread.
  std::unique_ptr<Reply> reply_;
};

}  // namespace platform
