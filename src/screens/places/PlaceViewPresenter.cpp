/*
 * Reads the place from the cache, turns its floors into pages of the rooms with content, and sends
 * switchboard commands for those rooms. fetchPlace reads through the cache's queue, while
 * fetchPlaceNow reads at once. Both fill place, placeList, loadsOn and currentFloor, and
 * device-state queries follow. The view learns of changes through reloadUI and showSuccess. Care
 * changes update the cache first and then the room object.
 */
#include "screens/places/PlaceViewPresenter.hpp"

#include "cache/CacheManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "screens/common/CloudReplyReading.hpp"
#include "screens/places/RoomLoadCounter.hpp"
#include "screens/places/SwitchboardCommands.hpp"
#include "utilities/Helper.hpp"

using platform::onMainWhileAlive;

namespace cmd = switchboard_commands;

void PlaceViewPresenter::fetchPlace(const std::string& placeUid, bool queryBoards) {
  CacheManager::shared().fetchPlaceWithLoadsOn(
      placeUid, false,
      onMainWhileAlive(this, [queryBoards](PlaceViewPresenter& self, CacheManager::PlaceAndLoadsOn read) {
        self.didFetchPlaces(read.places, queryBoards, std::move(read.loadsOn));
      }));
}

void PlaceViewPresenter::fetchPlaceNow(const std::string& placeUid) {
  // Unlike didFetchPlaces this does not call reloadUI, and it always queries device states.
  auto read = CacheManager::shared().fetchPlaceWithLoadsOnNow(placeUid, false);
  fill(read.places);
  loadsOn = std::move(read.loadsOn);
  if (!placeList.empty()) currentFloor = placeList.front();
  // On the main queue, as after a queued read: not inside the screen's
  // appearance.
  platform::runOnMainWhileAlive(this, [](PlaceViewPresenter& self) { self.queryDeviceStates(); });
}

void PlaceViewPresenter::didFetchPlaces(const std::optional<Places>& places, bool queryBoards,
                                        std::map<std::string, int64_t> counts) {
  // Pages are filled before the queries so that queryDeviceStates sends to the new rooms.
  fill(places);
  loadsOn = std::move(counts);
  if (queryBoards) queryDeviceStates();
  reloadFloors();
}

void PlaceViewPresenter::fill(const std::optional<Places>& places) {
  // place ends as the last non-null entry of the list.
  if (places)
    for (const auto& p : *places)
      if (p) place = *p;
  placeList = buildFloorPages(places);
}

std::vector<PlaceModel> PlaceViewPresenter::buildFloorPages(const std::optional<Places>& places) {
  std::vector<PlaceModel> pages;
  if (!places) return pages;
  for (const auto& p : *places) {
    if (!p) continue;
    for (const auto& floor : p->floors) {
      // A floor with no rooms, or none with content, gets no page, so every page's room list is
      // non-empty.
      if (!floor || floor->rooms.empty()) continue;
      Rooms kept;
      for (const auto& room : floor->rooms)
        if (room && cmd::roomHasContent(*room)) kept.push_back(room);
      if (kept.empty()) continue;
      // This rewrites the floor object's own room list, so any holder of that floor sees only the
      // kept rooms.
      floor->rooms = kept;
      pages.push_back(PlaceModel{floor, kept});
    }
  }
  return pages;
}

PlaceViewPresenter::Rooms PlaceViewPresenter::allRooms() const {
  Rooms rooms;
  for (const auto& page : placeList)
    if (page.rooms) rooms.insert(rooms.end(), page.rooms->begin(), page.rooms->end());
  return rooms;
}

void PlaceViewPresenter::queryDeviceStates() { cmd::sendEachThenList(cmd::stateQueries(allRooms()), true); }

void PlaceViewPresenter::reloadFloors() {
  // Every reload moves the current floor back to the first page.
  if (!placeList.empty()) currentFloor = placeList.front();
  if (auto v = view.lock()) v->reloadUI();
}

void PlaceViewPresenter::roomMasterOnOff(const std::shared_ptr<Room>& room, std::weak_ptr<StatusMessageDelegate> told) {
  if (!room) return;
  const std::string uid = room->uuid.value_or("");
  // The count covers this one room: with 0 loads on every board is switched on (status 1), and
  // with any on, e.g. 2, all are switched off.
  RoomLoadCounter::countLoadsOn({uid}, [room, uid, told](std::optional<RoomLoadCounter::Counts> counts) {
    if (!counts) return Helper::showToast(kSomethingWentWrong);
    // A room without switchboards sends nothing and shows no message.
    if (!room->switchboards) return;
    const int64_t status = (*counts)[uid] == 0 ? 1 : 0;
    cmd::sendEachThenList(cmd::masterOnOffs(*room, status, CommandType::floor, CommandModeType::masterOnOff), false,
                          told);
  });
}

void PlaceViewPresenter::sendMasterOnOff(const std::optional<Rooms>& rooms, int wanted,
                                         const std::weak_ptr<StatusMessageDelegate>& told) {
  if (!rooms) return;
  // Every board of the floor gets the state the person confirmed.
  const int64_t status = wanted == 1 ? 1 : 0;
  std::vector<ControlObject> list;
  for (const auto& room : *rooms) {
    if (!room) continue;
    auto masters = cmd::masterOnOffs(*room, status, CommandType::floor, CommandModeType::masterOnOff);
    list.insert(list.end(), masters.begin(), masters.end());
  }
  // Commands for all rooms go out as one list in a single call.
  cmd::sendEachThenList(list, false, told);
}

bool PlaceViewPresenter::isOnAPage(const std::string& roomUid) const {
  for (const auto& room : allRooms())
    if (room && room->uuid == roomUid) return true;
  return false;
}

void PlaceViewPresenter::addRoomToCare(const std::shared_ptr<Room>& room) {
  if (!room) return;
  CacheManager::shared().updateRoomFavourite(
      room->uuid.value_or(""), true, onMainWhileAlive(this, [room](PlaceViewPresenter& self, bool stored) {
        if (!stored) return Helper::showToast(kSomethingWentWrong);
        // If the room is no longer on a page, the cache change stands but the room object and
        // alert are left alone.
        if (!self.isOnAPage(room->uuid.value_or(""))) return;
        room->favourite = true;
        auto content = SuccessAlertStruct::roomAddedToCare(room->name.value_or(""));
        content.isCare = true;
        if (auto v = self.view.lock()) v->showSuccess(content);
      }));
}

void PlaceViewPresenter::removeRoomFromCare(const std::shared_ptr<Room>& room) {
  if (!room) return;
  // The strong reference keeps the presenter alive until the reply, and there is no page check,
  // unlike addRoomToCare.
  auto self = shared_from_this();
  CacheManager::shared().updateRoomFavourite(room->uuid.value_or(""), false, [self, room](bool stored) {
    platform::DispatchQueue::main().async([self, room, stored] {
      if (!stored) return Helper::showToast(kSomethingWentWrong);
      room->favourite = false;
      if (auto v = self->view.lock()) v->showSuccess(SuccessAlertStruct::roomRemovedFromCare(room->name.value_or("")));
    });
  });
}
