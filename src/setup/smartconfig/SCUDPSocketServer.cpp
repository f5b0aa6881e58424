/*
 * Listens for SmartConfig device replies on two UDP sockets, IPv4 and IPv6, that share one port,
 * plus an eventfd whose only use is to wake a waiting receive. create() runs setUp, which binds
 * the IPv4 side first. For port 0 this lets the system-chosen port be read back and reused for the
 * IPv6 side. Each receive polls its socket together with the eventfd, then reads without blocking
 * and keeps the datagram only when its true length equals the length asked for. The mutex guards
 * the closed flag and the descriptors, so close() cannot race interrupt(), setSocketTimeout() or
 * socketTimeout4().
 */
#include "setup/smartconfig/SCUDPSocketServer.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "setup/smartconfig/SCLog.hpp"
#include "setup/smartconfig/SmartConfigSettings.hpp"

namespace {

timeval timevalOf(int milliseconds) {
  timeval t{};
  t.tv_sec = milliseconds / 1000;
  // For example, 2500 ms becomes 2 s and 500000 µs.
  t.tv_usec = (milliseconds % 1000) * 1000;
  return t;
}

bool setTimeout(int fd, int milliseconds) {
  timeval t = timevalOf(milliseconds);
  return setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t) == 0;
}

bool enable(int fd, int level, int option) {
  int on = 1;
  return setsockopt(fd, level, option, &on, sizeof on) == 0;
}

// Makes and binds one side; -1 (reported) when a step fails.
int openSide(int family, const std::string& address, int port, int timeoutMs) {
  const bool v4 = family == AF_INET;
  const std::string side = v4 ? "sck4" : "sck6";
  int fd = socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    scLog(v4 ? "server: _skd_fd4 init() fail" : "server: _skd_fd6 init() fail");
    return -1;
  }
  auto fail = [&](const std::string& what) {
    scLog(what);
    ::close(fd);
    return -1;
  };
  // Each failed step closes the new socket and returns -1 through fail, after a log line naming
  // the side and the step.
  if (v4 && !enable(fd, SOL_SOCKET, SO_BROADCAST)) return fail("server init() sck4: setsockopt SO_BROADCAST fail");
  if (!setTimeout(fd, timeoutMs)) return fail("server: " + side + ": setsockopt SO_RCVTIMEO fail");
  if (!enable(fd, SOL_SOCKET, SO_REUSEADDR)) return fail("server init() " + side + ": setsockopt SO_REUSEADDR fail");
  // Linux would otherwise hand IPv4 replies to a dual-stack IPv6 socket on the
  // same port, where the IPv4 receive never sees them.
  if (!v4 && !enable(fd, IPPROTO_IPV6, IPV6_V6ONLY)) return fail("server init() sck6: setsockopt IPV6_V6ONLY fail");
  sockaddr_storage storage{};
  socklen_t length = 0;
  bool parsed = false;
  if (v4) {
    auto* a = reinterpret_cast<sockaddr_in*>(&storage);
    a->sin_family = AF_INET;
    a->sin_port = htons(static_cast<uint16_t>(port));
    parsed = inet_pton(AF_INET, address.c_str(), &a->sin_addr) == 1;
    length = sizeof *a;
  } else {
    auto* a = reinterpret_cast<sockaddr_in6*>(&storage);
    a->sin6_family = AF_INET6;
    a->sin6_port = htons(static_cast<uint16_t>(port));
    parsed = inet_pton(AF_INET6, address.c_str(), &a->sin6_addr) == 1;
    length = sizeof *a;
  }
  // A listen address that inet_pton cannot parse fails in the same way as a refused bind.
  if (!parsed || bind(fd, reinterpret_cast<sockaddr*>(&storage), length) != 0)
    return fail("server init() " + side + ": bind fail");
  return fd;
}

int boundPort(int fd) {
  sockaddr_storage storage{};
  socklen_t length = sizeof storage;
  // Returns -1 when the bound address cannot be read, and setUp treats that as failure.
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &length) != 0) return -1;
  if (storage.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
  return ntohs(reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port);
}

}  // namespace

std::unique_ptr<SCUDPSocketServer> SCUDPSocketServer::create(int port, int timeoutMillisecond) {
  std::unique_ptr<SCUDPSocketServer> server(new SCUDPSocketServer());
  // On failure the partly set-up server is destroyed here, and its destructor closes whatever
  // descriptors setUp had opened.
  if (!server->setUp(port, timeoutMillisecond)) return nullptr;
  return server;
}

