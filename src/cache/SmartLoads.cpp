/*
 * Keeps the cached Smart Loads room in step with the cloud and answers questions about it, relying
 * only on shared singletons for state. refreshRooms counts active battens and fans in the cache
 * and, when there are any, moves to the main queue to install the rooms handler and request the
 * current place's rooms. handleRoomsReply then takes the reply's first room and stores it through
 * CacheManager. hasSmartLoadsRoom looks up the cached room and hops to the main queue to answer,
 * and checkSmartLoadsRoom turns that answer into a notification. removeMeshDevice edits the mesh
 * place store directly.
 */
#include "cache/SmartLoads.hpp"

#include "app/model/CurrentPlace.hpp"
#include "app/model/Parser.hpp"
#include "app/model/Place.hpp"
#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "cloud/RoomsReply.hpp"
#include "cloud/UserProfileNetworkInterface.hpp"
#include "mesh/app/DIZAppStateManager.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
#include "mesh/app/DIZDevicesManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/Singletons.hpp"

namespace {

// A room object worth storing: not empty, and naming its place as a text.
bool namesItsPlace(const platform::Json& room) {
  // Non-objects and empty objects are rejected, and placeUid must be a JSON string, so a numeric
  // placeUid is refused.
  if (!room.is_object() || room.empty()) return false;
  auto place = room.find("placeUid");
  return place != room.end() && place->is_string();
}

std::shared_ptr<Room> parseRoom(const platform::Json& room) {
  Parser parser;
  return parser.parseRoomRecord(room);
}

}  // namespace

SmartLoads& SmartLoads::shared() { return platform::ResettableSingleton<SmartLoads>::get(); }

void SmartLoads::installRoomsHandler() {
  // Each call replaces the previous handler, so repeated calls leave exactly one. The lambda goes
  // through shared() instead of capturing an instance, so it reaches whatever instance is current
  // when the reply arrives.
  UserProfileNetworkInterface::shared().roomsReplyHandler = [](const CloudReply& reply) {
    SmartLoads::shared().handleRoomsReply(reply);
  };
}

void SmartLoads::refreshRooms() {
  CacheManager::shared().countActiveBattensAndFans([](int64_t count) {
    // A count below one means there is nothing to group into the room, so no request is made.
    if (count < 1) return;
    platform::DispatchQueue::main().async([] {
      // The place uid is read again on the main queue, at the moment the request is sent.
      auto placeUid = currentPlaceUidIfPresent();
      if (!placeUid) return;
      // The handler is installed just before the request so that the reply is routed to
      // handleRoomsReply.
      installRoomsHandler();
      UserProfileNetworkInterface::shared().getRoomsForCache(placeUid);
    });
  });
}

void SmartLoads::handleRoomsReply(const CloudReply& reply) {
  rooms_reply::Outcome outcome;
  auto room = rooms_reply::firstRoom(reply, outcome);
  // The room is stored only when the outcome is a room, a room is present and it names its place.
  // The save result is ignored.
  if (outcome != rooms_reply::Outcome::room || !room || !namesItsPlace(*room)) return;
  CacheManager::shared().saveRooms(parseRoom(*room), [](bool) {});
}

void SmartLoads::handleRoomsReplyPlain(const CloudReply& reply,
                                       const std::function<void(std::optional<platform::Json>)>& completion) {
  rooms_reply::Outcome outcome;
  auto room = rooms_reply::firstRoom(reply, outcome);
  // Only noRoom keeps the completion from running. Any other outcome reaches it, possibly with an
  // empty optional.
  if (outcome == rooms_reply::Outcome::noRoom || !completion) return;
  completion(std::move(room));
}

void SmartLoads::saveRoomsReply(const platform::Json& room, std::function<void(std::shared_ptr<Room>)> completion) {
  // A room that fails the check gets an answer at once, on the caller's thread, with nullptr.
  if (!namesItsPlace(room)) {
    if (completion) completion(nullptr);
    return;
  }
  auto parsed = parseRoom(room);
  // parsed is captured by value, so the room stays alive until the main-queue answer. Because the
  // save flag is ignored, the caller gets the room whether or not it was stored.
  CacheManager::shared().saveRooms(parsed, [parsed, completion](bool) {
    platform::DispatchQueue::main().async([parsed, completion] {
      if (completion) completion(parsed);
    });
  });
}

void SmartLoads::hasSmartLoadsRoom(std::function<void(bool)> completion) {
  auto placeUid = currentPlaceUidIfPresent();
  if (!placeUid) {
    if (completion) completion(false);
    return;
  }
  CacheManager::shared().fetchSmartLoadsRoom(*placeUid, [completion](std::shared_ptr<Room> room) {
    // The check runs on the cache callback's thread, so only a bool crosses to the main queue.
    const bool found = isSmartLoadsRoom(room.get());
    platform::DispatchQueue::main().async([completion, found] {
      if (completion) completion(found);
    });
  });
}

void SmartLoads::isSmartLoadsRoom(const std::shared_ptr<Room>& room, const std::function<void(bool)>& completion) const {
  if (completion) completion(isSmartLoadsRoom(room.get()));
}

bool SmartLoads::isSmartLoadsRoom(const Room* room) {
  // A null room or one without a roomType is false. The type comparison itself belongs to
  // NWCacheStore.
  return room && room->roomType && NWCacheStore::isSmartLoadsType(*room->roomType);
}

void SmartLoads::removeMeshDevice(int64_t deviceId) {
  const auto& place = DIZAppStateManager::sharedInstance().selectedPlace();
  if (!place) return;
  DIZDatabaseManager& store = DIZDatabaseManager::sharedInstance();
  // A copy: the walk removes from the place's set.
  const std::vector<DIZManagedObject::Ptr> devices = place->toMany("devices");
  for (const auto& entity : devices) {
    // Null entities and entities without a numeric deviceId are skipped. The id is compared as a
    // double against deviceId converted to double.
    const auto id = entity ? entity->valueForKey("deviceId").asDouble() : std::nullopt;
    if (!id || *id != static_cast<double>(deviceId)) continue;
    // The entity is taken out of the place's relationship before it is deleted, and the store is
    // saved for each match.
    place->removeObject("devices", entity);
    store.managedObjectContext().deleteObject(entity);
    store.saveContext();
    // The next free id is recomputed from the store after every deletion, so the next association
    // can reuse the freed id.
    DIZDevicesManager::sharedInstance().setNextDeviceID(store.getNextFreeIDOfType("DIZDeviceEntity"));
  }
}

void SmartLoads::checkSmartLoadsRoom(const DIZManagedObject::Ptr& entity) {
  platform::Value::Map info;
  if (entity) {
    // deviceId goes into userInfo only when the entity has an integer id.
    if (auto id = entity->valueForKey("deviceId").asInt()) info[kDeviceIdKey] = *id;
  }
  // The raw pointer serves only as the notification's identity, for observers that match on
  // object.
  const void* object = entity.get();
  // With no stored place, a cloud refresh is started and saveAssociatedDevices is posted
  // immediately, without waiting for that refresh.
  if (!currentPlaceUidIfPresent()) {
    refreshRooms();
    platform::NotificationCenter::defaultCenter().post(kSaveAssociatedDevicesNotification, info, object);
    return;
  }
  // The entity stays alive until the answer has been posted.
  hasSmartLoadsRoom([info, object, keep = entity](bool found) mutable {
    (void)keep;
    // info is captured by value, and the lambda is mutable so it can add the flag to its own copy.
    info[kIsSmartLoadsKey] = found;
    platform::NotificationCenter::defaultCenter().post(kSyncDevicesNotification, info, object);
  });
}
