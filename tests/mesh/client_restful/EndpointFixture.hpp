#pragma once
// The model endpoints against a loopback server that stands for both the
// command-and-control and the configuration server, with the handlers of
// each call recorded in order.
#include <memory>
#include <string>
#include <vector>

#include "ApiClientFixture.hpp"
#include "mesh/client_restful/api/RIVOzavModelEndpoint.hpp"

namespace rest_test {

// One call of a request or response handler, in the order they came.
struct HandlerCall {
  std::string handler;  // "request" or "response"
  int64_t id = 0;
  RIVOzavMessagePtr object;
  std::optional<platform::Error> error;
};

class EndpointTest : public ApiClientTest {
 protected:
  void SetUp() override {
    ApiClientTest::SetUp();
    RIVOzavConfig::sharedInstance().setServerUrl(kRIVOzavServerConfig, "http", "127.0.0.1",
                                                 std::to_string(server().port()), "/zuzozev/config",
                                                 kRIVOzavChannelCloud);
  }

  RIVOzavRequestHandler onRequest() {
    return [this](int64_t id, std::optional<platform::Error> error, std::shared_ptr<RIVOzavErrorResponse>) {
      calls.push_back({"request", id, nullptr, error});
    };
  }
  RIVOzavResponseHandler onResponse() {
    return [this](int64_t id, RIVOzavMessagePtr object, std::optional<platform::Error> error,
                  std::shared_ptr<RIVOzavErrorResponse>) { calls.push_back({"response", id, object, error}); };
  }
  // Every request of the server answered with `status` and `body`.
  void answerAll(int status, const std::string& body) {
    for (const char* method : {"GET", "POST"}) answer(method, ".*", status, body);
  }
  // Waits until the pipeline has nothing pending and the handlers were called
  // `count` times.
  bool settled(size_t count) {
    return settleUntil([&] { return calls.size() >= count && RIVOzavApiClient::pendingRequestsQueueCapicity() == 0; });
  }
  // The family's arguments: T1, S1, M1, device 5, application code "app-7",
  // mesh type 2, multiple 1, repeats 1, ack true.
  static RIVOzavEndpointArgs familyArgs() {
    RIVOzavEndpointArgs args;
    args.tenantId = "T1";
    args.siteId = "S1";
    args.meshId = "M1";
    args.deviceId = "5";
    args.applicationCode = "app-7";
    args.meshType = 2;
    args.multiple = 1;
    args.repeats = 1;
    args.ack = true;
    return args;
  }

  std::vector<HandlerCall> calls;
};

}  // namespace rest_test
