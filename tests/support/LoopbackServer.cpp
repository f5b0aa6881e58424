/*
 * Implements the loopback peer on cpp-httplib. The OpenSSL define comes before the include so that
 * SSLServer is available. Impl owns the server and its listening thread, and keeps the routes and
 * the request log under one mutex. Every method on every path reaches answer(). It records the
 * request, picks the first route whose method and whole-path regex match, and runs that route's
 * handler outside the lock.
 */
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include "support/LoopbackServer.hpp"

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <regex>
#include <stdexcept>
#include <thread>

#include "sim/http/LoopbackHttpServer.hpp"
#include "support/AppTest.hpp"

namespace razad_test {
namespace {

// Read and write timeouts, in seconds.
constexpr time_t kPatienceSeconds = 30;

// The pattern text is kept so a re-registration can be recognized; the regex is compiled once, at
// registration.
struct Route {
  std::string method;
  std::string pattern;
  std::regex regex;
  LoopbackServer::Handler handler;
};

// req.params is a multimap and std::map::emplace keeps an existing key, so only the first value of
// a repeated query name survives; repeated headers such as "Accept: a" and "Accept: b" become "a,
// b".
LoopbackRequest recordOf(const httplib::Request& req) {
  LoopbackRequest r;
  r.method = req.method;
  r.path = req.path;
  for (const auto& [name, value] : req.params) r.query.emplace(name, value);
  for (const auto& [name, value] : req.headers) {
    auto it = r.headers.find(name);
    if (it == r.headers.end())
      r.headers.emplace(name, value);
    else
      it->second += ", " + value;
  }
  r.body = req.body;
  for (const auto& [name, file] : req.files) r.parts.push_back({file.name, file.filename, file.content_type, file.content});
  return r;
}

}  // namespace

struct LoopbackServer::Impl {
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  int port = 0;
  bool https = false;
  TestCertificate certificate;
  std::string ownedFolder;  // removed on destruction

  mutable std::mutex mutex;
  std::vector<Route> routes;
  std::vector<LoopbackRequest> requests;
  bool stopped = false;

  // is_valid() is false when the SSL server could not load its certificate or key.
  void start() {
    if (!server->is_valid()) throw std::runtime_error("loopback server: cannot set up (certificate?)");
    // The client is a test, perhaps sanitized on a busy machine: a handshake
    // or a request that takes seconds to arrive is slow, not lost.
    server->set_read_timeout(kPatienceSeconds);
    server->set_write_timeout(kPatienceSeconds);
    // Every verb is registered with ".*" so httplib hands all requests to answer(), where the
    // test's own routes do the matching.
    auto dispatch = [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); };
    server->Get(".*", dispatch);
    server->Post(".*", dispatch);
    server->Put(".*", dispatch);
    server->Patch(".*", dispatch);
    server->Delete(".*", dispatch);
    server->Options(".*", dispatch);
    // The port the listener got is what port() and baseURL() report.
    port = sim::listenOnLoopback(*server, thread, "loopback server");
  }

  void answer(const httplib::Request& req, httplib::Response& res) {
    LoopbackRequest record = recordOf(req);
    Handler handler;
    {
      std::lock_guard<std::mutex> lock(mutex);
      // `match` is shared with find; because find returns on the first success, its groups belong
      // to the route that was found.
      std::smatch match;
      auto find = [&](const std::string& method) -> const Route* {
        for (const Route& route : routes)
          if (route.method == method && std::regex_match(req.path, match, route.regex)) return &route;
        return nullptr;
      };
      const Route* found = find(req.method);
      // A HEAD with no route of its own falls back to the GET routes.
      if (!found && req.method == "HEAD") found = find("GET");
      if (found) {
        handler = found->handler;
        for (size_t i = 1; i < match.size(); ++i) record.captures.push_back(match[i].str());
      }
      // Every request is recorded under the lock before its handler runs, including unmatched
      // ones.
      requests.push_back(record);
    }
    LoopbackResponse reply;
    // The handler was copied under the lock and runs outside it, so it can call on() or requests()
    // without deadlocking, and a concurrent replacement does not affect this call.
    if (handler) {
      handler(record, reply);
    } else {
      reply.status = 404;
      reply.body = "Not Found";
    }
    res.status = reply.status;
    std::string contentType = reply.contentType;
    for (const auto& [name, value] : reply.headers) {
      // A name equal to Content-Type under HeaderLess (neither sorts before the other) replaces
      // contentType rather than being set as a header, since set_content sets that header itself.
      if (platform::HeaderLess{}(name, "Content-Type") || platform::HeaderLess{}("Content-Type", name))
        res.set_header(name, value);
      else
        contentType = value;
    }
    res.set_content(reply.body, contentType);
  }

  // Only the flag is set under the lock; joining while holding it could deadlock with a handler
  // thread waiting for the mutex in answer().
  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (stopped) return;
      stopped = true;
    }
    server->stop();
    if (thread.joinable()) thread.join();
  }
};

// Https makes a temporary folder with a self-signed certificate, which the destructor removes.
LoopbackServer::LoopbackServer(Scheme scheme) : impl_(std::make_unique<Impl>()) {
  if (scheme == Scheme::Https) {
    impl_->ownedFolder = makeTempDir("razad-tls-");
    impl_->certificate = makeSelfSignedCertificate(impl_->ownedFolder);
    impl_->https = true;
    impl_->server = std::make_unique<httplib::SSLServer>(impl_->certificate.certificatePath.c_str(),
                                                         impl_->certificate.privateKeyPath.c_str());
  } else {
    impl_->server = std::make_unique<httplib::Server>();
  }
  impl_->start();
}

// ownedFolder stays empty, so the caller's certificate files are never removed.
LoopbackServer::LoopbackServer(const TestCertificate& certificate) : impl_(std::make_unique<Impl>()) {
  impl_->certificate = certificate;
  impl_->https = true;
  impl_->server = std::make_unique<httplib::SSLServer>(certificate.certificatePath.c_str(),
                                                       certificate.privateKeyPath.c_str());
  impl_->start();
}

// The server stops before its certificate folder is removed.
LoopbackServer::~LoopbackServer() {
  impl_->stop();
  if (!impl_->ownedFolder.empty()) removeTree(impl_->ownedFolder);
}

// Replacing a handler in place keeps the route's position in the first-match order.
void LoopbackServer::on(const std::string& method, const std::string& pathPattern, Handler handler) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  for (Route& route : impl_->routes)
    if (route.method == method && route.pattern == pathPattern) {
      route.handler = std::move(handler);
      return;
    }
  // std::regex throws regex_error for an invalid pattern; the lock_guard still releases the mutex.
  impl_->routes.push_back({method, pathPattern, std::regex(pathPattern), std::move(handler)});
}

int LoopbackServer::port() const { return impl_->port; }
bool LoopbackServer::isHttps() const { return impl_->https; }

std::string LoopbackServer::baseURL() const {
  return std::string(impl_->https ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->port);
}

const TestCertificate& LoopbackServer::certificate() const { return impl_->certificate; }

std::vector<LoopbackRequest> LoopbackServer::requests() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->requests;
}

size_t LoopbackServer::requestCount() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->requests.size();
}

void LoopbackServer::clearRequests() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->requests.clear();
}

void LoopbackServer::stop() { impl_->stop(); }

}  // namespace razad_test
