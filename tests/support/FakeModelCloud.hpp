#pragma once
// A cloud bearer for the mesh model interfaces that records each model
// message instead of sending it and answers the last one on demand, with
// the switch that puts the models on it. Main thread, like the models.
#include <memory>
#include <vector>

#include "mesh/core/ModelBearer.hpp"
#include "mesh/core/ModelCloudEndpoints.hpp"

namespace razad_test {

class FakeModelCloud : public ModelCloudEndpoints {
 public:
  struct Call {
    RestModelCall call;
    int id;
    RequestHandler onRequest;
    ResponseHandler onResponse;
  };
  CloudIdentity identity() const override { return {"tenant-1", "site-2", "mesh-3", "app-4"}; }
  int send(const RestModelCall& call, RequestHandler onRequest, ResponseHandler onResponse) override {
    calls.push_back({call, ++counter, std::move(onRequest), std::move(onResponse)});
    return counter;
  }
  // Answers the last call with a Completed reply whose array `key` holds `elements`.
  void complete(const char* key, platform::Value::Array elements) {
    platform::Value::Map reply{{"status", 1}};
    if (key) reply[key] = std::move(elements);
    calls.back().onRequest(calls.back().id, std::nullopt);
    calls.back().onResponse(calls.back().id, reply);
  }
  std::vector<Call> calls;
  int counter = 0;
};

// Selects the cloud bearer for the models, with a fresh fake's endpoints (or none).
inline std::shared_ptr<FakeModelCloud> useFakeModelCloud(bool withEndpoints = true) {
  auto cloud = std::make_shared<FakeModelCloud>();
  ModelBearer::sharedInstance().setBearerTypeSource([] { return 1; });
  if (withEndpoints) ModelBearer::sharedInstance().setEndpoints(cloud);
  return cloud;
}

}  // namespace razad_test
