/*
 * Carries the action model's requests: storing an action record, reading one back, reading the
 * status mask and deleting by mask. Each request checks its arguments first and reports every
 * failed check in one error. On a cloud bearer, a request becomes one REST call whose reply
 * dictionary feeds the same success block. On Bluetooth, it files its blocks and sends packets,
 * with a stored record going out part by part through an ActionTransfer kept per request id.
 * Replies are dispatched by their first byte and matched to requests by their last byte.
 */
#include "mesh/models/ActionModelApi.hpp"

#include <cmath>
#include <initializer_list>

#include "mesh/actions/RangeCheck.hpp"
#include "mesh/actions/ZUZOzevActionToMCP.hpp"
#include "mesh/core/DAVEDE.hpp"
#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/models/ModelError.hpp"
#include "mesh/models/ModelMessage.hpp"
#include "platform/Dispatch.hpp"
#include "platform/Singletons.hpp"

namespace {
// One-byte opcodes of the action messages; replies carry the same values in their first byte,
// which handleResponse switches on.
constexpr uint8_t kActionStorePart = 0x50, kActionPartAck = 0x51, kActionGetStatus = 0x52, kActionStatus = 0x53, kActionDelete = 0x54,
                  kActionDeleteAck = 0x55, kActionGetAction = 0x56;
// In a part header, the low five bits hold the 0-based action id and one bit flags the last part.
// A header above kActionFirstPartMax continues a record already begun.
constexpr uint8_t kActionLastPartBit = 0x20, kActionActionIdBits = 0x1F, kActionFirstPartMax = 0x3F;
// Minimum lengths, counting the opcode and the trailing transaction id: a status reply is opcode,
// 4 mask bytes, max count and id, which is 7 bytes. The time fields are a type byte, a 4-byte
// trigger, a 3-byte interval and a 2-byte count, which is 10 bytes.
constexpr size_t kActionStatusLength = 7, kActionDeleteAckLength = 6, kActionPartMinLength = 3, kActionTimeFieldsLength = 10;
// Indexed by time type: adding 2 selects the relative forms and adding 1 the repeating forms,
// matching how writeAction computes the index.
constexpr const char* kActionTimeTypeNames[] = {"ABSOLUTE_NO_REPEAT", "ABSOLUTE_REPEAT", "RELATIVE_NO_REPEAT",
                                          "RELATIVE_REPEAT"};
constexpr uint8_t kActionFirstTimeType = 2;

// A Bluetooth action message: destination and one-byte opcode, then the parameter bytes as given.
platform::Bytes actionPacket(uint16_t deviceId, uint8_t opcode, std::initializer_list<uint8_t> parameters) {
  platform::Bytes message = ZUZozevApi::createPacket(deviceId, opcode, 1);
  message.insert(message.end(), parameters.begin(), parameters.end());
  return message;
}

// Reads width bytes little-endian starting at at; for example, bytes 10 00 00 00 give 16. The
// callers in this file check the length before reading.
uint32_t actionLe(const platform::Bytes& b, size_t at, size_t width) {
  uint32_t v = 0;
  for (size_t i = 0; i < width; ++i) v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
  return v;
}

// The cloud's time-type index, given as a number or as its name.
uint8_t actionRestTimeType(const platform::Value::Map& e) {
  // A reply without TimeType gives index 0.
  auto it = e.find("TimeType");
  if (it == e.end()) return 0;
  // A name is matched against the four known names; anything else is read through intField as a
  // number.
  if (const std::string* name = it->second.asString())
    for (uint8_t i = 0; i < 4; ++i)
      if (*name == kActionTimeTypeNames[i]) return i;
  return static_cast<uint8_t>(ModelFrame::intField(e, "TimeType"));
}
}  // namespace

ActionModelApi& ActionModelApi::sharedInstance() { return platform::ResettableSingleton<ActionModelApi>::get(); }

