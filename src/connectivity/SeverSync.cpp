#include "connectivity/SeverSync.hpp"

#include <cmath>

#include "app/model/CurrentPlace.hpp"
#include "app/model/Device.hpp"
#include "app/model/DeviceOpHistory.hpp"
#include "app/model/StoredKeys.hpp"
#include "cache/CacheManager.hpp"
#include "cloud/UserProfileNetworkInterface.hpp"
#include "cache/NWCacheStore.hpp"
#include "connectivity/OpenCache.hpp"
#include "platform/Json.hpp"
#include "platform/Log.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"
#include "platform/UserDefaults.hpp"
#include "utilities/CurrentUser.hpp"
#include "utilities/Reachability.hpp"

namespace {


}  // namespace

bool SeverSync::answerSaysSuccess(const CloudReply& reply) {
  if (!reply) return false;
  platform::Json answer = *reply;
  if (answer.is_string()) {
    std::string error;
    auto parsed = platform::parseJson(answer.get<std::string>(), &error);
    if (!parsed) {
      platform::Log::write("SeverSync", error);
      return false;
    }
    answer = std::move(*parsed);
  }
  if (!answer.is_object()) return false;
  auto success = answer.find("success");
  return success != answer.end() && success->is_boolean() && success->get<bool>();
}

SeverSync& SeverSync::shared() { return platform::ResettableSingleton<SeverSync>::get(); }

void SeverSync::recordOperation(int64_t command, const std::string& deviceUid, int64_t type, int64_t currentState) {
  auto cache = OpenCache::current();
  if (!cache) return;
  DeviceOpHistory record;
  record.command = command;
  record.currentState = currentState;
  record.userUid = currentUserUid();
  record.placeUid = currentPlaceUidIfPresent();
  record.placeName = platform::UserDefaults::standard().stringIfPresent(user_default::kPlaceName).value_or("");
  record.isSynced = 0;
  record.type = type;
  record.respReceivedState = -1;
  record.respReceivedTime = -1.0;
  record.commandSentTime = std::round(platform::RunLoop::main().now());
  CacheManager::shared().cacheDispatchQueue().async([cache = *cache, record, deviceUid]() mutable {
    auto load = NWCacheStore::fetchDeviceByUuid(*cache.connection, deviceUid, *cache.crypto);
    if (!load->uuid) return;
    record.deviceUid = load->uuid;
    record.deviceName = load->name.value_or("");
    if (NWCacheStore::insertHistory(*cache.connection, record))
      platform::RunLoop::main().post([] { SeverSync::shared().uploadLog(); });
  });
}

void SeverSync::uploadLog() {
  if (uploading) return;
  auto cache = OpenCache::current();
  if (!cache) return;
  uploading = true;
  CacheManager::shared().cacheDispatchQueue().async([connection = cache->connection] {
    auto unsynced = NWCacheStore::fetchUnsyncedHistory(*connection);
    platform::RunLoop::main().post([connection, unsynced = std::move(unsynced)] {
      auto& self = SeverSync::shared();
      if (unsynced.empty() || !Reachability::isConnectedToNetwork()) {
        self.uploading = false;
        return;
      }
      UserProfileNetworkInterface::shared().uploadDeviceHistory(unsynced, [connection, unsynced](CloudReply reply) {
        if (answerSaysSuccess(reply)) {
          CacheManager::shared().cacheDispatchQueue().async([connection, unsynced] {
            for (const auto& record : unsynced) NWCacheStore::markHistorySynced(*connection, record->id);
          });
        }
        SeverSync::shared().uploading = false;
      });
    });
  });
}
