/*
 * Sends the tuning model's two requests and decodes its two replies: as Bluetooth packets, or off
 * Bluetooth as REST posts whose reply maps carry the same fields by name. A config request files
 * its blocks under a TID that the ack returns as its last byte. Stats carry no TID, so each stats
 * request id is queued per destination in statsRequests_, and a stats reply takes the oldest
 * queued id whose success block still exists. Delegates hear every reply of the right size,
 * whether or not it matched a request.
 */
#include "mesh/models/TuningModelApi.hpp"

#include "mesh/core/DAVEDE.hpp"
#include "mesh/models/ModelError.hpp"
#include "platform/Singletons.hpp"

namespace {
constexpr uint16_t kTuningGetStats = 0xEF02, kTuningStats = 0xEF03, kTuningAckConfig = 0xEF04,
                   kTuningSetConfig = 0xEF05;
// Exact reply sizes: stats are the 2-byte opcode plus nine field bytes; an ack is the opcode, six
// config bytes and the TID.
constexpr size_t kTuningStatsLength = 11, kTuningAckLength = 9;

// Reads a cloud reply's six config fields by name, in TuningConfig's field order, casting each
// intField value to unsigned.
TuningConfig tuningConfigFrom(const platform::Value::Map& e) {
  auto v = [&](const char* key) { return static_cast<unsigned>(ModelFrame::intField(e, key)); };
  return {v("NumeratorHighTrafficNeighRatio"), v("NumeratorNormalTrafficNeighRatio"), v("DenominatorTrafficNeighRatio"),
          v("NormalGoalValue"),                v("HighGoalValue"),                   v("CurrentScanDutyCycle")};
}
}  // namespace

TuningModelApi& TuningModelApi::sharedInstance() { return platform::ResettableSingleton<TuningModelApi>::get(); }

std::optional<int> TuningModelApi::tuningStatsRequest(uint16_t deviceId, const platform::Bytes& missingReplyParts,
                                                      StatsSuccess success, FailureBlock failure) {
  // Off Bluetooth the request becomes a POST to get_stats, and its reply map is decoded into
  // TuningStats; nothing enters statsRequests_ on this path.
  if (!onBluetooth())
    return sendRest("tuningStatsRequest", deviceId,
                    {"get_stats", "POST", std::nullopt,
                     platform::Value::Map{{"MissingReplyParts", numberArray(missingReplyParts)}}, "stats"},
                    std::move(failure), [success](const platform::Value::Map& e, int) {
                      if (!success) return;
                      auto b = [&](const char* key) { return static_cast<uint8_t>(intField(e, key)); };
                      TuningStats s{b("PartNumber"), static_cast<uint16_t>(intField(e, "NeighbourId1")),
                                    b("NeighbourRate1"), b("NeighbourRssi1"),
                                    static_cast<uint16_t>(intField(e, "NeighbourId2")), b("NeighbourRate2"),
                                    b("NeighbourRssi2")};
                      // The device handed to success is the reply's DeviceID, not the deviceId the
                      // request was sent to.
                      success(static_cast<uint16_t>(intField(e, "DeviceID")), s);
                    });
  // Only an assigned id is queued. Without one, the reply still reaches delegates but completes
  // nothing.
  auto id = assignBlocks(std::move(success), std::move(failure));
  if (id) statsRequests_[deviceId].push_back(*id);
  platform::Bytes message = createPacket(deviceId, kTuningGetStats, 2);
  // The missing reply parts follow the opcode unchanged.
  message.insert(message.end(), missingReplyParts.begin(), missingReplyParts.end());
  transmit(message, id, false);
  return id;
}

