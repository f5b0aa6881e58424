#include "platform/NetworkThread.hpp"

// Invariants:
//  - An exchange is in exactly one of: `incoming_` (handed over, not yet
//    seen by the network thread), `running_` (its easy handle is in the multi
//    handle), or ended (end() has run, once).
//  - Every start() queues one drive() after adding to `incoming_`, so an
//    exchange is always picked up, also when a drive() was just returning.
//  - drive() returns only with both `incoming_` and `running_` empty, so the
//    queue "network" is idle exactly when no exchange is in flight.
//
// Transitions of an exchange
//   handed over  --start()-->         incoming
//   incoming     --adoptIncoming()--> running (or ended when it is stopped
//                                     already or has no handle)
//   running      --endStopped()-->    ended (cancelled or timed out)
//   running      --endFinished()-->   ended (libcurl finished it)

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/Log.hpp"
#include "platform/SecureClear.hpp"

namespace platform {
namespace {

// Longest wait on the sockets; wake() and libcurl's own timers cut it short.
constexpr int kLongestPollMilliseconds = 1000;

}  // namespace

CURLcode readyCurl() {
  static const CURLcode ready = [] {
    const CURLcode result =
        curl_global_init_mem(CURL_GLOBAL_DEFAULT, std::malloc, freeCleared, reallocCleared, ::strdup, std::calloc);
    if (result != CURLE_OK)
      Log::write("network", std::string("libcurl could not be made ready: ") + curl_easy_strerror(result));
    return result;
  }();
  return ready;
}

NetworkThread& NetworkThread::shared() {
  // Never destroyed: exchanges may end while the process exits.
  static NetworkThread* thread = new NetworkThread();
  return *thread;
}

NetworkThread::NetworkThread() {
  // Without libcurl, or without a multi handle, every exchange ends at once
  // with CURLE_FAILED_INIT.
  if (readyCurl() == CURLE_OK) multi_ = curl_multi_init();
  queue_ = DispatchQueue::serial("network");
}

void NetworkThread::start(std::shared_ptr<NetworkTransfer> transfer) {
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(transfer));
  }
  queue_->async([this] { drive(); });
  wake();
}

void NetworkThread::wake() {
  if (multi_) curl_multi_wakeup(multi_);
}

void NetworkThread::waitIdle() { queue_->waitIdle(); }

void NetworkThread::drive() {
  for (;;) {
    adoptIncoming();
    endStopped();
    if (running_.empty()) return;
    int active = 0;
    curl_multi_perform(multi_, &active);
    endFinished();
    if (running_.empty()) continue;  // look for new exchanges before returning
    long suggested = -1;
    curl_multi_timeout(multi_, &suggested);
    int wait = suggested < 0 ? kLongestPollMilliseconds
                             : static_cast<int>(std::min<long>(suggested, kLongestPollMilliseconds));
    curl_multi_poll(multi_, nullptr, 0, wait, nullptr);
  }
}

void NetworkThread::adoptIncoming() {
  std::vector<std::shared_ptr<NetworkTransfer>> arrived;
  {
    std::lock_guard lock(mutex_);
    arrived.swap(incoming_);
  }
  for (auto& transfer : arrived) {
    if (transfer->stopRequested()) {
      transfer->end(CURLE_ABORTED_BY_CALLBACK);
      continue;
    }
    CURL* easy = multi_ ? transfer->begin() : nullptr;
    if (!easy || curl_multi_add_handle(multi_, easy) != CURLM_OK) {
      transfer->end(CURLE_FAILED_INIT);
      continue;
    }
    running_.emplace(easy, std::move(transfer));
  }
}

void NetworkThread::endStopped() {
  for (auto it = running_.begin(); it != running_.end();) {
    if (!it->second->stopRequested()) {
      ++it;
      continue;
    }
    curl_multi_remove_handle(multi_, it->first);
    auto transfer = std::move(it->second);
    it = running_.erase(it);
    transfer->end(CURLE_ABORTED_BY_CALLBACK);
  }
}

void NetworkThread::endFinished() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    CURLcode result = message->data.result;
    auto it = running_.find(easy);
    curl_multi_remove_handle(multi_, easy);  // `message` is invalid from here
    if (it == running_.end()) continue;
    auto transfer = std::move(it->second);
    running_.erase(it);
    transfer->end(result);
  }
}

}  // namespace platform
