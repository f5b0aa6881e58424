/*
 * Builds the Care devices page's sections from cached places and keeps them in careDeviceList,
 * with the boards they came from in switchBoards. sections walks place, floor and room, pooling
 * the loads of each room's boards, and sectionName labels each room. loadNow fills both lists
 * synchronously before the first draw. load fetches through the cache, swaps both lists in on the
 * main queue, then asks the weakly held view to reload. Observers added by observeNotifications
 * stay until removeObservers, which the destructor also calls.
 */
#include "screens/places/CareDevicePresenter.hpp"

#include "app/model/AppNotifications.hpp"
#include "app/model/CurrentPlace.hpp"
#include "cache/CacheManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "screens/common/CloudReplyReading.hpp"
#include "screens/places/RoomTexts.hpp"
#include "screens/places/SwitchboardCommands.hpp"
#include "utilities/Helper.hpp"

using platform::onMainWhileAlive;
using platform::whileAlive;

// Unregisters the observers still held, so a presenter dropped without removeObservers leaves none
// behind.
CareDevicePresenter::~CareDevicePresenter() { removeObservers(); }

std::string CareDevicePresenter::sectionName(const Floor* floor, const Room& room) {
  // A missing floor or floor name gives just " |", so a room "kitchen" on no floor reads "
  // |Kitchen".
  std::string name = (floor ? floor->name.value_or("") : "") + " |";
  if (!room.name) return name;
  // A single capitalised word is used as is; a name of more words goes through blankLedWords,
  // which works from the raw name.
  const auto words = room_texts::capitalisedWords(*room.name);
  return name + (words.size() == 1 ? words.front() : room_texts::blankLedWords(*room.name));
}

std::vector<CareDeviceModel> CareDevicePresenter::sections(const std::vector<std::shared_ptr<Place>>& places,
                                                           std::vector<std::shared_ptr<SmartDevice>>* boards) {
  std::vector<CareDeviceModel> out;
  for (const auto& p : places) {
    if (!p) continue;
    for (const auto& floor : p->floors) {
      if (!floor) continue;
      for (const auto& room : floor->rooms) {
        if (!room) continue;
        std::vector<std::shared_ptr<Device>> loads;
        // Every board of the room adds all its loads to one pool, in board order; boards are
        // collected even when they carry no loads.
        for (const auto& board : switchboard_commands::boardsOf(*room)) {
          if (!board) continue;
          loads.insert(loads.end(), board->devices.begin(), board->devices.end());
          if (boards) boards->push_back(board);
        }
        // A room whose boards hold no loads gets no section, so a place with no loads yields an
        // empty list.
        if (!loads.empty()) out.push_back(CareDeviceModel{sectionName(floor.get(), *room), std::move(loads)});
      }
    }
  }
  return out;
}

void CareDevicePresenter::loadNow() {
  auto placeUid = currentPlaceUidIfPresent();
  if (!placeUid) return;
  auto places = CacheManager::shared().fetchPlaceNow(*placeUid, false, true);
  // When nothing is cached, the previous lists stay untouched rather than being cleared.
  if (!places || places->empty()) return;
  // Cleared first because sections appends to the vector it is given.
  switchBoards.clear();
  careDeviceList = sections(*places, &switchBoards);
}

void CareDevicePresenter::load() {
  auto placeUid = currentPlaceUidIfPresent();
  if (!placeUid) return;
  // The callback runs on the main queue and only while this presenter is alive; it replaces both
  // lists together before the redraw.
  auto show = onMainWhileAlive(this, [](CareDevicePresenter& self, const std::vector<CareDeviceModel>& list,
                                        const std::vector<std::shared_ptr<SmartDevice>>& boards) {
    self.careDeviceList = list;
    self.switchBoards = boards;
    if (auto v = self.view.lock()) v->reloadUI();
  });
  // The sections are built inside the cache callback; an empty or failed read returns without
  // calling show, so the page keeps what it had.
  CacheManager::shared().fetchCareDevices(*placeUid, false, true, [show](std::optional<CacheManager::Places> places) {
    if (!places || places->empty()) return;
    std::vector<std::shared_ptr<SmartDevice>> boards;
    auto list = sections(*places, &boards);
    show(std::move(list), std::move(boards));
  });
}

void CareDevicePresenter::observeNotifications() {
  auto& center = platform::NotificationCenter::defaultCenter();
  observers_.push_back(
      center.addObserver(AppNotification::updateSwitchesUI,
                         whileAlive(this, [](CareDevicePresenter& self, const auto&) { self.fetchDataUpdateUI(); })));
  for (const auto& name : {AppNotification::bridgeConnected, AppNotification::bridgeDisconnected})
    observers_.push_back(
        center.addObserver(name, whileAlive(this, [](CareDevicePresenter& self, const auto&) { self.updateUI(); })));
}

void CareDevicePresenter::removeObservers() {
  auto& center = platform::NotificationCenter::defaultCenter();
  for (auto token : observers_) center.removeObserver(token);
  observers_.clear();
}

void CareDevicePresenter::updateUI() {
  if (auto v = view.lock()) v->reloadUI();
}

void CareDevicePresenter::removeFromCare(const std::shared_ptr<Device>& device) {
  if (!device) return;
  CacheManager::shared().updateDeviceFavourite(
      device->uuid.value_or(""), false, onMainWhileAlive(this, [device](CareDevicePresenter& self, bool stored) {
        if (!stored) return Helper::showToast(kSomethingWentWrong);
        // On success the list is refetched so the removed load disappears, then the success alert
        // names it.
        self.load();
        if (auto v = self.view.lock())
          v->showSuccess(SuccessAlertStruct::deviceRemovedFromCare(device->name.value_or("")));
      }));
}
