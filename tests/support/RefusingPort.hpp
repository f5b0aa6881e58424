#pragma once
// A loopback port that refuses every connection for as long as this object
// lives: a TCP socket bound to 127.0.0.1 that never listens. No other program
// can take the port meanwhile, unlike the port of a server that was stopped.
#include <string>

namespace razad_test {

class RefusingPort {
 public:
  RefusingPort();  // throws when no loopback port can be bound
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by `path`.
  std::string url(const std::string& path = "/") const;

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace razad_test
