/*
 * Sets each client test up against a fresh loopback server and stops that server at teardown.
 * SetUp points the CNC server URL at the server on the cloud channel, so every relative path in a
 * test reaches it. Outcome holds what a completion was given, and recordInto makes a completion
 * that fills one in. wait polls until that completion has run, and answer installs a fixed reply
 * for a method and path pattern.
 */
#pragma once
// A fresh client set up for a loopback HTTP server on channel 0, and a
// completion that records what it received.
#include <memory>
#include <optional>

#include "mesh/client_restful/impl/RIVOzavApiClient.hpp"
#include "mesh/client_restful/impl/RIVOzavConfig.hpp"
#include "mesh/client_restful/models/RIVOzavErrorResponse.hpp"
#include "RestTestSupport.hpp"
#include "support/AppTest.hpp"
#include "support/LoopbackServer.hpp"

namespace rest_test {

// Keeps only the arguments of the latest call, while calls counts every call, so a test can tell
// one delivery from a repeated one.
struct Outcome {
  int calls = 0;
  std::optional<platform::Json> reply;
  std::optional<platform::Error> error;
  std::shared_ptr<RIVOzavErrorResponse> errorReply;
  std::optional<platform::HTTPResponse> response;
  int64_t requestId = 0;
};

// A completion that records into `o`.
inline RIVOzavCompletion recordInto(const std::shared_ptr<Outcome>& o) {
  // The lambda holds its own shared pointer, so the Outcome stays alive even if the completion
  // runs after the test has dropped its copy.
  return [o](std::optional<platform::Json> reply, std::optional<platform::Error> error,
             std::shared_ptr<RIVOzavErrorResponse> errorReply, std::optional<platform::HTTPResponse> response,
             int64_t id) {
    ++o->calls;
    o->reply = std::move(reply);
    o->error = std::move(error);
    o->errorReply = std::move(errorReply);
    o->response = std::move(response);
    o->requestId = id;
  };
}

class ApiClientTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    razad_test::AppTest::SetUp();
    // The scheme comes from a virtual, so a subclass that overrides serverScheme runs this same
    // setup over HTTPS.
    server_ = std::make_unique<razad_test::LoopbackServer>(serverScheme());
    // The URL is rebuilt from the server's actual scheme and port, so every test in this class
    // gets a client bound to its own server.
    RIVOzavConfig::sharedInstance().setServerUrl(kRIVOzavServerCNC, server_->isHttps() ? "https" : "http",
                                                 "127.0.0.1", std::to_string(server_->port()), "/zuzozev/cnc",
                                                 kRIVOzavChannelCloud);
  }
  void TearDown() override {
    server_->stop();
    razad_test::AppTest::TearDown();
  }
  virtual razad_test::LoopbackServer::Scheme serverScheme() const { return razad_test::LoopbackServer::Scheme::Http; }

  razad_test::LoopbackServer& server() { return *server_; }
  RIVOzavApiClient& client() {
    // The client is looked up by the configured CNC URL on every call, so changing that URL can
    // hand back a different shared client.
    return RIVOzavApiClient::sharedRestLibInstanceForURL(RIVOzavConfig::sharedInstance().serverUrlCNC());
  }
  std::shared_ptr<Outcome> outcome() { return std::make_shared<Outcome>(); }
  static RIVOzavCompletion into(const std::shared_ptr<Outcome>& o) { return recordInto(o); }
  static bool wait(const std::shared_ptr<Outcome>& o) {
    // True once the completion has run at least once before settleUntil gives up, so a completion
    // that never runs fails the test instead of hanging it.
    return settleUntil([&] { return o->calls > 0; });
  }
  // Answers every request of `method` on `pattern` with `status`, `body`, `type`.
  void answer(const std::string& method, const std::string& pattern, int status, std::string body,
              std::string type = "application/json") {
    // The handler captures by value, so status, body and type are still valid when the server
    // answers after answer has returned.
    server().on(method, pattern, [=](const razad_test::LoopbackRequest&, razad_test::LoopbackResponse& r) {
      r.status = status;
      r.body = body;
      r.contentType = type;
    });
  }

 private:
  std::unique_ptr<razad_test::LoopbackServer> server_;
};

}  // namespace rest_test