bool SCUDPSocketServer::setUp(int port, int timeoutMs) {
  timeoutMillisecond_ = timeoutMs;
  // A failed eventfd is only checked at the end, so a server that has both sockets but no wake
  // descriptor is still refused.
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  fd4_ = openSide(AF_INET, smartconfig_settings::listenAddress4(), port, timeoutMs);
  if (fd4_ < 0) {
    scLog("fail to init socket for ipv4");
    return false;
  }
  // Port 0 asks the system for a port. Reading it back lets the IPv6 side bind the same port and
  // lets port() report it.
  port_ = port ? port : boundPort(fd4_);
  if (port_ < 0) {
    scLog("fail to get socket port for ipv4");
    return false;
  }
  fd6_ = openSide(AF_INET6, smartconfig_settings::listenAddress6(), port_, timeoutMs);
  if (fd6_ < 0) {
    scLog("fail to init socket for ipv6");
    return false;
  }
  return wakeFd_ >= 0;
}

SCUDPSocketServer::~SCUDPSocketServer() { close(); }

bool SCUDPSocketServer::setSocketTimeout(int timeoutMs) {
  // The stored wait changes even on a closed server; only the socket options need open
  // descriptors.
  timeoutMillisecond_ = timeoutMs;
  std::lock_guard guard(lock_);
  if (isClosed_) return false;
  bool ok4 = setTimeout(fd4_, timeoutMs), ok6 = setTimeout(fd6_, timeoutMs);
  return ok4 && ok6;
}

timeval SCUDPSocketServer::socketTimeout4() const {
  std::lock_guard guard(lock_);
  timeval t{};
  socklen_t length = sizeof t;
  if (!isClosed_) getsockopt(fd4_, SOL_SOCKET, SO_RCVTIMEO, &t, &length);
  return t;
}

void SCUDPSocketServer::interrupt() {
  // The flag is set before the lock, so a receive that has not yet reached poll still returns at
  // its next check.
  interrupted_ = true;
  std::lock_guard guard(lock_);
  if (isClosed_ || wakeFd_ < 0) return;
  const uint64_t one = 1;
  // The eventfd counter is never read back, so once written it stays readable and every later poll
  // returns at once.
  [[maybe_unused]] auto written = write(wakeFd_, &one, sizeof one);
}

void SCUDPSocketServer::close() {
  std::lock_guard guard(lock_);
  if (isClosed_) return;
  // Each descriptor is closed only if it is open and is then marked -1, so a server whose setUp
  // stopped halfway closes only what it opened.
  for (int* fd : {&fd4_, &fd6_, &wakeFd_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  isClosed_ = true;
}

std::optional<platform::Bytes> SCUDPSocketServer::receiveSpecLenBytes4(size_t length) {
  return receive(fd4_, length, "server: receiveOneByte4 fail", "server: receiveOneByte4 socket is closed by the other");
}

std::optional<platform::Bytes> SCUDPSocketServer::receiveSpecLenBytes6(size_t length) {
  return receive(fd6_, length, "server: receiveOneByte6 fail", "server: receiveOneByte6 socket is closed by the other");
}

std::optional<platform::Bytes> SCUDPSocketServer::receive(int fd, size_t length, const char* failure,
                                                          const char* closedByPeer) {
  if (interrupted_ || fd < 0) {
    scLog(failure);
    return std::nullopt;
  }
  // SO_RCVTIMEO semantics: 0 waits without limit.
  const int timeout = timeoutMillisecond_ > 0 ? timeoutMillisecond_.load() : -1;
  pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
  // The receive ends with nothing if poll times out or fails, if the wake descriptor is readable,
  // or if the flag was set meanwhile.
  if (poll(fds, 2, timeout) <= 0 || (fds[1].revents & POLLIN) || interrupted_) {
    scLog(failure);
    return std::nullopt;
  }
  uint8_t buffer[kBufferSize];
  // MSG_TRUNC gives the datagram's real length, so a longer one cut to the
  // buffer never passes for an exact match.
  ssize_t received = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT | MSG_TRUNC);
  // MSG_DONTWAIT keeps the read from blocking even if the datagram that poll saw is gone; that
  // case lands here as a failure.
  if (received < 0) {
    scLog(failure);
    return std::nullopt;
  }
  // A zero-length datagram also gives 0 and is reported with the closedByPeer line.
  if (received == 0) {
    scLog(closedByPeer);
    return std::nullopt;
  }
  // A datagram of any other length is consumed and dropped without a log line, for example 80
  // bytes when 11 are expected.
  if (static_cast<size_t>(received) != length || length > sizeof buffer) return std::nullopt;
  return platform::Bytes(buffer, buffer + received);
}
