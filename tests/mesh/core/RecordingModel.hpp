#pragma once
// A model interface that records every reply the router hands it; used as a
// stand-in for any model (and for the extension model's catch-all role).
#include <string>
#include <vector>

#include "mesh/core/ModelRegistry.hpp"
#include "mesh/core/ZUZozevApi.hpp"

namespace mesh_test {

class RecordingModel : public ZUZozevApi {
 public:
  struct Reply {
    platform::Bytes payload;
    uint16_t deviceId;
  };
  std::vector<Reply> replies;
  void handleResponse(const platform::Bytes& payload, uint16_t deviceId) override { replies.push_back({payload, deviceId}); }
};

// Models that live for one test and are added to the registry by name.
class RecordingModels {
 public:
  RecordingModel& add(const std::string& name, std::vector<uint16_t> opcodes) {
    models_.push_back(std::make_unique<RecordingModel>());
    RecordingModel* model = models_.back().get();
    ModelRegistry::sharedInstance().addModel(name, std::move(opcodes), [model]() -> ZUZozevApi& { return *model; });
    return *model;
  }
  RecordingModel& addDefault(const std::string& name, std::vector<uint16_t> opcodes = {}) {
    RecordingModel& model = add(name, std::move(opcodes));
    ModelRegistry::sharedInstance().setDefaultModel(name);
    return model;
  }

 private:
  std::vector<std::unique_ptr<RecordingModel>> models_;
};

}  // namespace mesh_test
