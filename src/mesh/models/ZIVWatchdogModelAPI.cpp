/*
 * Sends watchdog messages and interval settings to a device, as Bluetooth packets or, off
 * Bluetooth, as REST posts. Messages carry no TID and file no blocks, so their replies reach
 * delegates only. An interval set files blocks under a TID that the 0x02 reply returns as its last
 * byte; the request is completed before delegates hear the reply.
 */
#include "mesh/models/ZIVWatchdogModelAPI.hpp"

#include "mesh/models/ZIVBluetoothParams.hpp"
#include "platform/Singletons.hpp"

namespace {
// Replies are told apart by their first byte, a one-byte opcode.
constexpr uint8_t kWatchdogMessage = 0x00, kWatchdogInterval = 0x02;
// Minimum sizes: a message holds the opcode and rspSize; an interval holds the opcode, two
// little-endian uint16 values and the TID.
constexpr size_t kWatchdogMessageLength = 2, kWatchdogIntervalLength = 6;
}  // namespace

ZIVWatchdogModelAPI& ZIVWatchdogModelAPI::sharedInstance() {
  return platform::ResettableSingleton<ZIVWatchdogModelAPI>::get();
}

void ZIVWatchdogModelAPI::setMessage(uint16_t deviceId, uint8_t rspSize, const platform::Bytes& randomData) {
  if (!onBluetooth()) {
    platform::Value::Map body{{"RspSize", rspSize}, {"RandomData", numberArray(randomData)}};
    // The cloud post has no failure block; its reply is decoded back into rspSize and RandomData
    // for the delegates.
    sendRest("setMessage", deviceId, {"message", "POST", std::nullopt, body, "message"}, nullptr,
             [this, deviceId](const platform::Value::Map& e, int) {
               auto size = static_cast<uint8_t>(intField(e, "RspSize"));
               platform::Bytes data = bytesField(e, "RandomData");
               forEachDelegate([&](ZIVWatchdogModelAPIDelegate& d) { d.didGetMessage(deviceId, size, data); });
             });
    return;
  }
  ZIVWatchdogParams params;
  params.setMessage(deviceId, rspSize, randomData);
  // No request id is kept, so on Bluetooth only a later 0x00 reply reaches the delegates.
  transmit(params.payload(), std::nullopt, false);
}

std::optional<int> ZIVWatchdogModelAPI::setInterval(uint16_t deviceId, uint16_t interval, uint16_t activeAfterTime,
                                                    IntervalSuccess success, FailureBlock failure) {
  if (!onBluetooth()) {
    platform::Value::Map body{{"Interval", interval}, {"ActiveAfterTime", activeAfterTime}};
    // On the cloud path, success gets the deviceId passed in, and delegates get the REST id in
    // place of a TID.
    return sendRest("setInterval", deviceId, {"set_interval", "POST", std::nullopt, body, "interval"},
                    std::move(failure), [this, deviceId, success](const platform::Value::Map& e, int restId) {
                      auto i = static_cast<uint16_t>(intField(e, "Interval"));
                      auto after = static_cast<uint16_t>(intField(e, "ActiveAfterTime"));
                      if (success) success(deviceId, i, after);
                      forEachDelegate(
                          [&](ZIVWatchdogModelAPIDelegate& d) { d.didGetInterval(deviceId, i, after, restId); });
                    });
  }
  ZIVWatchdogParams params;
  params.setInterval(deviceId, interval, activeAfterTime);
  auto id = assignBlocks(std::move(success), std::move(failure));
  transmit(params.payload(), id, true);
  return id;
}

void ZIVWatchdogModelAPI::handleResponse(const platform::Bytes& p, uint16_t deviceId) {
  if (p.empty()) return;
  if (p[0] == kWatchdogInterval) {
    if (!longEnough(p, kWatchdogIntervalLength)) return;
    // Little-endian: p[1]=0x2C and p[2]=0x01 give an interval of 300.
    auto interval = static_cast<uint16_t>(p[1] | (p[2] << 8));
    auto after = static_cast<uint16_t>(p[3] | (p[4] << 8));
    const int tid = p.back();
    completeRequest<IntervalSuccess>(tid, deviceId, interval, after);
    cleanBlocks(tid);
    forEachDelegate([&](ZIVWatchdogModelAPIDelegate& d) { d.didGetInterval(deviceId, interval, after, tid); });
  } else if (p[0] == kWatchdogMessage) {
    if (!longEnough(p, kWatchdogMessageLength)) return;
    // Everything after rspSize is the random data, which may be empty.
    platform::Bytes data(p.begin() + 2, p.end());
    forEachDelegate([&](ZIVWatchdogModelAPIDelegate& d) { d.didGetMessage(deviceId, p[1], data); });
  }
}
