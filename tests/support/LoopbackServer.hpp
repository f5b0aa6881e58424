#pragma once
// A loopback HTTP or HTTPS peer for tests: listens on 127.0.0.1 on a port the
// system picks, serves on a background thread, answers through handlers that
// a test registers (at any time, also while it runs), records every request,
// and stops in its destructor. An HTTPS server without a given certificate
// makes a fresh self-signed one in a temporary folder that it removes again.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/URLSession.hpp"
#include "support/TestCertificate.hpp"

namespace razad_test {

struct LoopbackPart {
  std::string name;
  std::string filename;
  std::string contentType;
  std::string content;
};

struct LoopbackRequest {
  std::string method;                        // as sent: "GET", "HEAD", "POST", ...
  std::string path;                          // without the query
  std::map<std::string, std::string> query;  // decoded; the first of repeated names
  platform::Headers headers;                 // repeated fields joined with ", "
  std::string body;
  std::vector<LoopbackPart> parts;           // multipart/form-data fields and files
  std::vector<std::string> captures;         // groups of the path pattern that matched
};

struct LoopbackResponse {
  int status = 200;
  platform::Headers headers;
  std::string body;
  std::string contentType = "text/plain";  // a "Content-Type" in `headers` wins
};

class LoopbackServer {
 public:
  using Handler = std::function<void(const LoopbackRequest&, LoopbackResponse&)>;
  enum class Scheme { Http, Https };

  explicit LoopbackServer(Scheme scheme = Scheme::Http);
  // HTTPS with the given certificate (its file may also carry the chain).
  explicit LoopbackServer(const TestCertificate& certificate);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Answers `method` requests whose path matches `pathPattern` (an ECMAScript
  // regular expression over the whole path) with `handler`, which runs on a
  // server thread. A "GET" handler also answers "HEAD". Registering the same
  // method and pattern again replaces the handler; otherwise the first
  // registration that matches answers. Unmatched requests get 404.
  void on(const std::string& method, const std::string& pathPattern, Handler handler);

  int port() const;
  bool isHttps() const;
  // "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>".
  std::string baseURL() const;
  std::string url(const std::string& pathAndQuery) const { return baseURL() + pathAndQuery; }
  // The server's certificate; empty paths for plain HTTP.
  const TestCertificate& certificate() const;

  // Requests in the order they arrived (recorded before their handler runs).
  std::vector<LoopbackRequest> requests() const;
  size_t requestCount() const;
  void clearRequests();

  // Stops listening and waits for the server thread and running handlers.
  // Idempotent; the destructor calls it.
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace razad_test
