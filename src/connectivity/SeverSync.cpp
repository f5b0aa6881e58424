/*
 * Records each device operation as an unsynced history row in the cache, then uploads every
 * unsynced row to the cloud. Rows are marked synced when the cloud's answer holds "success": true.
 * recordOperation starts uploadLog after each inserted row. The uploading flag, touched only on
 * the main run loop, lets a single upload run at a time.
 */
#include "connectivity/SeverSync.hpp"

#include <cmath>

#include "app/model/CurrentPlace.hpp"
#include "app/model/Device.hpp"
#include "app/model/DeviceOpHistory.hpp"
#include "app/model/StoredKeys.hpp"
#include "cache/CacheManager.hpp"
#include "cloud/UserProfileNetworkInterface.hpp"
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
  // A reply may be the document itself or text holding it. Text is parsed and takes its place;
  // text that does not parse is logged and counts as failure.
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
  // "success" must be the boolean true; "true" as text, or 1, counts as failure.
  return success != answer.end() && success->is_boolean() && success->get<bool>();
}

SeverSync& SeverSync::shared() { return platform::ResettableSingleton<SeverSync>::get(); }

void SeverSync::recordOperation(int64_t command, const std::string& deviceUid, int64_t type, int64_t currentState) {
  if (!CacheManager::shared().isOpen()) return;
  DeviceOpHistory record;
  record.command = command;
  record.currentState = currentState;
  record.userUid = currentUserUid();
  record.placeUid = currentPlaceUidIfPresent();
  record.placeName = platform::UserDefaults::standard().stringIfPresent(user_default::kPlaceName).value_or("");
  record.isSynced = 0;
  record.type = type;
  // The response fields start at -1. The sent time is the main run loop's clock rounded to whole
  // seconds.
  record.respReceivedState = -1;
  record.respReceivedTime = -1.0;
  record.commandSentTime = std::round(platform::RunLoop::main().now());
  CacheManager::shared().recordHistory(std::move(record), deviceUid, [](bool inserted) {
    // The upload is posted to the main run loop, where the uploading flag is kept, and only after
    // a row was actually inserted.
    if (inserted) platform::RunLoop::main().post([] { SeverSync::shared().uploadLog(); });
  });
}

void SeverSync::uploadLog() {
  if (uploading) return;
  if (!CacheManager::shared().isOpen()) return;
  // The flag is set before the fetch, so a call while fetching or sending returns at once; every
  // path below clears it again.
  uploading = true;
  CacheManager::shared().fetchUnsyncedHistory([](CacheManager::History unsynced) {
    platform::RunLoop::main().post([unsynced = std::move(unsynced)] {
      auto& self = SeverSync::shared();
      if (unsynced.empty() || !Reachability::isConnectedToNetwork()) {
        self.uploading = false;
        return;
      }
      UserProfileNetworkInterface::shared().uploadDeviceHistory(unsynced, [unsynced](CloudReply reply) {
        // Only the rows that were sent are marked, so rows stored during the upload wait for the
        // next one. A failed answer leaves all of them unsynced.
        if (answerSaysSuccess(reply)) CacheManager::shared().markAllHistorySynced(unsynced, nullptr);
        SeverSync::shared().uploading = false;
      });
    });
  });
}
