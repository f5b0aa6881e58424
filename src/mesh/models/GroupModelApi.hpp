#pragma once
// The group model: how many group-id slots a model of a device has (0x0D ->
// 0x0E), and reading (0x10) and writing (0x0F) one slot, both answered by
// the model group id reply (0x11). Model numbers 0 to 34 and 255 (taken as
// an unsigned byte) are accepted. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>

#include "mesh/models/ModelApi.hpp"

class GroupModelApiDelegate {
 public:
  virtual ~GroupModelApiDelegate() = default;
  virtual void didGetNumModelGroupIds(uint16_t /*deviceId*/, uint8_t /*modelNo*/, uint8_t /*numberOfModelGroupIds*/,
                                      std::optional<int> /*meshRequestId*/) {}
  // Every model group id reply, for a write as for a read.
  virtual void didSetModelGroupId(uint16_t /*deviceId*/, uint8_t /*modelNo*/, uint8_t /*groupIndex*/,
                                  uint8_t /*instance*/, uint16_t /*groupId*/, std::optional<int> /*meshRequestId*/) {}
};

class GroupModelApi : public ModelApi<GroupModelApiDelegate> {
 public:
  using CountSuccess = std::function<void(uint16_t, uint8_t modelNo, uint8_t numberOfGroupIds)>;
  using GroupIdSuccess =
      std::function<void(uint16_t, uint8_t modelNo, uint8_t groupIndex, uint8_t instance, uint16_t groupId)>;

  static GroupModelApi& sharedInstance();
  GroupModelApi() : ModelApi("Group", "group") {}

  void handleResponse(const platform::Bytes& payload, uint16_t deviceId) override;

  std::optional<int> getNumModelGroupIds(uint16_t deviceId, unsigned modelNo, CountSuccess success,
                                         FailureBlock failure);
  std::optional<int> setModelGroupId(uint16_t deviceId, unsigned modelNo, unsigned groupIndex, unsigned instance,
                                     uint32_t groupId, GroupIdSuccess success, FailureBlock failure);
  std::optional<int> getModelGroupId(uint16_t deviceId, unsigned modelNo, unsigned groupIndex, GroupIdSuccess success,
                                     FailureBlock failure);
  std::optional<int> getNumModelGroupIds(uint16_t deviceId, unsigned modelNo) {
    return getNumModelGroupIds(deviceId, modelNo, nullptr, nullptr);
  }
  std::optional<int> setModelGroupId(uint16_t deviceId, unsigned modelNo, unsigned groupIndex, unsigned instance,
                                     uint32_t groupId) {
    return setModelGroupId(deviceId, modelNo, groupIndex, instance, groupId, nullptr, nullptr);
  }
  std::optional<int> getModelGroupId(uint16_t deviceId, unsigned modelNo, unsigned groupIndex) {
    return getModelGroupId(deviceId, modelNo, groupIndex, nullptr, nullptr);
  }

 private:
  bool modelNumberAccepted(unsigned modelNo, const char* key, const char* method, const FailureBlock& failure) const;
  std::optional<int> sendRestGroupId(const char* method, uint16_t deviceId, RestOperation op, GroupIdSuccess success,
                                     FailureBlock failure);
};
