/*
 * Turns Care taps into commands. A room tap first counts the room's loads that are on, then
 * switches all its loads on or off together. A load tap sends one inverted command through the
 * current DeviceCommandSender.
 */
#include "screens/places/CarePresenter.hpp"

#include "screens/common/CloudReplyReading.hpp"
#include "screens/places/DeviceCommandSender.hpp"
#include "screens/places/RoomLoadCounter.hpp"
#include "screens/places/SwitchboardCommands.hpp"
#include "utilities/Helper.hpp"

namespace cmd = switchboard_commands;

void CarePresenter::toggleRoom(const std::shared_ptr<Room>& room,
                               const std::shared_ptr<platform::ui::ViewController>& caller) {
  // A room without boards sends nothing.
  if (!room || cmd::boardsOf(*room).empty()) return;
  const std::string uid = room->uuid.value_or("");
  RoomLoadCounter::countLoadsOn({uid}, [room, uid, caller](std::optional<RoomLoadCounter::Counts> counts) {
    if (!counts) return Helper::showToast(kSomethingWentWrong);
    // Zero loads on switches the room on; one or more, for example 2, switch it all off.
    const int64_t status = (*counts)[uid] < 1 ? 1 : 0;
    cmd::sendEachThenList(cmd::masterOnOffs(*room, status, CommandType::deviceOp, CommandModeType::deviceOp, caller),
                          false);
  });
}

std::optional<ControlObject> CarePresenter::deviceCommand(const Device& device) {
  // An identifier of, say, 300 or -1 gives no command, since it must fit the 8-bit switch field.
  if (!device.identifier || *device.identifier < 0 || *device.identifier > 255) return std::nullopt;
  ControlObject object;
  object.deviceID = device.deviceId;
  object.withSwitch = static_cast<uint8_t>(*device.identifier);
  // Inverts the current state: 0 becomes 1, and any non-zero status becomes 0.
  object.status = device.status == 0 ? 1 : 0;
  object.deviceUid = device.uuid;
  object.type = CommandType::deviceOp;
  object.entityType = "Device";
  object.typeOfCommand = CommandModeType::deviceOp;
  return object;
}

void CarePresenter::toggleDevice(const std::shared_ptr<Device>& device,
                                 const std::shared_ptr<platform::ui::ViewController>& caller) {
  if (!device) return;
  auto object = deviceCommand(*device);
  if (!object) return;
  object->contrlloer = caller;
  DeviceCommandSender::current().sendCommand(*object);
}
