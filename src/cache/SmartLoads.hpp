#pragma once
// SmartLoads keeps the place's "Smart Loads" room (the room that holds its
// battens and mesh fans) in step between the cloud and the cache, tells
// whether the current place has that room, and removes a deleted device from
// the mesh place store. It holds no state of its own: what it changes lives in
// the cache's room table and in the mesh place store.
//
// Threads: refreshRooms() counts on the cache queue and starts the cloud's
// rooms request on the main queue, where the cloud client lives; the reply
// reaches handleRoomsReply() there. hasSmartLoadsRoom(), saveRoomsReply() and
// checkSmartLoadsRoom() answer on the main queue, except for their immediate
// answers (on the caller's thread). removeMeshDevice() runs on the main thread,
// as the mesh place store does.
//
// The association wizard (the scan screen) sits above the cache, so
// checkSmartLoadsRoom() answers it through notifications that the screen
// observes, posted with the device entity it was given as their object:
//   "SmartLoads.saveAssociatedDevices"  no place is stored: the screen saves
//                                       the associated devices as they stand;
//   "SmartLoads.syncDevices"            userInfo "isSmartLoads" (Bool): whether
//                                       the place has its Smart Loads room.
// Both carry "deviceId", the entity's mesh device id, when it has one.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "cloud/CloudReply.hpp"
#include "mesh/app/DIZManagedObject.hpp"

struct Room;

class SmartLoads {
 public:
  static constexpr const char* kSaveAssociatedDevicesNotification = "SmartLoads.saveAssociatedDevices";
  static constexpr const char* kSyncDevicesNotification = "SmartLoads.syncDevices";
  static constexpr const char* kIsSmartLoadsKey = "isSmartLoads";
  static constexpr const char* kDeviceIdKey = "deviceId";

  static SmartLoads& shared();

  // Makes the cloud client hand the reply of its rooms request for the cache
  // to handleRoomsReply(). Safe to call again.
  static void installRoomsHandler();

  // When the cache holds active battens or fans and a place is stored, asks
  // the cloud for the place's rooms; the reply goes to handleRoomsReply().
  void refreshRooms();
  // Stores the first room of a rooms reply (a list of room objects) when it
  // names its place; anything else is dropped silently.
  void handleRoomsReply(const CloudReply& reply);
  // The first room object of a rooms reply; nothing when the reply is not
  // JSON; not called when it holds no room.
  void handleRoomsReplyPlain(const CloudReply& reply, const std::function<void(std::optional<platform::Json>)>& completion);
  // Stores one room object of a rooms reply and answers with the room (on the
  // main queue, also when the cache could not store it); answers nothing at
  // once when the object is empty or does not name its place as a text.
  void saveRoomsReply(const platform::Json& room, std::function<void(std::shared_ptr<Room>)> completion);
  // Whether the cached current place has a room of type "Smart Loads".
  void hasSmartLoadsRoom(std::function<void(bool)> completion);
  // Whether the room's type reads "smartloads" once blanks go and case is
  // folded; false without a room or type. Answers at once.
  void isSmartLoadsRoom(const std::shared_ptr<Room>& room, const std::function<void(bool)>& completion) const;
  static bool isSmartLoadsRoom(const Room* room);
  // Removes every device entity of the selected place with that mesh device
  // id from the mesh place store, saves, and offers the store's next free id
  // to the next association.
  void removeMeshDevice(int64_t deviceId);
  // The association wizard's question for a newly associated device entity,
  // answered by notification (see above).
  void checkSmartLoadsRoom(const DIZManagedObject::Ptr& entity);
};
