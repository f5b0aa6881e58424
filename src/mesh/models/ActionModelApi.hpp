#pragma once
// The action model: timed actions kept in a device's 32 action slots. A set
// cuts the action record into acknowledged parts (ActionTransfer; 0x50 out,
// 0x51 back, each part sent once the one before it is acknowledged); a get
// (0x56) brings the record back in the same parts, acknowledged by this
// side, and decodes it at its last part; a status (0x52 -> 0x53) lists the
// slots in use; a delete (0x54 -> 0x55) frees slots by mask.
//
// State: `transfers_` (request id -> the set transfer under way; replaced
// when the id comes round again) and `readBack_` ((device, TID) -> the
// record bytes gathered so far; a first part replaces its entry).
// Transitions:
//   set: none --setAction--> first part sent --0x51 of part n--> part n+1
//        sent --0x51 of the last part--> complete (handleResponse)
//   get: none --0x50 first part--> gathering --0x50 part--> gathering
//        (acknowledged) --0x50 last part--> decoded (handleResponse)
// Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "mesh/actions/ZUZOzevAction.hpp"
#include "mesh/models/ActionTransfer.hpp"
#include "mesh/models/ModelApi.hpp"

// A record read back: the action (none when the codec does not know its
// message) and its timing; time type 2 to 5 on Bluetooth, 0 to 3 (the
// cloud's index) on the cloud bearer.
struct StoredAction {
  uint8_t actionId = 0;
  std::optional<ZUZOzevAction> action;
  uint8_t timeType = 0;
  uint32_t triggerTime = 0;
  uint32_t recurringSeconds = 0;
  uint16_t recurrences = 0;
};

class ActionModelApiDelegate {
 public:
  virtual ~ActionModelApiDelegate() = default;
  virtual void didGetAction(uint16_t /*deviceId*/, const StoredAction& /*action*/, int /*meshRequestId*/) {}
  // The decoded action id, or the part header when no record was decoded.
  virtual void didSetAction(uint16_t /*deviceId*/, uint8_t /*actionId*/, int /*meshRequestId*/) {}
  virtual void didGetStatus(uint16_t /*deviceId*/, uint32_t /*actionIdMask*/, uint8_t /*maxActions*/,
                            int /*meshRequestId*/) {}
  virtual void didDeleteAction(uint16_t /*deviceId*/, uint32_t /*actionIdsDeleted*/, int /*meshRequestId*/) {}
};

class ActionModelApi : public ModelApi<ActionModelApiDelegate> {
 public:
  using SetSuccess = std::function<void(uint16_t deviceId, uint8_t actionId)>;
  using StatusSuccess = std::function<void(uint16_t deviceId, uint32_t actionIdMask, uint8_t maxActions)>;
  using DeleteSuccess = std::function<void(uint16_t deviceId, uint32_t actionIdsDeleted)>;
  using GetSuccess = std::function<void(uint16_t deviceId, const StoredAction& action)>;

  // Seconds between the Unix epoch and 2015-01-01 00:00:00 UTC, the epoch
  // of absolute trigger times.
  static constexpr double kTriggerEpoch = 1420070400.0;

  static ActionModelApi& sharedInstance();
  ActionModelApi() : ModelApi("Action", "action") {}

  void handleResponse(const platform::Bytes& payload, uint16_t deviceId) override;

  // `date` in seconds since the Unix epoch, later than now. Every set has a
  // request id, so its packets carry a TID even without a success block.
  std::optional<int> setAction(uint16_t deviceId, unsigned actionId, const ZUZOzevAction& meshAction, double date,
                               std::optional<uint32_t> recurringSeconds, uint16_t recurrences, SetSuccess success,
                               FailureBlock failure);
  std::optional<int> setActionRelative(uint16_t deviceId, unsigned actionId, const ZUZOzevAction& meshAction,
                                       uint32_t triggerTime, std::optional<uint32_t> recurringSeconds,
                                       uint16_t recurrences, SetSuccess success, FailureBlock failure);
  std::optional<int> getStatus(uint16_t deviceId, StatusSuccess success, FailureBlock failure);
  std::optional<int> deleteAction(uint16_t deviceId, const std::vector<unsigned>& actionIds, DeleteSuccess success,
                                  FailureBlock failure);
  std::optional<int> getAction(uint16_t deviceId, unsigned actionId, GetSuccess success, FailureBlock failure);

  const std::map<int, std::shared_ptr<ActionTransfer>>& transfers() const { return transfers_; }

 private:
  std::optional<int> writeAction(const char* method, uint16_t deviceId, unsigned actionId,
                                 const ZUZOzevAction& meshAction, ActionTransfer::Timing timing,
                                 std::optional<uint32_t> recurringSeconds, platform::Value::Map checks,
                                 SetSuccess success, FailureBlock failure);
  void receivePart(const platform::Bytes& p, uint16_t deviceId);
  void receiveAck(const platform::Bytes& p, uint16_t deviceId);
  std::optional<StoredAction> decodeRecord(const platform::Bytes& record, uint8_t header) const;

  std::map<int, std::shared_ptr<ActionTransfer>> transfers_;
  std::map<std::pair<uint16_t, int>, platform::Bytes> readBack_;
};
