#pragma once
// The SmartConfig reply listener: one IPv4 and one IPv6 UDP socket bound to
// the same port (the settings "smartconfig.listenAddress4"/"6" give the
// addresses; port 0 lets the system pick). A receive returns a datagram only
// when it has exactly the expected length.
//
// Invariants: the sockets stay open until close(), which the owner calls once
// no thread can be inside a receive; interrupt() never closes them. After
// interrupt() every receive returns nothing at once, and a receive that is
// blocked wakes (a poll on the socket and a wake descriptor). The receive
// time-out is also set as SO_RCVTIMEO (whole seconds and microseconds).
//
// Transitions:
//   open --interrupt()--> interrupted (receives fail at once) --close()--> closed
//   open --close()--> closed
//
// Threads: receive on one listener thread; interrupt() and
// setSocketTimeout() from any thread; close() by the owner as above.
#include <sys/time.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/Bytes.hpp"

class SCUDPSocketServer {
 public:
  static constexpr size_t kBufferSize = 64;

  // None when a socket cannot be set up (reported on the log).
  static std::unique_ptr<SCUDPSocketServer> create(int port, int timeoutMillisecond);
  ~SCUDPSocketServer();
  SCUDPSocketServer(const SCUDPSocketServer&) = delete;
  SCUDPSocketServer& operator=(const SCUDPSocketServer&) = delete;

  bool setSocketTimeout(int timeoutMillisecond);
  std::optional<platform::Bytes> receiveSpecLenBytes4(size_t length);
  std::optional<platform::Bytes> receiveSpecLenBytes6(size_t length);
  void interrupt();
  void close();
  int port() const { return port_; }
  // The IPv4 socket's SO_RCVTIMEO as the system holds it.
  timeval socketTimeout4() const;

 private:
  SCUDPSocketServer() = default;
  bool setUp(int port, int timeoutMillisecond);
  std::optional<platform::Bytes> receive(int fd, size_t length, const char* failure, const char* closedByPeer);

  int fd4_ = -1, fd6_ = -1, wakeFd_ = -1;
  int port_ = 0;
  std::atomic<int> timeoutMillisecond_{0};
  std::atomic<bool> interrupted_{false};
  bool isClosed_ = false;
  mutable std::mutex lock_;
};
