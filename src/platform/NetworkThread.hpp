#pragma once
// The one network thread of the process: it drives every HTTP exchange of
// every URL session through one libcurl multi handle, so no exchange holds a
// worker of the global pool while it waits on the network.
//
// The thread is the worker of the serial queue "network": it runs while
// exchanges are in flight and goes idle when none is, so drainAllQueues()
// waits for exchanges that are moving and a test never sleeps for a reply.
// start() and wake() may be called from any thread; everything else of the
// multi handle runs on the network thread.
#include <curl/curl.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Dispatch.hpp"

namespace platform {

// One exchange as the network thread sees it.
class NetworkTransfer {
 public:
  virtual ~NetworkTransfer() = default;
  // Network thread: the easy handle to drive, owned by the transfer; null
  // when it cannot be made.
  virtual CURL* begin() = 0;
  // Any thread: true once the exchange should end now (cancelled, timed out).
  virtual bool stopRequested() const = 0;
  // Network thread, exactly once: the exchange is over (its handle is out of
  // the multi handle). `result` is libcurl's, or CURLE_ABORTED_BY_CALLBACK
  // after a stop request.
  virtual void end(CURLcode result) = 0;
};

// Makes libcurl ready for the process, once, before any other libcurl call:
// from then on it lets go of every block through the clearing allocator (its
// buffers hold request headers with tokens, and reply bodies). CURLE_OK, or
// why libcurl could not be made ready (then no exchange is started).
CURLcode readyCurl();

class NetworkThread {
 public:
  static NetworkThread& shared();

  // Hands an exchange to the network thread. Any thread.
  void start(std::shared_ptr<NetworkTransfer> transfer);
  // Makes the network thread look at stop requests now. Any thread.
  void wake();
  // Blocks until no exchange is in flight (for tests; never on the network
  // thread).
  void waitIdle();

 private:
  NetworkThread();
  // Network thread: runs every exchange until none is left.
  void drive();
  void adoptIncoming();
  void endStopped();
  void endFinished();

  CURLM* multi_ = nullptr;
  std::shared_ptr<DispatchQueue> queue_;
  std::mutex mutex_;  // guards incoming_
  std::vector<std::shared_ptr<NetworkTransfer>> incoming_;
  std::map<CURL*, std::shared_ptr<NetworkTransfer>> running_;  // network thread only
};

}  // namespace platform
