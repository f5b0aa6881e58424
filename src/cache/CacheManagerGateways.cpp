// The cache manager's gateway operations: each queues one store operation
// and hands its result to the completion on the cache queue.
#include "app/model/GatewayDevice.hpp"
#include "cache/CacheManager.hpp"
#include "cache/CacheReply.hpp"
#include "cache/NWCacheStore.hpp"

// The first lambda copies completion with [=], so it can still call it after this method has
// returned. The [&] fallback only refers to the parameter, so it has to run before whenOpen
// returns. The fallback's 0 cannot be told apart from a store with no active gateways.
void CacheManager::countActiveGateways(std::function<void(int64_t)> completion) {
  whenOpen([=](CacheConnection& c, Cryptogrpahy& k) { reply(completion, NWCacheStore::countActiveGateways(c, k)); },
           [&] { reply(completion, int64_t{0}); });
}

// When the store can't be opened, the completion gets an empty Gateways, which looks the same as a
// store with no active gateways.
void CacheManager::fetchGateways(std::function<void(Gateways)> completion) {
  whenOpen([=](CacheConnection& c, Cryptogrpahy& k) { reply(completion, NWCacheStore::fetchActiveGateways(c, k)); },
           [&] { reply(completion, Gateways{}); });
}

// deviceId is passed to the store unchanged, including an empty optional. The fallback hands over
// a default-constructed GatewayDevice rather than null, so callers can't test the pointer to see
// whether the store was reached.
void CacheManager::fetchGateway(std::optional<int64_t> deviceId,
                                std::function<void(std::shared_ptr<GatewayDevice>)> completion) {
  whenOpen([=](CacheConnection& c, Cryptogrpahy& k) { reply(completion, NWCacheStore::fetchGateway(c, deviceId, k)); },
           [&] { reply(completion, std::make_shared<GatewayDevice>()); });
}

void CacheManager::deactivateGateway(int64_t deviceId, std::function<void(bool)> completion) {
  whenOpen(
      [=](CacheConnection& c, Cryptogrpahy& k) { reply(completion, NWCacheStore::deactivateGateway(c, deviceId, k)); },
      [&] { reply(completion, false); });
}

// ssid is taken by const reference, but [=] copies it into the lambda, so the caller's string may
// be gone before the update runs. The optional fields are forwarded as they are.
void CacheManager::updateGatewayWifi(const std::string& ssid, std::optional<int64_t> deviceId,
                                     std::optional<std::string> macAddress, std::optional<std::string> latitude,
                                     std::optional<std::string> longitude, std::function<void(bool)> completion) {
  whenOpen(
      [=](CacheConnection& c, Cryptogrpahy& k) {
        reply(completion, NWCacheStore::updateGatewayWifi(c, ssid, deviceId, macAddress, latitude, longitude, k));
      },
      [&] { reply(completion, false); });
}

void CacheManager::updateGatewayTest(std::optional<int64_t> testResult, std::optional<int64_t> deviceId,
                                     std::function<void(bool)> completion) {
  whenOpen([=](CacheConnection& c,
               Cryptogrpahy& k) { reply(completion, NWCacheStore::updateGatewayTest(c, testResult, deviceId, k)); },
           [&] { reply(completion, false); });
}

void CacheManager::updateGatewayHub(const std::string& deviceMetaUid, const std::string& hubDeviceUid,
                                    const std::string& hubName, const std::string& secondaryKey,
                                    std::function<void(bool)> completion) {
  whenOpen(
      [=](CacheConnection& c, Cryptogrpahy& k) {
        reply(completion, NWCacheStore::updateGatewayHub(c, deviceMetaUid, hubDeviceUid, hubName, secondaryKey, k));
      },
      [&] { reply(completion, false); });
}

void CacheManager::updateGatewayName(std::shared_ptr<GatewayDevice> gateway, std::function<void(bool)> completion) {
  whenOpen(
      [=](CacheConnection& c, Cryptogrpahy& k) { reply(completion, NWCacheStore::updateGatewayName(c, gateway, k)); },
      [&] { reply(completion, false); });
}
