#pragma once
// The ping model: send a device arbitrary data with the TTL its answer is to
// have (0x8200), and report the answer (0x8201: 4 bytes of the data, the TTL
// and the RSSI at which the ping arrived, the RSSI as the unsigned byte
// received). Neither message carries a TID, so the transport neither resends
// nor times out a ping; this model does both halves of that itself:
//
// Invariant: every ping sent with a success block has one entry in pending_
// (request id, destination, time-out timer) and its blocks filed under the
// request id, until its answer or its time-out.
//
// Transitions of a ping:
//   (none) --ping with success-----------> pending        [ping]
//   pending --answer from its destination-> gone, success [handleResponse]
//   pending --time-out--------------------> gone, failure 1000, service told [timeOut]
// An answer completes the oldest pending ping to the device that answered
// (or to all devices); an answer from anyone else only reaches the
// delegates. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "mesh/models/ModelApi.hpp"

namespace platform {
class Timer;
}

class PingModelApiDelegate {
 public:
  virtual ~PingModelApiDelegate() = default;
  virtual void didPing(uint16_t /*deviceId*/, const platform::Bytes& /*arbitaryData*/, uint8_t /*TTLAtRx*/,
                       uint8_t /*RSSIAtRx*/, std::optional<int> /*meshRequestId*/) {}
};

class PingModelApi : public ModelApi<PingModelApiDelegate> {
 public:
  // (device id, data, TTL at receipt, RSSI at receipt)
  using Success = std::function<void(uint16_t, const platform::Bytes&, uint8_t, uint8_t)>;

  static PingModelApi& sharedInstance();
  PingModelApi() : ModelApi("Ping", "ping") {}
  ~PingModelApi() override;

  void handleResponse(const platform::Bytes& payload, uint16_t deviceId) override;

  std::optional<int> ping(uint16_t deviceId, const platform::Bytes& data, unsigned rspTTL, Success success,
                          FailureBlock failure);
  std::optional<int> ping(uint16_t deviceId, const platform::Bytes& data, unsigned rspTTL) {
    return ping(deviceId, data, rspTTL, nullptr, nullptr);
  }
  void callDelegate(uint16_t deviceId, const platform::Bytes& data, uint8_t ttlAtRx, uint8_t rssiAtRx,
                    std::optional<int> meshRequestId);

  size_t pendingPings() const { return pending_.size(); }

 private:
  struct Pending {
    int requestId;
    uint16_t destination;
    std::shared_ptr<platform::Timer> timer;
  };
  void timeOut(int requestId);

  std::vector<Pending> pending_;  // oldest first
};
