#pragma once
// Smart battens: their own A5 frames over the mesh, and their replies read
// into the cache. A reply is A5, its length, a kind and the kind's bytes:
//
//   kind  bytes read   meaning
//   1     3            intensity level
//   2, 4  3, 4, 5      warm white, cool white, intensity level
//   7     3            A6: the batten confirms a delete
//
// A level of 100 or more means off (`dimming` 100, the last intensity
// kept); below 100 means on at that level (`intensity` L, `dimming` 0).
// Replies too short for their kind are dropped before any byte is read.
//
// Thread: frames are sent on the main thread; replies arrive on the mesh
// layer's data callback (the main thread); cache writes run on the cache
// queue and every notification is posted from the main queue.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "connectivity/BLEManager.hpp"
#include "platform/Bytes.hpp"

class SmartBattenManager {
 public:
  static constexpr uint8_t kDeleteConfirmed = 0xA6;
  static constexpr int64_t kOffLevel = 100;  // a level at or above it is off
  static constexpr const char* kDeleteDeviceKey = "deviceId.notification";

  static SmartBattenManager& shared();
  SmartBattenManager() = default;
  SmartBattenManager(const SmartBattenManager&) = delete;
  SmartBattenManager& operator=(const SmartBattenManager&) = delete;

  // BattenFrames::whiteTone with `dim_w` and `dim_rgb`.
  MeshSendOutcome sendDimming(uint8_t warm, uint8_t cool, std::optional<int64_t> deviceId);
  MeshSendOutcome sendBattenData(std::optional<int64_t> deviceId, const platform::Bytes& bytes);
  void handleReply(const platform::Bytes& bytes, int64_t deviceId);

  uint8_t dim_w = 0;
  uint8_t dim_rgb = 0;
  uint8_t length = 6;

 private:
  void handleIntensity(uint8_t level, int64_t deviceId);

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // held weakly by continuations
};
