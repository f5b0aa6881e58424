#pragma once
// A power model interface as a model of the mesh models layer builds one,
// enough for the core's tests: set state (0x8901 with a success block, 0x8900
// without), get state (0x8904), and the state reply 0x8905 matched by TID.
#include <functional>
#include <optional>
#include <vector>

#include "mesh/core/DAVEDE.hpp"
#include "mesh/core/ModelRegistry.hpp"
#include "mesh/core/ZUZozevApi.hpp"
#include "platform/Singletons.hpp"

namespace mesh_test {

class TestPowerModel : public ZUZozevApi {
 public:
  using Success = std::function<void(uint16_t deviceId, uint8_t state)>;

  static TestPowerModel& sharedInstance() { return platform::ResettableSingleton<TestPowerModel>::get(); }
  static void addToRegistry() {
    ModelRegistry::sharedInstance().addModel("PowerModelApi", {0x8905}, [] () -> ZUZozevApi& { return sharedInstance(); });
  }

  std::optional<int> setPowerState(uint16_t deviceId, uint8_t state, Success success, FailureBlock failure) {
    auto id = assignBlocks(std::move(success), std::move(failure));
    auto packet = createPacket(deviceId, id ? 0x8901 : 0x8900, 2);
    packet.push_back(state);
    DAVEDE::sharedInstance().createMCP(packet, id, id.has_value());
    return id;
  }

  std::optional<int> getState(uint16_t deviceId, Success success, FailureBlock failure) {
    auto id = assignBlocks(std::move(success), std::move(failure));
    DAVEDE::sharedInstance().createMCP(createPacket(deviceId, 0x8904, 2), id, true);
    return id;
  }

  struct Reply {
    uint16_t deviceId;
    uint8_t state;
    int tid;
  };
  std::vector<Reply> replies;  // every state reply, as the delegates would hear it

  void handleResponse(const platform::Bytes& payload, uint16_t deviceId) override {
    if (payload.size() < 4 || payload[0] != 0x89 || payload[1] != 0x05) return;
    uint8_t state = payload[2];
    int tid = payload.back();
    if (const auto* success = successBlock<Success>(tid)) (*success)(deviceId, state);
    replies.push_back({deviceId, state, tid});
    cleanBlocks(tid);
  }
};

}  // namespace mesh_test
