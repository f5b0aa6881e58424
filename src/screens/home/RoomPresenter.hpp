#pragma once
// The room screen's presenter: one room of the selected place read from the
// cache, the tiles of its loads and gateways in display order, and the
// commands the screen's actions turn into (status query, master on/off, one
// load) and the room's Care flag.
//
// Invariants: `userRoom` and `devices` are replaced only on the main queue,
// from cache replies read on the cache queue; a command never carries a
// switch number or state outside 0..255; a "GATEWAY" board gets no query and
// no master command. Lives on the main thread; made by the room screen each
// time it appears and dropped (observers removed) when it disappears.
//
// Transitions:
//   created -> room read at once, tiles built      RoomPresenter::create / fetchDataNow
//   room read at creation -> boards queried        queryRoomStatus
//   "UpdateSwitchesUI" -> room read again          fetchData
//   room read -> read once more -> tiles rebuilt,
//                view redrawn                      loadSwitchboards
//   "BridgeConnected" -> boards queried, redraw    queryRoomStatus, redraw
//   master confirmed -> count read -> commands     toggleMasterOnOff
//   Care chosen -> flag stored -> pop-up           addRoomToCare / removeRoomFromCare
// Two repetitions are meant, not waste: the room is read twice on each queued
// load, and each query is sent alone and then the whole list again. The read
// at creation waits for the cache, so that the screen's first frame shows the
// room (its tiles and title) rather than an empty room.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/BleDevice.hpp"
#include "app/model/ControlObject.hpp"
#include "app/model/Place.hpp"
#include "platform/NotificationCenter.hpp"
#include "screens/home/RoomViewProtocol.hpp"

class RoomPresenter : public std::enable_shared_from_this<RoomPresenter> {
 public:
  static constexpr const char* kCacheClosedMessage = "Device states cannot be read now. Please try again";
  static constexpr const char* kCareFailedMessage = "Care could not be updated. Please try again";

  // Reads the room at once, asks its boards for their states (queued) and
  // observes the state notifications.
  static std::shared_ptr<RoomPresenter> create(std::optional<std::string> roomUid);
  ~RoomPresenter();

  std::weak_ptr<RoomViewProtocol> view;
  std::vector<std::shared_ptr<BleDevice>> devices;
  std::shared_ptr<Room> userRoom = std::make_shared<Room>();
  std::optional<std::string> roomUid;

  void fetchData(std::function<void(bool)> completion);
  // The room and its tiles at once, waiting for the cache, without a redraw;
  // false when no room was read (no room uid or place, a closed cache).
  bool fetchDataNow();
  void queryRoomStatus();
  void toggleMasterOnOff(std::shared_ptr<platform::ui::ViewController> controller);
  void toggleDevice(std::shared_ptr<platform::ui::ViewController> controller, std::optional<int> index);
  void addRoomToCare(const Room& room) { setCare(room, true); }
  void removeRoomFromCare(const Room& room) { setCare(room, false); }
  void removeObservers();

  // The number of the room's loads that are on, read on the cache queue and
  // handed over on the main queue; nothing when the cache is not open.
  static void countOnLoads(const std::string& roomUid, std::function<void(std::optional<int64_t>)> completion);
  // The same count at once, waiting for the cache: for the first frame.
  static std::optional<int64_t> countOnLoadsNow(const std::string& roomUid);
  // The tiles of a room's boards: boards by device id (absent as 0, stable),
  // each board's loads by ordinal then its gateways.
  static std::vector<std::shared_ptr<BleDevice>> tilesOf(const Room& room);
  // The commands of the table, or nothing when a value cannot be sent.
  static std::vector<ControlObject> masterCommands(const Room& room, int64_t loadsOn,
                                                   std::shared_ptr<platform::ui::ViewController> controller);
  static std::optional<ControlObject> loadCommand(const Device& load,
                                                  std::shared_ptr<platform::ui::ViewController> controller);

 private:
  RoomPresenter() = default;
  void loadSwitchboards();
  void publish(std::shared_ptr<Room> room);
  void redraw();
  void setCare(const Room& room, bool favourite);
  std::vector<platform::NotificationCenter::Token> observers_;
};
