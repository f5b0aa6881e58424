/*
 * Holds one room's state for the room screen: the room read from the cache and a flat list of
 * tiles, made of each board's loads and then its gateways, board by board. create reads the cache
 * synchronously, queues a state query to the boards on the main queue and registers three
 * observers. A switch update re-reads the cache, a bridge connection queries the boards and
 * redraws, and a disconnection only redraws. Results reach the view through a weak pointer
 * (reloadUI, showFailure, showSuccess). Single-load and master on/off commands are built here and
 * sent through DeviceCommandSender; master on/off first counts the room's loads that are on, to
 * choose between on and off.
 */
#include "screens/home/RoomPresenter.hpp"

#include <algorithm>
#include <cmath>

#include "app/model/AppNotifications.hpp"
#include "app/model/CurrentPlace.hpp"
#include "app/model/Device.hpp"
#include "app/model/GatewayDevice.hpp"
#include "cache/CacheManager.hpp"
#include "platform/Log.hpp"
#include "platform/RunLoop.hpp"
#include "platform/WhileAlive.hpp"
#include "screens/places/DeviceCommandSender.hpp"
#include "screens/places/RoomLoadCounter.hpp"
#include "screens/places/SwitchboardCommands.hpp"
#include "utilities/DateText.hpp"

using platform::onMainWhileAlive;
using platform::runOnMainWhileAlive;
using platform::whileAlive;

namespace {

// The channel of the presenter's console lines.
constexpr const char* kConsole = "room";



}  // namespace

std::shared_ptr<RoomPresenter> RoomPresenter::create(std::optional<std::string> roomUid) {
  std::shared_ptr<RoomPresenter> presenter(new RoomPresenter());
  presenter->roomUid = std::move(roomUid);
  // At once, so that the screen's first frame shows the room; the boards
  // are asked on the main queue, as after a queued read.
  if (presenter->fetchDataNow()) runOnMainWhileAlive(presenter, [](RoomPresenter& self) { self.queryRoomStatus(); });
  auto& center = platform::NotificationCenter::defaultCenter();
  // The tokens are kept so that removeObservers, called from the destructor, can unregister all
  // three.
  presenter->observers_ = {
      center.addObserver(AppNotification::updateSwitchesUI,
                         onMainWhileAlive(presenter, [](RoomPresenter& self, const platform::Notification&) {
                           self.fetchData([](bool) {});
                         })),
      center.addObserver(AppNotification::bridgeConnected,
                         onMainWhileAlive(presenter, [](RoomPresenter& self, const platform::Notification&) {
                           self.queryRoomStatus();
                           self.redraw();
                         })),
      center.addObserver(AppNotification::bridgeDisconnected,
                         onMainWhileAlive(presenter, [](RoomPresenter& self, const platform::Notification&) {
                           self.redraw();
                         })),
  };
  return presenter;
}

RoomPresenter::~RoomPresenter() { removeObservers(); }

void RoomPresenter::removeObservers() {
  auto& center = platform::NotificationCenter::defaultCenter();
  for (auto token : observers_) center.removeObserver(token);
  observers_.clear();
}

void RoomPresenter::redraw() {
  if (auto v = view.lock()) v->reloadUI();
}

void RoomPresenter::fetchData(std::function<void(bool)> completion) {
  const auto place = currentPlaceUidIfPresent();
  // Without a room uid, a current place or an open cache, this returns without ever calling
  // completion.
  if (!roomUid || !place || !CacheManager::shared().isOpen()) return;
  CacheManager::shared().fetchRoomDevices(
      *roomUid, *place, onMainWhileAlive(this, [completion](RoomPresenter& self, const CacheManager::Rooms& rooms) {
        // An empty read leaves userRoom and the tiles as they were, and completion is not called.
        if (rooms.empty()) return;
        self.userRoom = rooms.front();
        self.loadSwitchboards();
        if (completion) completion(true);
      }));
}

bool RoomPresenter::fetchDataNow() {
  const auto place = currentPlaceUidIfPresent();
  if (!roomUid || !place) return false;
  auto rooms = CacheManager::shared().fetchRoomDevicesNow(*roomUid, *place);
  // Returns false when the cache has no such room; create then sends no state query.
  if (rooms.empty()) return false;
  userRoom = rooms.front();
  if (userRoom->switchboards) platform::Log::write(kConsole, "roomuid is: " + *roomUid);
  devices = tilesOf(*userRoom);
  return true;
}

void RoomPresenter::loadSwitchboards() {
  const auto place = currentPlaceUidIfPresent();
  // Dereferences userRoom, so it must already be set; fetchData sets it just before calling here.
  if (!roomUid || !place || !userRoom->switchboards) return;
  platform::Log::write(kConsole, "roomuid is: " + *roomUid);
  // With the cache closed, publish(nullptr) rebuilds the tiles from the current room and redraws.
  if (!CacheManager::shared().isOpen()) return publish(nullptr);
  CacheManager::shared().fetchRoomDevices(
      *roomUid, *place, onMainWhileAlive(this, [](RoomPresenter& self, const CacheManager::Rooms& rooms) {
        self.publish(rooms.empty() ? nullptr : rooms.front());
      }));
}

void RoomPresenter::publish(std::shared_ptr<Room> room) {
  // The boards are those of the first read; a second read with no room keeps them.
  const auto boards = userRoom;
  if (room) userRoom = std::move(room);
  // The redraw follows the rebuild, so the view reads the new tile list.
  devices = tilesOf(*boards);
  redraw();
}

