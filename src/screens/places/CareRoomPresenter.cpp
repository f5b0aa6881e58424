#include "screens/places/CareRoomPresenter.hpp"

#include "app/model/AppNotifications.hpp"
#include "app/model/CurrentPlace.hpp"
#include "cache/CacheManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "screens/common/CloudReplyReading.hpp"
#include "screens/places/RoomLoadCounter.hpp"
#include "utilities/Helper.hpp"

using platform::onMainWhileAlive;
using platform::whileAlive;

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

std::vector<std::string> CareRoomPresenter::roomUids(const std::vector<PlaceModel>& floors) {
  std::vector<std::string> uids;
  for (const auto& f : floors)
    for (const auto& room : f.rooms.value_or(std::vector<std::shared_ptr<Room>>{}))
      if (room) uids.push_back(room->uuid.value_or(""));
  return uids;
}

void CareRoomPresenter::loadNow() {
  auto placeUid = currentPlaceUidIfPresent();
  if (!placeUid) return;
  auto places = CacheManager::shared().fetchPlaceNow(*placeUid, true, false);
  if (!places || places->empty()) return;
  floorList = careFloors(*places);
  loadsOn = RoomLoadCounter::countLoadsOnNow(roomUids(floorList)).value_or(RoomLoadCounter::Counts{});
}

void CareRoomPresenter::load() {
  auto placeUid = currentPlaceUidIfPresent();
  if (!placeUid) return;
  auto show = whileAlive(this, [](CareRoomPresenter& self, const std::vector<PlaceModel>& floors,
                                  const std::optional<RoomLoadCounter::Counts>& counts) {
    self.floorList = floors;
    self.loadsOn = counts.value_or(RoomLoadCounter::Counts{});
    if (auto v = self.view.lock()) v->reloadUI();
  });
  CacheManager::shared().fetchFavourites(*placeUid, true, false, [show](std::optional<CacheManager::Places> places) {
    if (!places || places->empty()) return;
    auto floors = careFloors(*places);
    auto uids = roomUids(floors);
    platform::DispatchQueue::main().async([show, floors = std::move(floors), uids = std::move(uids)] {
      RoomLoadCounter::countLoadsOn(
          uids, [show, floors](std::optional<RoomLoadCounter::Counts> counts) { show(floors, counts); });
    });
  });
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
        room->favourite = false;
        auto content = SuccessAlertStruct{room->name.value_or("") + " room successfully removed from care", true,
                                          std::string("careRoomRemoved")};
        if (auto v = self.view.lock()) v->showSuccess(content);
      }));
}
