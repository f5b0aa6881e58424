/*
 * Reads and writes the group-id slots of a device's models over either bearer. Each public request
 * first checks the model number with modelNumberAccepted. On the cloud bearer it posts a REST
 * operation, whose reply callback decodes the fields and calls the success block and the delegates
 * with the REST id. On Bluetooth it stores the blocks under an id and transmits a model message.
 * handleResponse decodes Bluetooth replies by opcode and answers through completeRequest, the
 * delegates and cleanBlocks, keyed by the TID in the last byte. Reads and writes of a slot share
 * one reply shape, so both reach didSetModelGroupId.
 */
#include "mesh/models/GroupModelApi.hpp"

#include "mesh/models/ModelError.hpp"
#include "mesh/models/ModelMessage.hpp"
#include "platform/Singletons.hpp"

namespace {
constexpr uint16_t kGroupGetCount = 0x0D, kGroupCount = 0x0E, kGroupSet = 0x0F, kGroupGet = 0x10, kGroupId = 0x11;
constexpr size_t kGroupCountLength = 4;  // opcode, model, count, TID
constexpr size_t kGroupIdLength = 7;     // opcode, model, index, instance, group id (2), TID
constexpr unsigned kModelNumbers = 35;   // 0 to 34, and 255 for all
constexpr unsigned kAllModels = 255;
}  // namespace

GroupModelApi& GroupModelApi::sharedInstance() { return platform::ResettableSingleton<GroupModelApi>::get(); }

bool GroupModelApi::modelNumberAccepted(unsigned modelNo, const char* key, const char* method,
                                        const FailureBlock& failure) const {
  // Only the low byte counts. 290 (0x122) becomes 34 and 0x1FF becomes 255, so both are accepted;
  // 0x123 becomes 35 and is refused. On a refusal the failure block is told under the caller's
  // key, and the caller gets no id.
  unsigned model = modelNo & 0xFF;
  if (model < kModelNumbers || model == kAllModels) return true;
  if (failure) failure(modelArgumentError(kModelErrorGroup, "Group", method, {{key, "Model Number exceeded"}}));
  return false;
}

std::optional<int> GroupModelApi::getNumModelGroupIds(uint16_t deviceId, unsigned modelNo, CountSuccess success,
                                                      FailureBlock failure) {
  if (!modelNumberAccepted(modelNo, "ModelNo", "getNumModelGroupIds", failure)) return std::nullopt;
  if (!onBluetooth())
    return sendRest("getNumModelGroupIds", deviceId,
                    {"get_number_of_model_groupids", "POST", std::nullopt, platform::Value::Map{{"Model", modelNo}},
                     "number_of_model_groupids"},
                    std::move(failure), [this, deviceId, success](const platform::Value::Map& e, int restId) {
                      // The cloud reply's fields are cut to one byte each, the same width the
                      // Bluetooth count reply carries them in.
                      auto model = static_cast<uint8_t>(intField(e, "Model"));
                      auto count = static_cast<uint8_t>(intField(e, "NumGroups"));
                      if (success) success(deviceId, model, count);
                      forEachDelegate([&](GroupModelApiDelegate& d) {
                        d.didGetNumModelGroupIds(deviceId, model, count, restId);
                      });
                    });
  // On Bluetooth the message carries only the model number; the count comes back later as a 0x0E
  // reply matched by its TID.
  auto id = assignBlocks(std::move(success), std::move(failure));
  transmit(mesh_models::buildModelMessage(kGroupGetCount, deviceId, {modelNo}), id, true);
  return id;
}