// The absolute setter records a past date as an argument error but still lets writeAction run its
// own checks, so all problems are reported together.
std::optional<int> ActionModelApi::setAction(uint16_t deviceId, unsigned actionId, const ZUZOzevAction& meshAction,
                                             double date, std::optional<uint32_t> recurringSeconds,
                                             uint16_t recurrences, SetSuccess success, FailureBlock failure) {
  platform::Value::Map checks;
  if (!RangeCheck::rangecheck_absoluteTriggerTime(date))
    checks["absoluteTriggerTime"] = "absoluteTriggerTime must be greater than time now";
  // The date is floored and made relative to kTriggerEpoch; for example, a date 100.7 seconds
  // after it gives 100.
  auto since2015 = static_cast<uint32_t>(static_cast<int64_t>(std::floor(date - kTriggerEpoch)));
  // No interval is stored as 0, and absolute is true.
  ActionTransfer::Timing timing{since2015, recurringSeconds.value_or(0), true, recurrences};
  return writeAction("setAction absoluteTrigerTimer", deviceId, actionId, meshAction, timing, recurringSeconds,
                     std::move(checks), std::move(success), std::move(failure));
}

std::optional<int> ActionModelApi::setActionRelative(uint16_t deviceId, unsigned actionId,
                                                     const ZUZOzevAction& meshAction, uint32_t triggerTime,
                                                     std::optional<uint32_t> recurringSeconds, uint16_t recurrences,
                                                     SetSuccess success, FailureBlock failure) {
  // A relative trigger time goes through unchanged with absolute false, and no date check applies.
  ActionTransfer::Timing timing{triggerTime, recurringSeconds.value_or(0), false, recurrences};
  return writeAction("setAction relativeTrigerTimer", deviceId, actionId, meshAction, timing, recurringSeconds, {},
                     std::move(success), std::move(failure));
}

// Shared by both setters: adds the action-id, encoding and interval checks to those the caller
// found, then either sends one REST call or starts a Bluetooth part transfer.
std::optional<int> ActionModelApi::writeAction(const char* method, uint16_t deviceId, unsigned actionId,
                                               const ZUZOzevAction& meshAction, ActionTransfer::Timing timing,
                                               std::optional<uint32_t> recurringSeconds, platform::Value::Map checks,
                                               SetSuccess success, FailureBlock failure) {
  if (!RangeCheck::rangecheck_actionId(platform::Value(static_cast<long long>(actionId))))
    checks["ActionId"] = "ActionId should be in the range 1 to 32";
  // The action is encoded once; the same bytes size-check the record and feed the transfer.
  std::optional<platform::Bytes> message = ZUZOzevActionToMCP::buildMCP(meshAction);
  if (!message)
    checks["meshAction"] = "meshAction is not of type MeshAction";
  else if (ActionTransfer::actionRecord(*message, timing).size() > ActionTransfer::kMaxRecordLength)
    checks["meshAction"] = "meshAction does not fit in an action record of 32 bytes";
  if (!recurringSeconds) checks["recurringSeconds"] = "recurringSeconds must be greater 0";
  // Any failed check ends the call here: nothing is filed and nothing is sent.
  if (!checks.empty()) {
    if (failure) failure(modelArgumentError(kModelErrorAction, modelName(), method, std::move(checks)));
    return std::nullopt;
  }
  // Callers count action ids from 1 and the wire from 0, using only the low byte; for example,
  // action id 5 becomes 4.
  auto wireId = static_cast<uint8_t>((actionId & 0xFF) - 1);
  if (!onBluetooth()) {
    // The index is 0 for absolute or 2 for relative, plus 1 when an interval is set; for example,
    // relative with interval 60 gives 3.
    uint8_t timeType = static_cast<uint8_t>((timing.absolute ? 0 : 2) + (timing.recurringSeconds ? 1 : 0));
    const platform::Value::Map& parameters = meshAction.parameters();
    // The body's DeviceID comes from the action's destinationDeviceId parameter, or is null
    // without one.
    auto destination = parameters.find("destinationDeviceId");
    platform::Value::Map body{
        {"DeviceID", destination == parameters.end() ? platform::Value() : destination->second},
        {"ActionID", wireId},
        {"Action", parameters},
        {"StartTime", static_cast<long long>(timing.triggerTime)},
        {"RepeatInterval", static_cast<long long>(timing.recurringSeconds)},
        {"NumRepeats", timing.recurrences},
        {"TimeType", kActionTimeTypeNames[timeType]}};
    // Whether a success block exists is captured once, so the reply handler calls it only when one
    // was given.
    bool given = success != nullptr;
    return sendRest("setAction", deviceId, {"set_action", "POST", std::nullopt, body, "set_action_ack"},
                    std::move(failure), [deviceId, success, given](const platform::Value::Map& e, int) {
                      // The reply's 0-based ActionID is turned back into the caller's 1-based id.
                      if (given) success(deviceId, static_cast<uint8_t>(intField(e, "ActionID") + 1));
                    });
  }
  // Without a success block no id is filed, so a fresh mesh request id is still drawn: the
  // transfer needs an id for acknowledgements to be matched against.
  auto id = assignBlocks(std::move(success), std::move(failure));
  int requestId = id ? *id : DIZDeviceManager::sharedInstance().getMeshRequestId();
  auto transfer = std::make_shared<ActionTransfer>(*message, deviceId, wireId, timing, requestId);
  // receiveAck finds the transfer here by a reply's transaction id.
  transfers_[requestId] = transfer;
  // Only the first part is sent now; each later part goes out from receiveAck once the device
  // acknowledges the one before.
  transfer->nextActionPacket({0x00}, [requestId](const platform::Bytes& packet) { transmit(packet, requestId, false); });
  return requestId;
}

