// The cache manager's Wi-Fi fan operations: each queues one store operation
// and hands its result to the completion on the cache queue.
#include "app/model/SmartDevice.hpp"
#include "app/model/WifiFan.hpp"
#include "cache/CacheManager.hpp"
#include "cache/CacheReply.hpp"
#include "cache/NWCacheStore.hpp"

// The fallback hands an empty list, so the completion always receives a value.
void CacheManager::fetchWifiFans(std::function<void(WifiFans)> completion) {
  whenOpen([=](CacheConnection& c, Cryptogrpahy& k) { reply(completion, NWCacheStore::fetchWifiFansWithMac(c, k)); },
           [&] { reply(completion, WifiFans{}); });
}

// The synchronous form of fetchWifiFans. An empty readNow result becomes an empty list, so a
// caller can't tell a failed read from having no fans.
CacheManager::WifiFans CacheManager::fetchWifiFansNow() {
  return readNow([](CacheConnection& c, Cryptogrpahy& k) { return NWCacheStore::fetchWifiFansWithMac(c, k); })
      .value_or(WifiFans{});
}

// The fallback passes nullptr, so callers must check the pointer before using it.
void CacheManager::fetchWifiFanByMeta(const std::string& deviceMetaUid,
                                      std::function<void(std::shared_ptr<WifiFan>)> completion) {
  whenOpen(
      [=](CacheConnection& c, Cryptogrpahy& k) {
        reply(completion, NWCacheStore::fetchWifiFanByDeviceMetaUid(c, deviceMetaUid, k));
      },
      [&] { reply(completion, nullptr); });
}

void CacheManager::fetchWifiFanWithMac(const std::string& macAddress,
                                       std::function<void(std::shared_ptr<WifiFan>)> completion) {
  whenOpen([=](CacheConnection& c,
               Cryptogrpahy& k) { reply(completion, NWCacheStore::fetchWifiFanByMacAddress(c, macAddress, k)); },
           [&] { reply(completion, nullptr); });
}

// An absent name is not rejected here; it goes to the store's lookup as it is.
void CacheManager::fetchWifiFanByName(const std::optional<std::string>& name,
                                      std::function<void(std::shared_ptr<WifiFan>)> completion) {
  whenOpen([=](CacheConnection& c, Cryptogrpahy& k) { reply(completion, NWCacheStore::fetchWifiFanByName(c, name, k)); },
           [&] { reply(completion, nullptr); });
}

// Reads through the store's fetchPendingWifiFans; the fallback passes an empty list.
void CacheManager::fetchPendingWifiFans(std::function<void(WifiFans)> completion) {
  whenOpen([=](CacheConnection& c, Cryptogrpahy& k) { reply(completion, NWCacheStore::fetchPendingWifiFans(c, k)); },
           [&] { reply(completion, WifiFans{}); });
}

// The completion gets the store's result, or false on the fallback path.
void CacheManager::clearWifiFanUpdateTimes(std::function<void(bool)> completion) {
  whenOpen([=](CacheConnection& c, Cryptogrpahy& k) { reply(completion, NWCacheStore::clearWifiFanUpdateTimes(c, k)); },
           [&] { reply(completion, false); });
}

// Short-circuit: a null fan or device gives false without touching the store.
void CacheManager::updateWifiFanProvisioned(std::shared_ptr<WifiFan> fan, std::shared_ptr<SmartDevice> device,
                                            std::function<void(bool)> completion) {
  whenOpen(
      [=](CacheConnection& c, Cryptogrpahy& k) {
        reply(completion, fan && device && NWCacheStore::updateProvisionedWifiFan(c, *fan, *device, k));
      },
      [&] { reply(completion, false); });
}

void CacheManager::updateWifiFanName(std::shared_ptr<WifiFan> fan, std::function<void(bool)> completion) {
  whenOpen(
      [=](CacheConnection& c, Cryptogrpahy& k) { reply(completion, NWCacheStore::updateWifiFanNameAndRoom(c, fan, k)); },
      [&] { reply(completion, false); });
}

// Writes the current speed only. updateWifiFanUserSetSpeed below writes the separate user-set
// value, and writeFanState calls both.
void CacheManager::updateWifiFanSpeed(const std::string& macAddress, int64_t value,
                                      std::function<void(bool)> completion) {
  whenOpen([=](CacheConnection& c,
               Cryptogrpahy& k) { reply(completion, NWCacheStore::updateWifiFanSpeed(c, macAddress, value, k)); },
           [&] { reply(completion, false); });
}

void CacheManager::updateWifiFanUserSetSpeed(const std::string& macAddress, int64_t value,
                                             std::function<void(bool)> completion) {
  whenOpen(
      [=](CacheConnection& c, Cryptogrpahy& k) {
        reply(completion, NWCacheStore::updateWifiFanUserSetSpeed(c, macAddress, value, k));
      },
      [&] { reply(completion, false); });
}

// Goes through the store's deactivateWifiFan keyed by MAC address, and its result is passed to the
// completion.
void CacheManager::deleteWifiFan(const std::string& macAddress, std::function<void(bool)> completion) {
  whenOpen(
      [=](CacheConnection& c, Cryptogrpahy& k) { reply(completion, NWCacheStore::deactivateWifiFan(c, macAddress, k)); },
      [&] { reply(completion, false); });
}
