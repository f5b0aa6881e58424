// The cache manager's list writers, the place's gateway flag, lookups of a
// load or smart device by identity, the operation history, and plain tasks
// on the cache queue.
#include "app/model/Device.hpp"
#include "app/model/DeviceOpHistory.hpp"
#include "app/model/Place.hpp"
#include "app/model/SmartBatten.hpp"
#include "app/model/SmartDevice.hpp"
#include "app/model/SmartFan.hpp"
#include "app/model/WifiFan.hpp"
#include "cache/CacheManager.hpp"
#include "cache/CacheReply.hpp"
#include "cache/NWCacheStore.hpp"

namespace {

// Queues `insert` for a present list; an absent one gives false at once.
template <typename List, typename Insert>
auto queuedListWrite(std::optional<List> list, Insert insert, std::function<void(bool)> completion) {
  // The list is moved into the task and insert is copied, so both outlive the caller's frame until
  // whenOpen runs the task.
  return [list = std::move(list), insert, completion = std::move(completion)](CacheConnection& c, Cryptogrpahy& k) {
    // A present but empty list still calls insert, and whatever insert returns is the result.
    reply(completion, list ? insert(c, *list, k) : false);
  };
}

}  // namespace

// A null room becomes an absent list and so ends as false. Any other room is wrapped in a
// one-element list.
void CacheManager::saveRooms(std::shared_ptr<Room> room, std::function<void(bool)> completion) {
  std::optional<Rooms> rooms;
  if (room) rooms = Rooms{std::move(room)};
  whenOpen(queuedListWrite(std::move(rooms), &NWCacheStore::insertRooms, completion), [&] { reply(completion, false); });
}

void CacheManager::saveSwitchboards(std::optional<SmartDevices> boards, std::function<void(bool)> completion) {
  whenOpen(queuedListWrite(std::move(boards), &NWCacheStore::insertSwitchboards, completion),
           [&] { reply(completion, false); });
}

void CacheManager::saveBattens(std::optional<std::vector<std::shared_ptr<SmartBatten>>> battens,
                               std::function<void(bool)> completion) {
  whenOpen(queuedListWrite(std::move(battens), &NWCacheStore::insertBattens, completion),
           [&] { reply(completion, false); });
}

void CacheManager::saveFans(std::optional<std::vector<std::shared_ptr<SmartFan>>> fans,
                            std::function<void(bool)> completion) {
  whenOpen(queuedListWrite(std::move(fans), &NWCacheStore::insertFans, completion), [&] { reply(completion, false); });
}

// Unlike the other writers, the completion is handed to the store's saveWifiFans, which reports
// the result itself. Only an absent list is answered with false here.
void CacheManager::saveWifiFans(std::optional<WifiFans> fans, std::function<void(bool)> completion) {
  whenOpen(
      [fans = std::move(fans), completion](CacheConnection& c, Cryptogrpahy& k) {
        if (!fans) return reply(completion, false);
        NWCacheStore::saveWifiFans(c, *fans, k, completion);
      },
      [&] { reply(completion, false); });
}

void CacheManager::updatePlaceGateway(int64_t gwEnabled, const std::string& placeUuid,
                                      std::function<void(bool)> completion) {
  whenOpen([=](CacheConnection& c,
               Cryptogrpahy& k) { reply(completion, NWCacheStore::updatePlaceGateway(c, gwEnabled, placeUuid, k)); },
           [&] { reply(completion, false); });
}

// Needs only a connection and no cipher. The task runs through reply, like a completion.
void CacheManager::runInCacheQueue(std::function<void()> task) {
  whenConnected([task = std::move(task)](CacheConnection&) { reply(task); }, [] {});
}

// The fallback hands a default-constructed Device rather than nullptr, so callers get an object
// whose fields are unset.
void CacheManager::fetchDevice(const std::optional<std::string>& uuid,
                               std::function<void(std::shared_ptr<::Device>)> completion) {
  whenOpen([=](CacheConnection& c, Cryptogrpahy& k) { fetchDevice(c, uuid, k, completion); },
           [&] { reply(completion, std::make_shared<::Device>()); });
}

// The overload for code that already holds a connection and cipher, such as the task above. It
// answers at once without queuing.
void CacheManager::fetchDevice(CacheConnection& connection, const std::optional<std::string>& uuid,
                               const Cryptogrpahy& crypto,
                               const std::function<void(std::shared_ptr<::Device>)>& completion) {
  reply(completion, NWCacheStore::fetchDeviceByUuid(connection, uuid, crypto));
}

// Same pattern: the store's device-type lookup by id and hardware uid goes straight to the
// completion.
void CacheManager::fetchSwitchboard(CacheConnection& connection, int64_t deviceId,
                                    const std::optional<std::string>& hardwareUid, const Cryptogrpahy& crypto,
                                    const std::function<void(std::optional<std::string>)>& completion) {
  reply(completion, NWCacheStore::fetchDeviceType(connection, deviceId, hardwareUid, crypto));
}

void CacheManager::updateDeviceStatus(CacheConnection& connection, int64_t ordinal, int64_t deviceId, bool on,
                                      const Cryptogrpahy& crypto, const std::function<void(bool)>& completion) {
  reply(completion, NWCacheStore::updateDeviceStatus(connection, ordinal, deviceId, on, crypto));
}

// Both identifiers are optional and go to the store as given.
void CacheManager::fetchSmartDevice(const std::optional<std::string>& hardwareUid, std::optional<int64_t> deviceId,
                                    std::function<void(std::shared_ptr<SmartDevice>)> completion) {
  whenOpen([=](CacheConnection& c,
               Cryptogrpahy& k) { reply(completion, NWCacheStore::fetchSmartDevice(c, hardwareUid, deviceId, k)); },
           [&] { reply(completion, nullptr); });
}

// A null device gives false without a store call.
void CacheManager::updateSwitchboardDiagnostics(std::shared_ptr<SmartDevice> device,
                                                std::function<void(bool)> completion) {
  whenOpen(
      [=](CacheConnection& c, Cryptogrpahy& k) {
        reply(completion, device && NWCacheStore::updateSwitchboardDiagnostics(c, *device, k));
      },
      [&] { reply(completion, false); });
}

// History rows are read with the connection only, with no cipher. The fallback passes an empty
// list.
void CacheManager::fetchUnsyncedHistory(std::function<void(History)> completion) {
  whenConnected([=](CacheConnection& c) { reply(completion, NWCacheStore::fetchUnsyncedHistory(c)); },
                [&] { reply(completion, History{}); });
}

// An absent id is passed to the store as is; the fallback answers false.
void CacheManager::markHistorySynced(std::optional<int64_t> id, std::function<void(bool)> completion) {
  whenConnected([=](CacheConnection& c) { reply(completion, NWCacheStore::markHistorySynced(c, id)); },
                [&] { reply(completion, false); });
}
