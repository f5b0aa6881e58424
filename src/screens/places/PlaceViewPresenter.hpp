#pragma once
// The place screen's presenter: the floor pages built from the place tree of
// the cache with each room's count of loads that are on (read together), the
// switch boards' state queries, room and floor master on/off, and a room's
// Care mark. Holds its view weakly. Main thread: cache reads run on the cache
// queue and their results come back on the main queue before anything is set
// or sent; only the screen's first frame waits for its read (fetchPlaceNow).
//
// States: empty (as made) -> filled by didFetchPlaces() (or fetchPlaceNow());
// every appearance of the place screen makes a new presenter.
//
// Master on/off of a room toggles it from its stored state (all off when any
// load is on); of a floor it sends the wanted state to every board. When the
// counts cannot be read nothing is sent and the user is told. What the routing
// says of a master (no road: "Connecting..." and the like) goes to `told`, the
// screen the person confirmed it on, as it does for a tap on a load.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/Place.hpp"
#include "connectivity/StatusMessageDelegate.hpp"
#include "screens/common/SuccessAlertStruct.hpp"

class PlaceViewProtocol {
 public:
  virtual ~PlaceViewProtocol() = default;
  virtual void reloadUI() = 0;
  virtual void showSuccess(const SuccessAlertStruct& content) = 0;
};

class PlaceViewPresenter : public std::enable_shared_from_this<PlaceViewPresenter> {
 public:
  using Places = std::vector<std::shared_ptr<Place>>;
  using Rooms = std::vector<std::shared_ptr<Room>>;

  Place place;
  std::vector<PlaceModel> placeList;
  // Loads that are on, by room uuid, read with placeList: the floor pages'
  // counts.
  std::map<std::string, int64_t> loadsOn;
  std::optional<PlaceModel> currentFloor;
  std::weak_ptr<PlaceViewProtocol> view;

  // Reads the place tree of `placeUid` with its counts on the cache queue and
  // fills the presenter from them. The boards are asked for their states
  // only when `queryBoards`: a re-read after their answers
  // ("UpdateSwitchesUI") must not ask again, or every answer would start
  // another round of queries on the mesh.
  void fetchPlace(const std::string& placeUid, bool queryBoards = true);
  void didFetchPlaces(const std::optional<Places>& places, bool queryBoards = true,
                      std::map<std::string, int64_t> counts = {});
  // The same at once, waiting for the cache, and without telling the view:
  // for the place screen as it appears, which draws the floors itself in that
  // frame instead of the "No floors" page.
  void fetchPlaceNow(const std::string& placeUid);

  // One page per floor that keeps a room with content; each floor's own
  // room list becomes the page's list.
  static std::vector<PlaceModel> buildFloorPages(const std::optional<Places>& places);

  void queryDeviceStates();
  void roomMasterOnOff(const std::shared_ptr<Room>& room, std::weak_ptr<StatusMessageDelegate> told = {});
  void sendMasterOnOff(const std::optional<Rooms>& rooms, int wanted,
                       const std::weak_ptr<StatusMessageDelegate>& told = {});
  void addRoomToCare(const std::shared_ptr<Room>& room);
  void removeRoomFromCare(const std::shared_ptr<Room>& room);

 private:
  void fill(const std::optional<Places>& places);
  void reloadFloors();
  Rooms allRooms() const;
  bool isOnAPage(const std::string& roomUid) const;
};
