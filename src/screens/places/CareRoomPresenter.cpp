/*
 * Supplies the Care rooms page with the current place's floors that have rooms, each with its
 * rooms, plus the loads-on data from the same cache read. take stores a read. loadNow runs the
 * read synchronously with no redraw, while load runs it through the cache callback on the main
 * queue and then reloads the view. Removing a room stores the flag through the cache, then clears
 * it on the shared room object.
 */
#include "screens/places/CareRoomPresenter.hpp"

#include "app/model/AppNotifications.hpp"
#include "app/model/CurrentPlace.hpp"
#include "cache/CacheManager.hpp"
#include "platform/WhileAlive.hpp"
#include "screens/common/CloudReplyReading.hpp"
#include "utilities/Helper.hpp"

using platform::onMainWhileAlive;

CareRoomPresenter::~CareRoomPresenter() { removeObservers(); }

std::vector<PlaceModel> CareRoomPresenter::careFloors(const std::vector<std::shared_ptr<Place>>& places) {
  std::vector<PlaceModel> floors;
  for (const auto& p : places) {
    if (!p) continue;
    for (const auto& floor : p->floors)
      if (floor && !floor->rooms.empty()) floors.push_back(PlaceModel{floor, floor->rooms});
  }
  return floors;
}

bool CareRoomPresenter::take(const CacheManager::PlaceAndLoadsOn& read) {
  // An empty read returns false and keeps the previous floors and counts, so load skips the
  // redraw.
  if (!read.places || read.places->empty()) return false;
  floorList = careFloors(*read.places);
  loadsOn = read.loadsOn;
  return true;
}

void CareRoomPresenter::loadNow() {
  if (auto placeUid = currentPlaceUidIfPresent()) take(CacheManager::shared().fetchPlaceWithLoadsOnNow(*placeUid, true));
}

void CareRoomPresenter::load() {
  auto placeUid = currentPlaceUidIfPresent();
  if (!placeUid) return;
  CacheManager::shared().fetchPlaceWithLoadsOn(
      *placeUid, true, onMainWhileAlive(this, [](CareRoomPresenter& self, const CacheManager::PlaceAndLoadsOn& read) {
        if (!self.take(read)) return;
        if (auto v = self.view.lock()) v->reloadUI();
      }));
}

void CareRoomPresenter::observeNotifications() {
  auto& center = platform::NotificationCenter::defaultCenter();
  observers_.push_back(center.addObserver(
      AppNotification::updateSwitchesUI,
      onMainWhileAlive(this, [](CareRoomPresenter& self, const auto&) { self.fetchDataUpdateUI(); })));
  for (const auto& name : {AppNotification::bridgeConnected, AppNotification::bridgeDisconnected})
    observers_.push_back(center.addObserver(name, onMainWhileAlive(this, [](CareRoomPresenter& self, const auto&) {
                                              self.updateBridgeDisconnectedStatusUI();
                                            })));
}

void CareRoomPresenter::removeObservers() {
  auto& center = platform::NotificationCenter::defaultCenter();
  for (auto token : observers_) center.removeObserver(token);
  observers_.clear();
}

void CareRoomPresenter::updateBridgeDisconnectedStatusUI() {
  if (auto v = view.lock()) v->reloadUI();
}

void CareRoomPresenter::removeFromCare(const std::shared_ptr<Room>& room) {
  if (!room) return;
  CacheManager::shared().updateRoomFavourite(
      room->uuid.value_or(""), false, onMainWhileAlive(this, [room](CareRoomPresenter& self, bool stored) {
        if (!stored) return Helper::showToast(kSomethingWentWrong);
        // Clears the flag on the shared Room so every holder of it sees the room leave Care; the
        // floor list itself is not refetched here.
        room->favourite = false;
        // The message, the true flag and the tag string go to the success alert together, for
        // example "Kitchen room successfully removed from care".
        auto content = SuccessAlertStruct{room->name.value_or("") + " room successfully removed from care", true,
                                          std::string("careRoomRemoved")};
        if (auto v = self.view.lock()) v->showSuccess(content);
      }));
}