std::optional<int> ActionModelApi::getStatus(uint16_t deviceId, StatusSuccess success, FailureBlock failure) {
  if (!onBluetooth())
    return sendRest("getStatus", deviceId, {"get_action_status", "GET", std::nullopt, nullptr, "action_status"},
                    std::move(failure), [success](const platform::Value::Map& e, int) {
                      // The reply's mask and MaxActionsSupported fill the same arguments the
                      // Bluetooth status reply gives.
                      if (success)
                        success(static_cast<uint16_t>(intField(e, "DeviceID")),
                                static_cast<uint32_t>(intField(e, "ActionIDS")),
                                static_cast<uint8_t>(intField(e, "MaxActionsSupported")));
                    });
  // The status request has no parameters; the reply's trailing transaction id completes it.
  auto id = assignBlocks(std::move(success), std::move(failure));
  transmit(actionPacket(deviceId, kActionGetStatus, {}), id, true);
  return id;
}

std::optional<int> ActionModelApi::deleteAction(uint16_t deviceId, const std::vector<unsigned>& actionIds,
                                                DeleteSuccess success, FailureBlock failure) {
  platform::Value::Array ids;
  for (unsigned id : actionIds) ids.emplace_back(static_cast<long long>(id));
  // The ids are checked as a value array, the form RangeCheck takes.
  if (!RangeCheck::rangecheck_actionIds(platform::Value(ids))) {
    if (failure)
      failure(modelArgumentError(kModelErrorAction, modelName(), "deleteAction",
                                 {{"ActionIds", "ActionIds should be non zero"}}));
    return std::nullopt;
  }
  uint32_t mask = 0;
  // Each 1-based id sets bit id-1 of a 32-bit mask, with the modulo keeping the shift below 32;
  // for example, ids 1 and 3 give 0b101, which is 5.
  for (unsigned id : actionIds) mask |= 1u << (((id & 0xFF) - 1) % 32);
  if (!onBluetooth())
    return sendRest("deleteAction", deviceId,
                    {"delete", "POST", std::nullopt, platform::Value::Map{{"ActionIDS", static_cast<long long>(mask)}},
                     "delete_ack"},
                    std::move(failure), [success](const platform::Value::Map& e, int) {
                      if (success)
                        success(static_cast<uint16_t>(intField(e, "DeviceID")),
                                static_cast<uint32_t>(intField(e, "ActionIDS")));
                    });
  auto id = assignBlocks(std::move(success), std::move(failure));
  // The mask goes out little-endian, the order actionLe reads it back from the delete
  // acknowledgement.
  transmit(actionPacket(deviceId, kActionDelete,
                  {static_cast<uint8_t>(mask), static_cast<uint8_t>(mask >> 8), static_cast<uint8_t>(mask >> 16),
                   static_cast<uint8_t>(mask >> 24)}),
           id, true);
  return id;
}

