#pragma once
// The Care rooms page's presenter: the Care rooms of the current place by
// floor, with each room's count of loads that are on (read with them), and
// the removal of a room from the Care group. Holds its view weakly. Main
// thread; the cache is read on its queue and the lists are replaced on the
// main queue (only the page's first frame waits for its read, loadNow).
//
// A cache that is not open or gives no place leaves the list as it was; a
// removal that cannot be stored shows a failure and leaves the room's mark.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/model/Place.hpp"
#include "cache/CacheManager.hpp"
#include "platform/NotificationCenter.hpp"
#include "screens/common/SuccessAlertStruct.hpp"

class CareRoomViewProtocol {
 public:
  virtual ~CareRoomViewProtocol() = default;
  virtual void reloadUI() = 0;
  virtual void showSuccess(const SuccessAlertStruct& content) = 0;
};

class CareRoomPresenter : public std::enable_shared_from_this<CareRoomPresenter> {
 public:
  std::vector<PlaceModel> floorList;
  std::map<std::string, int64_t> loadsOn;  // by room uuid, read with the list
  std::weak_ptr<CareRoomViewProtocol> view;

  ~CareRoomPresenter();
  // Reads the floors (the presenter must be owned by a shared_ptr).
  void load();
  // The same at once, waiting for the cache, without a redraw: for the page
  // as it appears, whose first frame then shows the Care rooms rather than
  // the "No Rooms Added?" placeholder.
  void loadNow();
  void observeNotifications();
  void removeObservers();
  void fetchDataUpdateUI() { load(); }
  void updateBridgeDisconnectedStatusUI();
  void removeFromCare(const std::shared_ptr<Room>& room);

  static std::vector<PlaceModel> careFloors(const std::vector<std::shared_ptr<Place>>& places);

 private:
  // The Care floors and their counts of a read; false (nothing changed) when
  // it gave no place.
  bool take(const CacheManager::PlaceAndLoadsOn& read);
  std::vector<platform::NotificationCenter::Token> observers_;
};