std::vector<std::shared_ptr<BleDevice>> RoomPresenter::tilesOf(const Room& room) {
  std::vector<std::shared_ptr<BleDevice>> tiles;
  if (!room.switchboards) return tiles;
  // The boards are copied, so sorting leaves the room's own order alone. A missing deviceId sorts
  // as 0, and stable_sort keeps cache order for ties: ids 3, none, 1 become none, 1, 3.
  auto boards = *room.switchboards;
  std::stable_sort(boards.begin(), boards.end(),
                   [](const auto& a, const auto& b) { return a->deviceId.value_or(0) < b->deviceId.value_or(0); });
  for (const auto& board : boards) {
    auto loads = board->devices;
    std::stable_sort(loads.begin(), loads.end(),
                     [](const auto& a, const auto& b) { return a->ordinal.value_or(0) < b->ordinal.value_or(0); });
    // Loads are ordered by ordinal (missing as 0), and a tile's position in this list is the index
    // toggleDevice receives.
    tiles.insert(tiles.end(), loads.begin(), loads.end());
    tiles.insert(tiles.end(), board->smartGateways.begin(), board->smartGateways.end());
  }
  return tiles;
}

std::vector<ControlObject> RoomPresenter::masterCommands(const Room& room, int64_t loadsOn,
                                                         std::shared_ptr<platform::ui::ViewController> controller) {
  // No loads on means turn everything on (1); any load on means turn everything off (0). A count
  // of 2 gives state 0.
  const int64_t state = loadsOn < 1 ? 1 : 0;
  auto list = switchboard_commands::masterOnOffs(room, state, CommandType::deviceOp, CommandModeType::masterOnOff,
                                                 controller);
  // Logs one line per command, each stamped with the current UTC time.
  for (size_t i = 0; i < list.size(); ++i)
    platform::Log::write(kConsole, "Sending master on/off command : " +
                                       DateText::format(platform::RunLoop::main().now(), "yyyy-MM-dd HH:mm:ss",
                                                        DateText::Zone::utc) +
                                       " +0000");
  return list;
}

std::optional<ControlObject> RoomPresenter::loadCommand(const Device& load,
                                                        std::shared_ptr<platform::ui::ViewController> controller) {
  // A load needs a deviceId and an identifier from 0 to 255, since the identifier is narrowed to
  // one byte; otherwise no command is built.
  if (!load.deviceId || !load.identifier || *load.identifier < 0 || *load.identifier > 255) return std::nullopt;
  return ControlObject{load.deviceId,
                       static_cast<uint8_t>(*load.identifier),
                       load.status == 0 ? 1 : 0,
                       load.uuid,
                       std::move(controller),
                       CommandType::deviceOp,
                       "SmartDevice",
                       CommandModeType::deviceOp};
}

void RoomPresenter::queryRoomStatus() {
  // Builds state queries only for userRoom's boards, so userRoom must be set.
  switchboard_commands::sendEachThenList(switchboard_commands::stateQueries({userRoom}), true);
}

void RoomPresenter::countOnLoads(const std::string& roomUid, std::function<void(std::optional<int64_t>)> completion) {
  RoomLoadCounter::countLoadsOn({roomUid}, [roomUid, completion = std::move(completion)](
                                                 std::optional<RoomLoadCounter::Counts> counts) {
    // A failed count reports nullopt; otherwise the count stored under roomUid is reported.
    if (!counts) return completion(std::nullopt);
    completion((*counts)[roomUid]);
  });
}

std::optional<int64_t> RoomPresenter::countOnLoadsNow(const std::string& roomUid) {
  auto counts = RoomLoadCounter::countLoadsOnNow({roomUid});
  if (!counts) return std::nullopt;
  return (*counts)[roomUid];
}

void RoomPresenter::toggleMasterOnOff(std::shared_ptr<platform::ui::ViewController> controller) {
  if (!controller) return;
  countOnLoads(userRoom->uuid.value_or(""), whileAlive(this, [controller](RoomPresenter& self, std::optional<int64_t> on) {
    // A room without switchboards gets no master command.
    if (!self.userRoom->switchboards) return;
    if (!on) {
      // Without the count the command could turn everything on by mistake.
      if (auto v = self.view.lock()) v->showFailure(kCacheClosedMessage);
      return;
    }
    DeviceCommandSender::current().sendCommands(masterCommands(*self.userRoom, *on, controller), false);
  }));
}

void RoomPresenter::toggleDevice(std::shared_ptr<platform::ui::ViewController> controller, std::optional<int> index) {
  // An index outside the tile list is ignored; with 5 tiles, index 5 does nothing.
  if (!index || *index < 0 || static_cast<size_t>(*index) >= devices.size() || !controller) return;
  auto load = std::dynamic_pointer_cast<Device>(devices[static_cast<size_t>(*index)]);
  // Tiles that are not Device objects, such as gateways, cannot be toggled here.
  if (!load) return;
  if (auto command = loadCommand(*load, std::move(controller))) DeviceCommandSender::current().sendCommand(*command);
}

void RoomPresenter::setCare(const Room& room, bool favourite) {
  const std::string uuid = room.uuid.value_or("");
  const std::string name = room.name.value_or("");
  auto report = onMainWhileAlive(this, [favourite, name](RoomPresenter& self, bool stored) {
    // The in-memory flag changes only after the cache reports the write as stored.
    if (stored) self.userRoom->favourite = favourite;
    auto v = self.view.lock();
    if (!v) return;
    if (!stored) return v->showFailure(kCareFailedMessage);
    v->showSuccess(favourite ? SuccessAlertStruct::roomAddedToCare(name)
                             : SuccessAlertStruct::roomRemovedFromCare(name));
  });
  // With the cache closed, the report runs as a failure, which shows kCareFailedMessage.
  if (!CacheManager::shared().isOpen()) return report(false);
  CacheManager::shared().updateRoomFavourite(uuid, favourite, report);
}