std::optional<int> ActionModelApi::getAction(uint16_t deviceId, unsigned actionId, GetSuccess success,
                                             FailureBlock failure) {
  // An out-of-range id fails at once, before any id is taken.
  if (!RangeCheck::rangecheck_actionId(platform::Value(static_cast<long long>(actionId)))) {
    if (failure)
      failure(modelArgumentError(kModelErrorAction, modelName(), "getAction",
                                 {{"ActionId", "ActionId should be in the range 1 to 32"}}));
    return std::nullopt;
  }
  auto wireId = static_cast<uint8_t>((actionId & 0xFF) - 1);
  // On the cloud, the reply is a set_action dictionary, mapped field by field into the same
  // StoredAction the Bluetooth read-back produces.
  if (!onBluetooth())
    return sendRest("getAction", deviceId,
                    {"get", "POST", std::nullopt, platform::Value::Map{{"ActionID", wireId}}, "set_action"},
                    std::move(failure), [success](const platform::Value::Map& e, int) {
                      if (!success) return;
                      StoredAction stored;
                      stored.actionId = static_cast<uint8_t>(intField(e, "ActionID") + 1);
                      ZUZOzevAction action;
                      // A missing Action entry, or one that is not a dictionary, leaves an action
                      // with no parameters.
                      if (auto it = e.find("Action"); it != e.end() && it->second.asMap())
                        action.setParameters(*it->second.asMap());
                      stored.action = std::move(action);
                      stored.timeType = actionRestTimeType(e);
                      stored.triggerTime = static_cast<uint32_t>(intField(e, "StartTime"));
                      stored.recurringSeconds = static_cast<uint32_t>(intField(e, "RepeatInterval"));
                      stored.recurrences = static_cast<uint16_t>(intField(e, "NumRepeats"));
                      success(static_cast<uint16_t>(intField(e, "DeviceID")), stored);
                    });
  auto id = assignBlocks(std::move(success), std::move(failure));
  // The device answers with store-part messages, which receivePart reassembles.
  transmit(actionPacket(deviceId, kActionGetAction, {wireId}), id, true);
  return id;
}

// Replies too short for their opcode are dropped without touching any block or delegate.
void ActionModelApi::handleResponse(const platform::Bytes& p, uint16_t deviceId) {
  if (p.empty()) return;
  // The trailing byte is taken as the request id; for example, a reply ending in 07 completes
  // request 7.
  const int tid = p.back();
  switch (p[0]) {
    case kActionStorePart:
      if (longEnough(p, kActionPartMinLength)) receivePart(p, deviceId);
      return;
    case kActionPartAck:
      if (longEnough(p, kActionPartMinLength)) receiveAck(p, deviceId);
      return;
    case kActionStatus: {
      if (!longEnough(p, kActionStatusLength)) return;
      // The mask is read from bytes 1 to 4 little-endian and the maximum count from byte 5.
      uint32_t mask = actionLe(p, 1, 4);
      uint8_t max = p[5];
      completeRequest<StatusSuccess>(tid, deviceId, mask, max);
      // Blocks are removed only after the success block has run; delegates hear of the reply even
      // when no request matched.
      cleanBlocks(tid);
      forEachDelegate([&](ActionModelApiDelegate& d) { d.didGetStatus(deviceId, mask, max, tid); });
      return;
    }
    case kActionDeleteAck: {
      if (!longEnough(p, kActionDeleteAckLength)) return;
      uint32_t mask = actionLe(p, 1, 4);
      completeRequest<DeleteSuccess>(tid, deviceId, mask);
      cleanBlocks(tid);
      forEachDelegate([&](ActionModelApiDelegate& d) { d.didDeleteAction(deviceId, mask, tid); });
      return;
    }
    default:
      return;
  }
}

// Only an acknowledgement from the transfer's own device advances it; any other acknowledgement is
// dropped.
void ActionModelApi::receiveAck(const platform::Bytes& p, uint16_t deviceId) {
  const int tid = p.back();
  auto it = transfers_.find(tid);
  if (it == transfers_.end() || it->second->device() != deviceId) return;
  std::shared_ptr<ActionTransfer> transfer = it->second;
  const int requestId = transfer->requestId();
  // The next part goes out after this reply has ended the transport's retries
  // of the part before it, so that every part is resent until acknowledged.
  bool complete = transfer->nextActionPacket(
      platform::Bytes(p.end() - 3, p.end()), [requestId](const platform::Bytes& packet) {
        platform::DispatchQueue::main().async([packet, requestId] { transmit(packet, requestId, false); });
      });
  // While parts remain, the request stays open.
  if (!complete) return;
  // The byte before the transaction id is the acknowledged header, whose low five bits give the
  // stored action's 0-based id.
  completeRequest<SetSuccess>(tid, deviceId, static_cast<uint8_t>((p[p.size() - 2] & kActionActionIdBits) + 1));
  cleanBlocks(tid);
  // Retries still pending under this request id are cancelled, since the record is complete.
  DAVEDE::sharedInstance().cancelRetriesForMeshId(tid);
}

