/*
 * Sends time-state set and get requests over Bluetooth or the cloud, and broadcasts the current
 * time to the mesh. On the cloud path, set and get go through sendRestState, whose reply handler
 * feeds the success block and delegates. On Bluetooth, assignBlocks files the blocks and
 * handleResponse completes them by the reply's trailing TID. The broadcast files no blocks. It
 * changes the shared transport's TTL only while its repeated sends go out.
 */
#include "mesh/models/TimeModelApi.hpp"

#include "mesh/core/DAVEDE.hpp"
#include "mesh/core/DIZWrite.hpp"
#include "mesh/models/ModelMessage.hpp"
#include "platform/Singletons.hpp"

namespace {
// The broadcast opcode never gets a reply, so handleResponse only decodes 0x77.
constexpr uint16_t kTimeSet = 0x75, kTimeGet = 0x76, kTimeState = 0x77, kTimeBroadcast = 0x7F;
constexpr size_t kTimeStateLength = 4;  // opcode, interval (2), TID
constexpr int kCurrentTimeBytes = 6;
}  // namespace

TimeModelApi& TimeModelApi::sharedInstance() { return platform::ResettableSingleton<TimeModelApi>::get(); }

std::optional<int> TimeModelApi::setState(uint16_t deviceId, uint32_t timeInterval, Success success,
                                          FailureBlock failure) {
  if (!onBluetooth())
    return sendRestState("setState", deviceId,
                         {"set_state", "POST", std::nullopt, platform::Value::Map{{"Interval", timeInterval}}, "state"},
                         std::move(success), std::move(failure));
  auto id = assignBlocks(std::move(success), std::move(failure));
  // A set wants a 0x77 state reply, so it is always sent acknowledged.
  transmit(mesh_models::buildModelMessage(kTimeSet, deviceId, {timeInterval}), id, true);
  return id;
}

std::optional<int> TimeModelApi::getState(uint16_t deviceId, Success success, FailureBlock failure) {
  if (!onBluetooth())
    return sendRestState("getState", deviceId, {"get_state", "GET", std::nullopt, nullptr, "state"},
                         std::move(success), std::move(failure));
  auto id = assignBlocks(std::move(success), std::move(failure));
  transmit(mesh_models::buildModelMessage(kTimeGet, deviceId, {}), id, true);
  return id;
}

std::optional<int> TimeModelApi::sendRestState(const char* method, uint16_t deviceId, RestOperation op,
                                               Success success, FailureBlock failure) {
  return sendRest(method, deviceId, std::move(op), std::move(failure),
                  [this, deviceId, success](const platform::Value::Map& e, int restId) {
                    // The cloud's interval is narrowed to 16 bits, the width a 0x77 reply carries.
                    auto interval = static_cast<uint16_t>(intField(e, "Interval"));
                    if (success) success(deviceId, interval);
                    callDelegate(deviceId, interval, restId);
                  });
}

void TimeModelApi::broadcastTimeWithCurrentTime(std::optional<uint64_t> currentTime, int timeZone,
                                                std::optional<unsigned> masterFlag) {
  // The zone check comes first, so an out-of-range zone sends nothing on either bearer and reports
  // no error.
  if (timeZone < kMinTimeZone || timeZone > kMaxTimeZone || !onBluetooth()) return;
  // The broadcast has no catalogue row: destination 0, 0x7F, time (6), zone, flag.
  platform::Bytes message = createPacket(0, kTimeBroadcast, 1);
  // Only the low 6 bytes of the time are written. Without a time, the zone directly follows the
  // header.
  if (currentTime) DIZWrite::appendNSUInteger(message, *currentTime, kCurrentTimeBytes);
  // The zone is a signed count of quarter hours, so UTC+5:30 is 22.
  DIZWrite::writeInt8(message, static_cast<int8_t>(timeZone));
  if (masterFlag) DIZWrite::writeUint8(message, static_cast<uint8_t>(*masterFlag));
  DAVEDE& transport = DAVEDE::sharedInstance();
  // The transport's TTL is saved before it is set to 0 and restored after the loop, so later sends
  // use it again.
  uint8_t ttl = transport.ttlValue();
  transport.setTtlValue(0);
  // The repeats are unacknowledged and carry no id, so nothing waits on them.
  for (int i = 0; i < kBroadcastCount; ++i) transmit(message, std::nullopt, false);
  transport.setTtlValue(ttl);
}

void TimeModelApi::callDelegate(uint16_t deviceId, uint16_t timeInterval, std::optional<int> meshRequestId) {
  forEachDelegate([&](TimeModelApiDelegate& d) { d.didGetTimeState(deviceId, timeInterval, meshRequestId); });
}

void TimeModelApi::handleResponse(const platform::Bytes& p, uint16_t deviceId) {
  if (p.empty()) return;
  // Unlike the power model, other opcodes are logged rather than dropped silently.
  if (p[0] != kTimeState) return logUnrecognised(p[0]);
  if (!longEnough(p, kTimeStateLength)) return;
  // The interval is little-endian at bytes 1-2, with the TID last.
  auto interval = static_cast<uint16_t>(p[1] | (p[2] << 8));
  int tid = p.back();
  completeRequest<Success>(tid, deviceId, interval);
  callDelegate(deviceId, interval, tid);
  cleanBlocks(tid);
}
