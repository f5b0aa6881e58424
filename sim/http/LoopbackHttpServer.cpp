#include "sim/http/LoopbackHttpServer.hpp"

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <stdexcept>

#if defined(__SANITIZE_THREAD__)
#define RAZAD_UNDER_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define RAZAD_UNDER_THREAD_SANITIZER 1
#endif
#endif

namespace sim {

namespace {

int bindAndRun(httplib::Server& server, std::thread& thread) {
  const int port = server.bind_to_any_port("127.0.0.1");
  if (port <= 0) return port;
  thread = std::thread([&server] { server.listen_after_bind(); });
  for (int i = 0; i < 5000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return port;
}

#ifdef RAZAD_UNDER_THREAD_SANITIZER
// The HTTP library is built without ThreadSanitizer. A server makes some of
// its function-local statics on its first request (the request line's set of
// methods, the route matcher's); a worker that finds one made reads its guard
// inline, which ThreadSanitizer cannot see, so two workers of a server's first
// requests look like a race. One request served, and the server's threads
// joined, before any other server starts makes them before every later thread.
void serveTheFirstRequestAlone() {
  httplib::Server server;
  server.Get(".*", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("ready", "text/plain");
  });
  std::thread thread;
  const int port = bindAndRun(server, thread);
  if (port > 0) {
    httplib::Client client("127.0.0.1", port);
    client.Get("/ready");
  }
  server.stop();
  if (thread.joinable()) thread.join();
}
#endif

}  // namespace

int listenOnLoopback(httplib::Server& server, std::thread& thread, const std::string& who) {
#ifdef RAZAD_UNDER_THREAD_SANITIZER
  static std::once_flag firstRequest;
  std::call_once(firstRequest, serveTheFirstRequestAlone);
#endif
  const int port = bindAndRun(server, thread);
  if (port <= 0) throw std::runtime_error(who + ": cannot listen on 127.0.0.1");
  return port;
}

}  // namespace sim
