#include "screens/places/CareRoomPresenter.hpp"

#include "app/model/AppNotifications.hpp"
#include "app/model/CurrentPlace.hpp"
#include "cache/CacheManager.hpp"
#include "platform/Dispatch.hpp"
#include "screens/common/CloudReplyReading.hpp"
#include "screens/places/RoomLoadCounter.hpp"
#include "utilities/Helper.hpp"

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

void CareRoomPresenter::load() {
  auto placeUid = currentPlaceUidIfPresent();
  if (!placeUid) return;
  std::weak_ptr<CareRoomPresenter> weak = weak_from_this();
  CacheManager::shared().fetchFavourites(*placeUid, true, false, [weak](std::optional<CacheManager::Places> places) {
    if (!places || places->empty()) return;
    auto floors = careFloors(*places);
    std::vector<std::string> uids;
    for (const auto& f : floors)
      for (const auto& room : f.rooms.value_or(std::vector<std::shared_ptr<Room>>{}))
        if (room) uids.push_back(room->uuid.value_or(""));
    platform::DispatchQueue::main().async([weak, floors = std::move(floors), uids = std::move(uids)] {
      RoomLoadCounter::countLoadsOn(uids, [weak, floors](std::optional<RoomLoadCounter::Counts> counts) {
        auto self = weak.lock();
        if (!self) return;
        self->floorList = floors;
        self->loadsOn = counts.value_or(RoomLoadCounter::Counts{});
        if (auto v = self->view.lock()) v->reloadUI();
      });
    });
  });
}

void CareRoomPresenter::observeNotifications() {
  auto& center = platform::NotificationCenter::defaultCenter();
  std::weak_ptr<CareRoomPresenter> weak = weak_from_this();
  observers_.push_back(center.addObserver(AppNotification::updateSwitchesUI, [weak](const auto&) {
    platform::DispatchQueue::main().async([weak] {
      if (auto self = weak.lock()) self->fetchDataUpdateUI();
    });
  }));
  for (const auto& name : {AppNotification::bridgeConnected, AppNotification::bridgeDisconnected})
    observers_.push_back(center.addObserver(name, [weak](const auto&) {
      platform::DispatchQueue::main().async([weak] {
        if (auto self = weak.lock()) self->updateBridgeDisconnectedStatusUI();
      });
    }));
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
  std::weak_ptr<CareRoomPresenter> weak = weak_from_this();
  CacheManager::shared().updateRoomFavourite(room->uuid.value_or(""), false, [weak, room](bool stored) {
    platform::DispatchQueue::main().async([weak, room, stored] {
      auto self = weak.lock();
      if (!self) return;
      if (!stored) return Helper::showToast(kSomethingWentWrong);
      room->favourite = false;
      auto content = SuccessAlertStruct{room->name.value_or("") + " room successfully removed from care", true,
                                        std::string("careRoomRemoved")};
      if (auto v = self->view.lock()) v->showSuccess(content);
    });
  });
}