// Read-back records are buffered per device and transaction id, so read-backs running in parallel
// stay apart.
void ActionModelApi::receivePart(const platform::Bytes& p, uint16_t deviceId) {
  const int tid = p.back();
  const uint8_t header = p[1];
  const auto key = std::make_pair(deviceId, tid);
  // A part's data lies between its header byte and the trailing transaction id.
  platform::Bytes bytes(p.begin() + 2, p.end() - 1);
  // A continuation is appended only to a record already begun, and one with no start is dropped. A
  // start header replaces any earlier buffer, while an empty start part is ignored.
  if (header > kActionFirstPartMax) {
    if (auto it = readBack_.find(key); it != readBack_.end()) it->second.insert(it->second.end(), bytes.begin(), bytes.end());
  } else if (!bytes.empty()) {
    readBack_[key] = std::move(bytes);
  }
  uint8_t reported = header;
  // Each part that is not the last is acknowledged with its header and transaction id, so the
  // device sends the next one.
  if (!(header & kActionLastPartBit)) {
    transmit(actionPacket(deviceId, kActionPartAck, {header, static_cast<uint8_t>(tid)}), std::nullopt, false);
  } else if (auto it = readBack_.find(key); it != readBack_.end()) {
    // On the last part, the whole buffer is decoded; on success, the reported id becomes the
    // decoded action's id.
    if (auto stored = decodeRecord(it->second, header)) {
      reported = stored->actionId;
      completeRequest<GetSuccess>(tid, deviceId, *stored);
      forEachDelegate([&](ActionModelApiDelegate& d) { d.didGetAction(deviceId, *stored, tid); });
      cleanBlocks(tid);
    }
  }
  // didSetAction is sent for every part, carrying the raw header unless a record decoded.
  forEachDelegate([&](ActionModelApiDelegate& d) { d.didSetAction(deviceId, reported, tid); });
}

std::optional<StoredAction> ActionModelApi::decodeRecord(const platform::Bytes& record, uint8_t header) const {
  // A record needs a flag byte with bit 7 set and bit 0 clear, then a length byte.
  if (record.size() < 2 || !(record[0] & 0x80) || (record[0] & 0x01)) return std::nullopt;
  // The encoded action runs from offset 2 for the length byte plus 2 bytes; for example, length 4
  // puts it at bytes 2 to 7 and the time type at byte 8.
  const size_t messageEnd = 2 + static_cast<size_t>(record[1]) + 2;
  if (record.size() < messageEnd) return std::nullopt;
  StoredAction stored;
  stored.actionId = static_cast<uint8_t>((header & kActionActionIdBits) + 1);
  stored.action = ZUZOzevActionToMCP::decodeMeshActionMCP(platform::ByteView(record).subspan(2, messageEnd - 2));
  // The time fields are optional; a record without all ten bytes keeps StoredAction's defaults for
  // them.
  if (record.size() - messageEnd >= kActionTimeFieldsLength) {
    stored.timeType = record[messageEnd];
    stored.triggerTime = actionLe(record, messageEnd + 1, 4);
    bool recurs = stored.timeType == kActionFirstTimeType + 1 || stored.timeType == kActionFirstTimeType + 3;
    // The 3-byte interval is read only when the time type is kActionFirstTimeType plus 1 or plus
    // 3; otherwise it is 0.
    stored.recurringSeconds = recurs ? actionLe(record, messageEnd + 5, 3) : 0;
    stored.recurrences = static_cast<uint16_t>(actionLe(record, messageEnd + 8, 2));
    // For time types kActionFirstTimeType and kActionFirstTimeType plus 1, the caller gets the
    // decoded trigger plus one; for example, a decoded 59 is reported as 60.
    if (stored.timeType == kActionFirstTimeType || stored.timeType == kActionFirstTimeType + 1) ++stored.triggerTime;
  }
  return stored;
}
