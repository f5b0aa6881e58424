#pragma once
// The commands the home, place and Care screens send to whole switch boards,
// and the room facts they are built from. A board of kind "GATEWAY" is never
// commanded: it has no loads. Nor is a record without a mesh address (a Wi-Fi
// fan's keeps device id 0): on the mesh, and through the gateway, which puts
// the frame on it unchanged, destination 0 reaches every device of the home.
// Pure functions; any thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/model/ControlObject.hpp"
#include "app/model/Place.hpp"
#include "app/model/SmartDevice.hpp"
#include "connectivity/StatusMessageDelegate.hpp"

namespace switchboard_commands {

using Boards = std::vector<std::shared_ptr<SmartDevice>>;

bool isGateway(const SmartDevice& board);
// Whether the board takes masters and state queries: not a gateway, and with
// a mesh device id of 1 or more.
bool isCommandable(const SmartDevice& board);
// The room's switch boards (none when it has no list).
const Boards& boardsOf(const Room& room);
// Whether some board of the room carries loads or a gateway.
bool roomHasContent(const Room& room);
// The number of the room's loads over all its boards.
int64_t loadCount(const Room& room);
// Whether some board of the room is of kind "SWITCH".
bool hasSwitchBoard(const Room& room);

// The state query of one board: switch 0, status 0, kind floor/query.
ControlObject stateQuery(const SmartDevice& board);
// Master on/off of every load of one board (switch 255).
ControlObject masterOnOff(const SmartDevice& board, int64_t status, CommandType type, CommandModeType mode);
// The masters of a room: one for each commandable board, in order, each
// naming `caller` as the screen that sent it.
std::vector<ControlObject> masterOnOffs(const Room& room, int64_t status, CommandType type, CommandModeType mode,
                                        const std::shared_ptr<platform::ui::ViewController>& caller = nullptr);

// The state queries of every commandable board of the rooms, in order.
std::vector<ControlObject> stateQueries(const std::vector<std::shared_ptr<Room>>& rooms);

// Hands each command to DeviceCommandSender::current() at once, then the
// whole list once more (how the screens have always sent them; the repetition
// is meant). With `told`, what the routing says of these commands (no road:
// "Connecting..." and the like) goes to that screen, as the message delegate
// while they are handed over, even where it is not the delegate otherwise
// (the place screen); then the screens that heard before hear again. Main thread.
void sendEachThenList(const std::vector<ControlObject>& commands, bool showStatus,
                      const std::weak_ptr<StatusMessageDelegate>& told = {});

}  // namespace switchboard_commands
