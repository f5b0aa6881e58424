#pragma once
// The firmware model: ask a device for its firmware version (0x78 -> 0x79:
// major, minor, reserved bytes, TID) and tell it an update is required
// (0x7A -> 0x7B: TID). It has no cloud form: on the cloud bearer both
// operations fail with error 1014 and send nothing. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>

#include "mesh/models/ModelApi.hpp"

class FirmwareModelApiDelegate {
 public:
  virtual ~FirmwareModelApiDelegate() = default;
  virtual void didSetUpdateRequired(uint16_t /*deviceId*/, std::optional<int> /*meshRequestId*/) {}
  virtual void didGetVersionInfo(uint16_t /*deviceId*/, uint16_t /*versionMajor*/, uint16_t /*versionMinor*/,
                                 std::optional<int> /*meshRequestId*/) {}
};

class FirmwareModelApi : public ModelApi<FirmwareModelApiDelegate> {
 public:
  using UpdateSuccess = std::function<void(uint16_t)>;
  using VersionSuccess = std::function<void(uint16_t, uint16_t versionMajor, uint16_t versionMinor)>;

  static FirmwareModelApi& sharedInstance();
  FirmwareModelApi() : ModelApi("Firmware", "firmware") {}

  void handleResponse(const platform::Bytes& payload, uint16_t deviceId) override;

  std::optional<int> setUpdateRequired(uint16_t deviceId, UpdateSuccess success, FailureBlock failure);
  std::optional<int> getVersionInfo(uint16_t deviceId, VersionSuccess success, FailureBlock failure);
  std::optional<int> setUpdateRequired(uint16_t deviceId) { return setUpdateRequired(deviceId, nullptr, nullptr); }
  std::optional<int> getVersionInfo(uint16_t deviceId) { return getVersionInfo(deviceId, nullptr, nullptr); }

 private:
  template <typename Success>
  std::optional<int> request(uint16_t opcode, const char* method, uint16_t deviceId, Success success,
                             FailureBlock failure);
};
