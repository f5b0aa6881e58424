/*
 * Sends pings over Bluetooth or the cloud and matches the answers back to their requests. Over
 * Bluetooth, a ping that gets a request id from assignBlocks is given an entry in pending_ and a
 * one-shot timer. The message itself goes out without a request id, so the transport does not
 * track it. handleResponse and timeOut both remove the entry, so whichever comes first settles the
 * ping and the other finds nothing. Over the cloud, each response element goes to the success
 * block and to the delegates, tagged with the REST id.
 */
#include "mesh/models/PingModelApi.hpp"

#include <algorithm>

#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/core/MeshError.hpp"
#include "mesh/models/ModelMessage.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"

namespace {
constexpr uint16_t kPingRequest = 0x8200;
constexpr size_t kPingResponseLength = 8;  // opcode (2), data (4), TTL, RSSI
constexpr size_t kPingDataLength = 4;
}  // namespace

PingModelApi& PingModelApi::sharedInstance() { return platform::ResettableSingleton<PingModelApi>::get(); }

PingModelApi::~PingModelApi() {
  // Invalidating the timers stops any of them from calling timeOut through the captured this after
  // destruction.
  for (auto& p : pending_) p.timer->invalidate();
}

std::optional<int> PingModelApi::ping(uint16_t deviceId, const platform::Bytes& data, unsigned rspTTL,
                                      Success success, FailureBlock failure) {
  // The cloud path creates no pending_ entry or timer; the reply's own TimeOut status drives the
  // failure.
  if (!onBluetooth())
    return sendRest("ping", deviceId,
                    {"request", "POST", std::nullopt,
                     platform::Value::Map{{"ArbitraryData", numberArray(data)}, {"RspTTL", rspTTL}}, "response"},
                    std::move(failure), [this, deviceId, success](const platform::Value::Map& e, int restId) {
                      platform::Bytes echoed = bytesField(e, "ArbitraryData");
                      auto ttl = static_cast<uint8_t>(intField(e, "TTLAtRx"));
                      auto rssi = static_cast<uint8_t>(intField(e, "RSSIAtRx"));
                      if (success) success(deviceId, echoed, ttl, rssi);
                      callDelegate(deviceId, echoed, ttl, rssi, restId);
                    });
  auto id = assignBlocks(std::move(success), std::move(failure));
  if (id) {
    // As long as the transport waits for a request's answer: the first
    // sending and every retry, one interval apart.
    auto& manager = DIZDeviceManager::sharedInstance();
    // For example, 3 retries at a 2.0-second interval gives (3 + 1) × 2 = 8 seconds before timeOut
    // runs.
    double wait = (manager.getMtlRetries() + 1) * manager.getMtlRetryInterval();
    int requestId = *id;
    auto timer = platform::Timer::scheduled(wait, false, [this, requestId](platform::Timer&) { timeOut(requestId); });
    pending_.push_back({requestId, deviceId, std::move(timer)});
  }
  // The message is sent whether or not an id was assigned; without a request id and without a TID,
  // the transport neither resends it nor times it out.
  transmit(mesh_models::buildModelMessage(kPingRequest, deviceId, {data, rspTTL}), std::nullopt, false);
  return id;
}

void PingModelApi::timeOut(int requestId) {
  auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.requestId == requestId; });
  if (it == pending_.end()) return;
  // The destination is copied first because erase invalidates the iterator.
  uint16_t destination = it->destination;
  pending_.erase(it);
  reportTimeoutToService(requestId);
  if (const FailureBlock* block = failureBlock(requestId)) {
    // The block is copied and the table cleaned before the call, so the failure block still runs
    // after its entry is gone.
    FailureBlock failure = *block;
    cleanBlocks(requestId);
    failure(meshTimeoutError(requestId, destination));
  }
  // Also clears the blocks of a request that had a success block but no failure block.
  cleanBlocks(requestId);
}

void PingModelApi::callDelegate(uint16_t deviceId, const platform::Bytes& data, uint8_t ttlAtRx, uint8_t rssiAtRx,
                                std::optional<int> meshRequestId) {
  forEachDelegate([&](PingModelApiDelegate& d) { d.didPing(deviceId, data, ttlAtRx, rssiAtRx, meshRequestId); });
}

void PingModelApi::handleResponse(const platform::Bytes& p, uint16_t deviceId) {
  if (!longEnough(p, kPingResponseLength)) return;
  // Bytes 2 to 5 are the data, byte 6 the TTL and byte 7 the RSSI; any bytes beyond 8 are ignored.
  platform::Bytes data(p.begin() + 2, p.begin() + 2 + kPingDataLength);
  uint8_t ttl = p[6], rssi = p[7];
  auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& q) { return q.destination == deviceId; });
  if (it == pending_.end())
    it = std::find_if(pending_.begin(), pending_.end(), [](const Pending& q) { return q.destination == 0; });
  std::optional<int> requestId;
  if (it != pending_.end()) {
    requestId = it->requestId;
    it->timer->invalidate();
    pending_.erase(it);
    completeRequest<Success>(*requestId, deviceId, data, ttl, rssi);
  }
  callDelegate(deviceId, data, ttl, rssi, requestId);
  // The blocks are removed only after the success block and the delegates have run.
  cleanBlocks(requestId);
}
