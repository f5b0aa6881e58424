/*
 * Sends SmartConfig payload lists as UDP datagrams, one per payload, over an IPv4 or an IPv6
 * socket that create() makes. The target text picks the path: four dot-separated parts go through
 * inet_pton on the IPv4 socket, and anything else goes through a numeric getaddrinfo on the IPv6
 * socket. Both paths end in sendRange, which pauses after each sent payload. Once interrupt() has
 * set the stop flag, sendRange stops early and closes the client. close() runs under the mutex,
 * and only its first call closes the descriptors.
 */
#include "setup/smartconfig/SCUDPSocketClient.hpp"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/WorkerClock.hpp"
#include "setup/smartconfig/SCLog.hpp"
#include "setup/smartconfig/SC_NetUtil.hpp"
#include "setup/smartconfig/SmartConfigSettings.hpp"

std::unique_ptr<SCUDPSocketClient> SCUDPSocketClient::create() {
  int fd4 = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd4 < 0) {
    scLog("client: init() _skd_fd4 init fail");
    return nullptr;
  }
  int fd6 = socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  // The IPv4 socket already exists at this point, so it is closed before giving up and no
  // descriptor is left open.
  if (fd6 < 0) {
    scLog("client: init() _skd_fd6 init fail");
    ::close(fd4);
    return nullptr;
  }
  return std::unique_ptr<SCUDPSocketClient>(new SCUDPSocketClient(fd4, fd6));
}

SCUDPSocketClient::~SCUDPSocketClient() { close(); }

void SCUDPSocketClient::close() {
  std::lock_guard guard(lock_);
  if (isClosed_) return;
  ::close(fd4_);
  ::close(fd6_);
  fd4_ = fd6_ = -1;
  isClosed_ = true;
}

bool SCUDPSocketClient::isClosed() const {
  std::lock_guard guard(lock_);
  return isClosed_;
}

bool SCUDPSocketClient::isBroadcastEnabled() const {
  std::lock_guard guard(lock_);
  int on = 0;
  socklen_t length = sizeof on;
  return fd4_ >= 0 && getsockopt(fd4_, SOL_SOCKET, SO_BROADCAST, &on, &length) == 0 && on != 0;
}

void SCUDPSocketClient::sendDataWithBytesArray2(const std::vector<platform::ByteView>& data,
                                                const std::string& targetHostName, int port, int interval) {
  sendDataWithBytesArray2(data, 0, data.size(), targetHostName, port, interval);
}

void SCUDPSocketClient::sendDataWithBytesArray2(const std::vector<platform::ByteView>& data, size_t offset,
                                                size_t count, const std::string& host, int port, int interval) {
  // Empty data or a start past the end counts as a failed send and closes the client.
  if (data.empty() || offset >= data.size()) {
    scLog("client: data is null or data's length equals 0, so sendData fail");
    close();
    return;
  }
  // Clamps the range to the payloads that exist: offset 3 and count 10 on five payloads send only
  // payloads 3 and 4.
  count = std::min(count, data.size() - offset);
  if (SC_NetUtil::isIPv4Addr(host)) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, host.c_str(), &target.sin_addr) != 1) {
      scLog("client: sendto fail, but just ignore it");
      return;
    }
    // Broadcast needs SO_BROADCAST on. The address is matched as text against the setting, so only
    // that exact spelling turns it on.
    if (host == smartconfig_settings::broadcastAddress()) {
      int on = 1;
      if (setsockopt(fd4_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
        scLog("client: setsockopt SO_BROADCAST fail, but just ignore it");
    }
    sendRange(fd4_, &target, sizeof target, data, offset, count, interval);
    return;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET6;
  hints.ai_socktype = SOCK_DGRAM;
  hints.ai_protocol = IPPROTO_UDP;
  hints.ai_flags = AI_NUMERICHOST;  // targets are group addresses: never a name look-up
  addrinfo* resolved = nullptr;
  // The port goes in as decimal text because getaddrinfo takes a service string.
  const std::string service = std::to_string(static_cast<unsigned short>(port));
  if (getaddrinfo(host.c_str(), service.c_str(), &hints, &resolved) != 0 || !resolved) {
    scLog("client: gai_error, stop");
    return;
  }
  sendRange(fd6_, resolved->ai_addr, resolved->ai_addrlen, data, offset, count, interval);
  freeaddrinfo(resolved);
}

void SCUDPSocketClient::sendRange(int fd, const void* address, unsigned addressLength,
                                  const std::vector<platform::ByteView>& data, size_t offset, size_t count,
                                  int interval) {
  for (size_t i = offset; i < offset + count && !isStop_; ++i) {
    // An empty payload is skipped, and no pause follows it.
    if (data[i].empty()) continue;
    if (sendto(fd, data[i].data(), data[i].size(), 0, static_cast<const sockaddr*>(address), addressLength) < 0)
      scLog("client: sendto fail, but just ignore it");
    // The interval is in milliseconds and the clock takes seconds, so 8 becomes 0.008.
    platform::WorkerClock::sleepFor(interval / 1000.0);
  }
  // A stop is only seen between payloads, so the payload in flight and its pause finish first.
  if (isStop_) close();
}