std::optional<int> TuningModelApi::tuningSetConfig(uint16_t deviceId, const TuningConfig& c, unsigned ackRequest,
                                                   ConfigSuccess success, FailureBlock failure) {
  if (!onBluetooth()) {
    // The cloud body spells the ack as True or False. A value above 1 fails at once with the
    // bearer error and returns no id, while Bluetooth sends the low byte of any value.
    if (ackRequest > 1) {
      if (failure) failure(bearerUnavailableError(modelName(), "tuningSetConfig", "ackRequest must be 0 or 1"));
      return std::nullopt;
    }
    platform::Value::Map body{{"NumeratorHighTrafficNeighRatio", c.numeratorHighTrafficNeighRatio},
                              {"NumeratorNormalTrafficNeighRatio", c.numeratorNormalTrafficNeighRatio},
                              {"DenominatorTrafficNeighRatio", c.denominatorTrafficNeighRatio},
                              {"NormalGoalValue", c.normalGoalValue},
                              {"HighGoalValue", c.highGoalValue},
                              {"CurrentScanDutyCycle", c.currentScanDutyCycle},
                              {"AckRequest", ackRequest ? "True" : "False"}};
    return sendRest("tuningSetConfig", deviceId, {"set_config", "POST", std::nullopt, body, "ack_config"},
                    std::move(failure), [success](const platform::Value::Map& e, int) {
                      if (success) success(static_cast<uint16_t>(intField(e, "DeviceID")), tuningConfigFrom(e));
                    });
  }
  auto id = assignBlocks(std::move(success), std::move(failure));
  platform::Bytes message = createPacket(deviceId, kTuningSetConfig, 2);
  // Seven bytes in the order the ack echoes them back (p[2]..p[7]), with ackRequest last. Each is
  // cut to its low 8 bits, so 300 travels as 44.
  for (unsigned v : {c.numeratorHighTrafficNeighRatio, c.numeratorNormalTrafficNeighRatio,
                     c.denominatorTrafficNeighRatio, c.normalGoalValue, c.highGoalValue, c.currentScanDutyCycle,
                     ackRequest})
    message.push_back(static_cast<uint8_t>(v));
  transmit(message, id, true);
  return id;
}

void TuningModelApi::handleResponse(const platform::Bytes& p, uint16_t deviceId) {
  std::optional<uint16_t> opcode = replyOpcode(p);
  if (opcode == kTuningAckConfig) {
    // A reply of any other length is dropped with no callback.
    if (p.size() != kTuningAckLength) return;
    TuningConfig c{p[2], p[3], p[4], p[5], p[6], p[7]};
    const int tid = p.back();
    completeRequest<ConfigSuccess>(tid, deviceId, c);
    forEachDelegate([&](TuningModelApiDelegate& d) { d.didGetTuningConfig(deviceId, c, tid); });
    cleanBlocks(tid);
    return;
  }
  if (opcode == kTuningStats) {
    if (p.size() != kTuningStatsLength) return;
    // Neighbour ids are little-endian: p[3]=0x34 and p[4]=0x12 give 0x1234.
    TuningStats s{p[2], static_cast<uint16_t>(p[3] | (p[4] << 8)), p[5], p[6],
                  static_cast<uint16_t>(p[7] | (p[8] << 8)), p[9], p[10]};
    std::optional<int> id;
    // Ids wait per destination in send order. Entries whose success block is gone are popped, then
    // the first live one is taken and removed.
    if (auto it = statsRequests_.find(deviceId); it != statsRequests_.end()) {
      // Requests that ended meanwhile (timed out) are skipped.
      while (!it->second.empty() && !hasSuccessBlock(it->second.front())) it->second.pop_front();
      if (!it->second.empty()) {
        id = it->second.front();
        it->second.pop_front();
      }
    }
    // Success runs only for a matched id; delegates hear the stats either way.
    if (id) completeRequest<StatsSuccess>(*id, deviceId, s);
    forEachDelegate([&](TuningModelApiDelegate& d) { d.didGetTuningStats(deviceId, s); });
    // The matched id's blocks are cleaned, and DAVEDE cancels any retries pending under that id.
    if (id) {
      cleanBlocks(id);
      DAVEDE::sharedInstance().cancelRetriesForMeshId(id);
    }
    return;
  }
  if (opcode) logUnrecognised(*opcode);
}
