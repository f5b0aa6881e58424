// The registry's device commands and what devices send back: device frames
// as data blocks, light commands, the area temperature with its half-second
// debounce, and received data blocks handed to the connectivity layer.
#include "mesh/app/DIZDevicesManager.hpp"
#include "mesh/core/DAVEDE.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "mesh/core/MeshThread.hpp"
#include "mesh/models/ActuatorModelApi.hpp"
#include "mesh/models/LightModelApi.hpp"
#include "mesh/core/MeshError.hpp"
#include "mesh/models/ModelError.hpp"
#include "mesh/models/PowerModelApi.hpp"
#include "platform/Log.hpp"

namespace {

constexpr const char* kCommandsLogChannel = "DIZDevicesManager";
// Offset added to the user's desired value to get the kelvin value sent to the actuators.
constexpr double kKelvinOffset = 273.15;
// The getActiveBearer value that marks Bluetooth; only then does sendData require a bridge.
constexpr int kBluetoothBearer = 0;

void logCommand(const std::string& text) { platform::Log::write(kCommandsLogChannel, text); }

}  // namespace

bool DIZDevicesManager::sendData(uint16_t deviceId, const platform::Bytes& data, SendFailure failure) {
  assertMeshThread();
  // Stays empty unless a refusal is set before the check below: either the missing-bridge case or
  // a failure the data model reports during the sendData call itself.
  std::optional<platform::Error> refused;
  // On the Bluetooth bearer with an empty bridge list the data model is never called and the send
  // is refused at once.
  if (MeshServiceApi::sharedInstance().getActiveBearer() == kBluetoothBearer && DAVEDE::sharedInstance().bridges().empty())
    refused = platform::Error(kMeshErrorDomain, kModelErrorData, {{"data", "No bridge connected"}});
  else
    DataModelApi::sharedInstance().sendData(deviceId, data, nullptr,
                                            [&refused](const platform::Error& error) { refused = error; });
  if (refused) {
    logCommand("sendData to " + std::to_string(deviceId) + " failed: " + refused->localizedDescription());
    // The failure callback is optional; the false return reports the refusal either way.
    if (failure) failure(*refused);
    return false;
  }
  logCommand("sendData to " + std::to_string(deviceId));
  return true;
}

void DIZDevicesManager::setColor(uint16_t deviceId, const LightColor& color, uint32_t) {
  LightModelApi::sharedInstance().setColor(deviceId, color, 0, nullptr, nullptr);
}

void DIZDevicesManager::setWhite(uint16_t deviceId, unsigned level, uint32_t duration) {
  LightModelApi::sharedInstance().setWhite(deviceId, level, duration, [](uint16_t, uint8_t) {},
                                           [](const platform::Error&) {});
}

// Only the colour temperature reported back is logged; errors are dropped.
void DIZDevicesManager::setColorTemperature(uint16_t deviceId, uint32_t temperature, uint32_t duration) {
  LightModelApi::sharedInstance().setColorTemperature(
      deviceId, temperature, duration,
      [](uint16_t id, const LightColor&, uint8_t, uint32_t colorTemperature, uint8_t) {
        logCommand("colour temperature of " + std::to_string(id) + ": " + std::to_string(colorTemperature));
      },
      [](const platform::Error&) {});
}

void DIZDevicesManager::setPowerState(uint16_t deviceId, unsigned state) {
  PowerModelApi::sharedInstance().setPowerState(
      deviceId, state, [](uint16_t id, uint8_t s) { logCommand("power state of " + std::to_string(id) + ": " + std::to_string(s)); },
      [](const platform::Error& error) { logCommand("power state failed: " + error.localizedDescription()); });
}

std::optional<LightColor> DIZDevicesManager::getStateForDeviceWithId(uint16_t deviceId) const {
  auto device = getDeviceFromDeviceId(deviceId);
  // Empty both when no device has this id and when the device holds no state value.
  return device ? device->stateValue : std::nullopt;
}

// --- Area temperature -------------------------------------------------------------