std::optional<int> GroupModelApi::setModelGroupId(uint16_t deviceId, unsigned modelNo, unsigned groupIndex,
                                                  unsigned instance, uint32_t groupId, GroupIdSuccess success,
                                                  FailureBlock failure) {
  if (!modelNumberAccepted(modelNo, "modelNo", "setModelGroupId", failure)) return std::nullopt;
  if (!onBluetooth()) {
    // The cloud body takes groupId whole, while the reply's GroupID is read back as only 16 bits
    // in sendRestGroupId.
    platform::Value::Map body{{"Model", modelNo}, {"GroupIndex", groupIndex}, {"Instance", instance},
                              {"GroupID", groupId}};
    return sendRestGroupId("setModelGroupId", deviceId,
                           {"set_model_groupid", "POST", std::nullopt, body, "model_groupid"}, std::move(success),
                           std::move(failure));
  }
  auto id = assignBlocks(std::move(success), std::move(failure));
  transmit(mesh_models::buildModelMessage(kGroupSet, deviceId, {modelNo, groupIndex, instance, groupId}), id, true);
  return id;
}

std::optional<int> GroupModelApi::getModelGroupId(uint16_t deviceId, unsigned modelNo, unsigned groupIndex,
                                                  GroupIdSuccess success, FailureBlock failure) {
  if (!modelNumberAccepted(modelNo, "modelNo", "getModelGroupId", failure)) return std::nullopt;
  if (!onBluetooth()) {
    platform::Value::Map body{{"Model", modelNo}, {"GroupIndex", groupIndex}};
    return sendRestGroupId("getModelGroupId", deviceId,
                           {"get_model_groupid", "POST", std::nullopt, body, "model_groupid"}, std::move(success),
                           std::move(failure));
  }
  auto id = assignBlocks(std::move(success), std::move(failure));
  transmit(mesh_models::buildModelMessage(kGroupGet, deviceId, {modelNo, groupIndex}), id, true);
  return id;
}

// The cloud read and the cloud write share this callback. Both replies carry the same fields, so
// both report through didSetModelGroupId with the REST id.
std::optional<int> GroupModelApi::sendRestGroupId(const char* method, uint16_t deviceId, RestOperation op,
                                                  GroupIdSuccess success, FailureBlock failure) {
  return sendRest(method, deviceId, std::move(op), std::move(failure),
                  [this, deviceId, success](const platform::Value::Map& e, int restId) {
                    auto model = static_cast<uint8_t>(intField(e, "Model"));
                    auto index = static_cast<uint8_t>(intField(e, "GroupIndex"));
                    auto instance = static_cast<uint8_t>(intField(e, "Instance"));
                    // A GroupID above 65535 keeps only its low 16 bits here.
                    auto group = static_cast<uint16_t>(intField(e, "GroupID"));
                    if (success) success(deviceId, model, index, instance, group);
                    forEachDelegate([&](GroupModelApiDelegate& d) {
                      d.didSetModelGroupId(deviceId, model, index, instance, group, restId);
                    });
                  });
}

void GroupModelApi::handleResponse(const platform::Bytes& p, uint16_t deviceId) {
  if (p.empty()) return;
  if (p[0] == kGroupId) {
    if (!longEnough(p, kGroupIdLength)) return;
    // Model, index and instance are single bytes at p[1] to p[3], and the group id is
    // little-endian in p[4] and p[5]. So 11 02 01 00 34 12 T gives group 0x1234 with TID T.
    auto group = static_cast<uint16_t>(p[4] | (p[5] << 8));
    int tid = p.back();
    completeRequest<GroupIdSuccess>(tid, deviceId, p[1], p[2], p[3], group);
    forEachDelegate([&](GroupModelApiDelegate& d) { d.didSetModelGroupId(deviceId, p[1], p[2], p[3], group, tid); });
    cleanBlocks(tid);
  } else if (p[0] == kGroupCount) {
    // A count reply is opcode, model, count and TID: the count is p[2] and the TID is the last
    // byte.
    if (!longEnough(p, kGroupCountLength)) return;
    int tid = p.back();
    completeRequest<CountSuccess>(tid, deviceId, p[1], p[2]);
    forEachDelegate([&](GroupModelApiDelegate& d) { d.didGetNumModelGroupIds(deviceId, p[1], p[2], tid); });
    cleanBlocks(tid);
  }
}
