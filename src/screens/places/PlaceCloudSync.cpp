#include "screens/places/PlaceCloudSync.hpp"

#include "app/model/CurrentPlace.hpp"
#include "app/model/Place.hpp"
#include "cache/CacheManager.hpp"
#include "cache/SmartLoads.hpp"
#include "cloud/UserProfileNetworkInterface.hpp"
#include "platform/Dispatch.hpp"
#include "screens/common/CloudReplyReading.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/Helper.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/Reachability.hpp"

namespace {

using SaveCompletion = std::function<void(bool)>;
constexpr double kSaveErrorSeconds = 0.8;

// The overlay's error state for a save that did not reach the cloud or that
// the cloud did not take; the person is told and may try again.
void failSave(const SaveCompletion& completion) {
  ProgressView::showError("Failed to save to cloud. Please try again");
  platform::DispatchQueue::main().asyncAfter(kSaveErrorSeconds, [] { ProgressView::hide(); });
  completion(false);
}

void handleSaveToCloudResponse(const CloudReply& reply, const SaveCompletion& completion) {
  ProgressView::hide();
  const ReadReply read = readReply(reply);
  switch (read.kind) {
    case ReadReply::Kind::unreadable:
      Helper::showToast(read.message);
      return completion(false);
    case ReadReply::Kind::refused:
      completion(false);
      return Helper::showToast(read.message);
    case ReadReply::Kind::success:
      AnalyticsManager::shared().logEvent("saved_configuration");
      Helper::showToast("Successfully saved to Cloud");
      return completion(true);
    case ReadReply::Kind::other:
      return failSave(completion);
  }
}

void uploadPlaceTree(const SaveCompletion& completion) {
  auto placeUid = currentPlaceUidIfPresent();
  if (!placeUid) return failSave(completion);
  CacheManager::shared().fetchPlaceTree(*placeUid, [completion](std::optional<CacheManager::Places> places) {
    platform::DispatchQueue::main().async([completion, places = std::move(places)] {
      // Nothing of the place in the cache: there is nothing to save.
      if (!places || places->empty() || !places->front()) return failSave(completion);
      ProgressView::showWithStatus("Saving...");
      UserProfileNetworkInterface::shared().saveToCloud(
          *places->front(), [completion](CloudReply reply) { handleSaveToCloudResponse(reply, completion); });
    });
  });
}

}  // namespace

void syncPlaceToCloud(bool smartLoadsKnown, std::function<void(bool)> completion) {
  platform::DispatchQueue::main().async([smartLoadsKnown, completion = std::move(completion)] {
    // Not waited for: the upload below goes on with the rooms the cache holds now.
    if (!smartLoadsKnown) SmartLoads::shared().refreshRooms();
    if (!Reachability::isConnectedToNetwork()) return completion(false);
    auto placeUid = currentPlaceUidIfPresent();
    if (!placeUid) return failSave(completion);
    auto& cache = CacheManager::shared();
    cache.fetchSmartLoadsRoom(*placeUid, [completion](std::shared_ptr<Room> room) {
      if (!room) return platform::DispatchQueue::main().async([completion] { uploadPlaceTree(completion); });
      // Queued before the tree is read; the cache queue keeps the order.
      CacheManager::shared().assignBattensAndFansToRoom(room->placeUid, room->uuid, room->floorUid, [](bool) {});
      platform::DispatchQueue::main().async([completion] { uploadPlaceTree(completion); });
    });
  });
}

void saveConfigurationToCloud(std::function<void(bool)> completion) {
  SmartLoads::shared().hasSmartLoadsRoom(
      [completion = std::move(completion)](bool smartLoadsKnown) { syncPlaceToCloud(smartLoadsKnown, completion); });
}
