/*
 * Builds switch-board commands from a room's board list and hands them to the router. Every
 * builder goes through boardsOf, which gives a shared empty list for a room without one, and skips
 * null boards. masterOnOffs and stateQueries keep only the boards that pass isCommandable, and
 * sendEachThenList sends a prepared list, routing status messages to the given screen for the time
 * it takes.
 */
#include "screens/places/SwitchboardCommands.hpp"

#include "app/model/Device.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/ControlManager.hpp"
#include "screens/places/DeviceCommandSender.hpp"

namespace switchboard_commands {

bool isGateway(const SmartDevice& board) { return board.deviceType.value_or("") == "GATEWAY"; }

// A missing id counts as 0, so that board is skipped like one with a zero or negative id.
bool isCommandable(const SmartDevice& board) { return !isGateway(board) && board.deviceId.value_or(0) > 0; }

const Boards& boardsOf(const Room& room) {
  // A function-local static, so the returned reference stays valid after the call.
  static const Boards none;
  return room.switchboards ? *room.switchboards : none;
}

bool roomHasContent(const Room& room) {
  for (const auto& board : boardsOf(room))
    if (board && (!board->devices.empty() || !board->smartGateways.empty())) return true;
  return false;
}

int64_t loadCount(const Room& room) {
  int64_t total = 0;
  for (const auto& board : boardsOf(room))
    if (board) total += static_cast<int64_t>(board->devices.size());
  return total;
}

bool hasSwitchBoard(const Room& room) {
  for (const auto& board : boardsOf(room))
    if (board && board->deviceType.value_or("") == "SWITCH") return true;
  return false;
}

ControlObject stateQuery(const SmartDevice& board) { return ControlManager::stateQuery(board.deviceId, board.uid); }

ControlObject masterOnOff(const SmartDevice& board, int64_t status, CommandType type, CommandModeType mode) {
  ControlObject object;
  object.deviceID = board.deviceId;
  object.withSwitch = 255;
  object.status = status;
  object.deviceUid = board.uid;
  object.type = type;
  object.entityType = "SmartDevice";
  object.typeOfCommand = mode;
  return object;
}

std::vector<ControlObject> masterOnOffs(const Room& room, int64_t status, CommandType type, CommandModeType mode,
                                        const std::shared_ptr<platform::ui::ViewController>& caller) {
  std::vector<ControlObject> out;
  for (const auto& board : boardsOf(room)) {
    if (!board || !isCommandable(*board)) continue;
    out.push_back(masterOnOff(*board, status, type, mode));
    // Only the command just added is marked with the caller.
    out.back().contrlloer = caller;
  }
  return out;
}

std::vector<ControlObject> stateQueries(const std::vector<std::shared_ptr<Room>>& rooms) {
  std::vector<ControlObject> out;
  for (const auto& room : rooms) {
    if (!room) continue;
    for (const auto& board : boardsOf(*room))
      if (board && isCommandable(*board)) out.push_back(stateQuery(*board));
  }
  return out;
}

void sendEachThenList(const std::vector<ControlObject>& commands, bool showStatus,
                      const std::weak_ptr<StatusMessageDelegate>& told) {
  auto& delegate = ConnectivityManager::shared().messageDelegate;
  // The delegate is copied first, so the screens that heard before can be put back once the list
  // is handed over.
  const auto before = delegate;
  // An expired or empty told leaves the delegate untouched, so nothing needs restoring.
  const bool telling = !told.expired();
  if (telling) delegate.hear(told);
  auto& router = DeviceCommandSender::current();
  for (const auto& command : commands) router.sendCommand(command);
  router.sendCommands(commands, showStatus);
  if (telling) delegate = before;
}

}  // namespace switchboard_commands
