#pragma once
// The SmartConfig sender: one IPv4 and one IPv6 UDP socket. A target of four
// dot-separated parts takes the IPv4 socket (SO_BROADCAST is turned on first
// for the broadcast address); any other is resolved as an IPv6 host. Send
// errors are reported and sending goes on. The pause after each datagram is
// taken on the worker clock (platform/WorkerClock), so tests step it.
//
// Threads: the sending thread calls the send operations and close();
// interrupt() may come from any thread (an atomic flag, seen after the
// current datagram and its pause). The sending thread closes the client at
// the end of an interrupted send; close() has effect once.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Bytes.hpp"

class SCUDPSocketClient {
 public:
  // None when a socket cannot be made.
  static std::unique_ptr<SCUDPSocketClient> create();
  ~SCUDPSocketClient();
  SCUDPSocketClient(const SCUDPSocketClient&) = delete;
  SCUDPSocketClient& operator=(const SCUDPSocketClient&) = delete;

  void sendDataWithBytesArray2(const std::vector<platform::ByteView>& data, const std::string& targetHostName,
                               int port, int intervalMillisecond);
  // The payloads offset to offset + count - 1.
  void sendDataWithBytesArray2(const std::vector<platform::ByteView>& data, size_t offset, size_t count,
                               const std::string& targetHostName, int port, int intervalMillisecond);
  void interrupt() { isStop_ = true; }
  void close();
  bool isClosed() const;
  // Whether the IPv4 socket has SO_BROADCAST on.
  bool isBroadcastEnabled() const;

 private:
  SCUDPSocketClient(int fd4, int fd6) : fd4_(fd4), fd6_(fd6) {}
  void sendRange(int fd, const void* address, unsigned addressLength, const std::vector<platform::ByteView>& data,
                 size_t offset, size_t count, int intervalMillisecond);

  int fd4_, fd6_;
  std::atomic<bool> isStop_{false};
  bool isClosed_ = false;
  mutable std::mutex lock_;
};
