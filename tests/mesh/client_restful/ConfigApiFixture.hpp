/*
 * Points the configuration server at the loopback server's port on the cloud channel before each
 * test, and turns each configuration call's completion into a shared ConfigOutcome record.
 * objectInto serves the handlers that receive a reply object, and textInto serves those that
 * receive only an error. Both count the calls, so waitFor can serve the queues until the first
 * completion arrives. A test then reads the last id, reply and error from the record.
 */
#pragma once
// The loopback server as both the command-and-control and the configuration
// server on channel 0, and handlers of the configuration operations that
// record what they were given.
#include <memory>
#include <optional>

#include "ApiClientFixture.hpp"
#include "mesh/client_restful/api/common/RIVOzavRespLinkHandler.hpp"

namespace rest_test {

// Holds what the latest completion delivered; several operations may share one record, in which
// case calls counts them all and each completion overwrites the fields of the one before.
struct ConfigOutcome {
  int calls = 0;
  int64_t requestId = 0;
  RIVOzavMessagePtr reply;
  std::optional<platform::Error> error;
  std::shared_ptr<RIVOzavErrorResponse> errorReply;
};

class ConfigApiTest : public ApiClientTest {
 protected:
  void SetUp() override {
    ApiClientTest::SetUp();
    // Uses the port the loopback server was given, so configuration requests reach this process on
    // channel 0.
    RIVOzavConfig::sharedInstance().setServerUrl(kRIVOzavServerConfig, "http", "127.0.0.1",
                                                 std::to_string(server().port()), "/zuzozev/config",
                                                 kRIVOzavChannelCloud);
  }
  // The lambda owns a shared pointer to the record, so completions that run later still write into
  // the same record the test reads.
  static RIVOzavResponseHandler objectInto(const std::shared_ptr<ConfigOutcome>& o) {
    return [o](int64_t id, RIVOzavMessagePtr reply, std::optional<platform::Error> error,
               std::shared_ptr<RIVOzavErrorResponse> errorReply) {
      ++o->calls;
      o->requestId = id;
      o->reply = std::move(reply);
      o->error = std::move(error);
      o->errorReply = std::move(errorReply);
    };
  }
  static RIVOzavRequestHandler textInto(const std::shared_ptr<ConfigOutcome>& o) {
    return [o](int64_t id, std::optional<platform::Error> error, std::shared_ptr<RIVOzavErrorResponse> errorReply) {
      ++o->calls;
      o->requestId = id;
      o->error = std::move(error);
      o->errorReply = std::move(errorReply);
    };
  }
  static std::string header(const razad_test::LoopbackRequest& r, const char* name) {
    auto it = r.headers.find(name);
    return it == r.headers.end() ? std::string() : it->second;
  }
  static std::shared_ptr<ConfigOutcome> configOutcome() { return std::make_shared<ConfigOutcome>(); }
  static bool waitFor(const std::shared_ptr<ConfigOutcome>& o) {
    return settleUntil([&] { return o->calls > 0; });
  }
};

}  // namespace rest_test