void DIZDevicesManager::setDesiredTemperatureForArea(const ZUZozevArea::Ptr& area) {
  if (!area) return;
  // Each call cancels the pending send, so a burst of changes sends only the last value,
  // kTemperatureDebounce after the final call.
  if (area->setTemperatureDelay) area->setTemperatureDelay->invalidate();
  // The timer holds only weak references: once alive_ is gone it does not touch the manager, and
  // an area released meanwhile reaches setTemperatureDelayed as null and sends nothing.
  std::weak_ptr<bool> alive = alive_;
  std::weak_ptr<ZUZozevArea> weak = area;
  area->setTemperatureDelay = platform::Timer::scheduled(kTemperatureDebounce, false, [this, alive, weak](platform::Timer&) {
    if (alive.lock()) setTemperatureDelayed(weak.lock());
  });
}

void DIZDevicesManager::setTemperatureDelayed(const ZUZozevArea::Ptr& area) {
  logCommand("Set Temp timer fired");
  if (!area) return;
  // The user's value, converted to kelvin below, e.g. 21.5 becomes 294.65; the unconverted value
  // goes to the watch.
  const auto t = static_cast<float>(area->desiredTemperatureSetByUser);
  const auto kelvin = static_cast<float>(static_cast<double>(t) + kKelvinOffset);
  auto value = DIZsensorValue::initWithDesiredAirTemperature(kelvin);
  // When no sensor value could be built, nothing is sent and no request is tracked, but the delay
  // handle is still reset and the watch still updated.
  std::optional<int> requestId;
  if (value)
    requestId = ActuatorModelApi::sharedInstance().setValue(
        area->areaNumber, *value,
        [](uint16_t deviceId, const DIZsensorValue& sent) {
          logCommand("actuator value of " + std::to_string(deviceId) + ": " + platform::toHex(sent.getPayload()));
        },
        [](const platform::Error&) {});
  if (requestId) {
    // Maps the request id back to its area in the manager's table.
    meshRequests_[*requestId] = area;
    // Only the newest request of an area stays pending.
    for (const auto& [id, record] : area->meshRequests) MeshServiceApi::sharedInstance().cancelTransaction(id);
    area->meshRequests.clear();
    // Keeps both the user's value and the kelvin sent, under the new request id.
    area->meshRequests[*requestId] = ZUZozevAreaRequest{area, area->desiredTemperatureSetByUser, kelvin};
  }
  // Drops the fired timer so the next setDesiredTemperatureForArea finds nothing to invalidate.
  area->setTemperatureDelay.reset();
  updateDesiredTempInWatch(area->areaNumber, t);
}

void DIZDevicesManager::postNotifcation() {
  platform::NotificationCenter::defaultCenter().post(kSensorValueChangedNotification, {}, this);
}

void DIZDevicesManager::updateDesiredTempInWatch(uint16_t areaNumber, float temp) {
  // Nothing happens when no watch callback is set.
  if (watchTemperature_) watchTemperature_(WatchTemperatureKind::desired, areaNumber, temp);
}

void DIZDevicesManager::updateActualTempInWatch(uint16_t areaNumber, float temp) {
  if (watchTemperature_) watchTemperature_(WatchTemperatureKind::actual, areaNumber, temp);
}

// --- Data model delegate ------------------------------------------------------------

void DIZDevicesManager::didReceiveBlockData(uint16_t, uint16_t sourceDeviceId, const platform::Bytes& data) {
  logCommand("data block from " + std::to_string(sourceDeviceId) + ": " + platform::toHex(data));
  // Only the source device id and the bytes are passed on; with no receiver set the block is just
  // logged.
  if (blockDataReceiver_) blockDataReceiver_(sourceDeviceId, data);
}

// This and the delegate callbacks below only log; the payloads are not kept.
void DIZDevicesManager::didSendData(uint16_t deviceId, const platform::Bytes&, std::optional<int>) {
  logCommand("data sent to " + std::to_string(deviceId));
}

void DIZDevicesManager::didReceiveStreamData(uint16_t deviceId, uint16_t streamNumber, const platform::Bytes&) {
  logCommand("stream data from " + std::to_string(deviceId) + " stream " + std::to_string(streamNumber));
}

void DIZDevicesManager::didReceiveStreamDataEnd(uint16_t deviceId, uint16_t streamNumber) {
  logCommand("stream end from " + std::to_string(deviceId) + " stream " + std::to_string(streamNumber));
}
