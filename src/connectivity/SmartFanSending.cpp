// The fans' sending roads: a frame over the mesh to a fan that is a mesh
// node, or as a cloud command to a Wi-Fi fan; the Wi-Fi fans' delete, reboot
// and self-diagnostics commands. Main thread.
#include "app/model/LogCategory.hpp"
#include "connectivity/BLEManager.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/InternetCommunicationHandler.hpp"
#include "connectivity/MqttManager.hpp"
#include "platform/RunLoop.hpp"
#include "connectivity/SmartFanManager.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/Helper.hpp"
#include "utilities/NWLog.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/TimeUtil.hpp"
#include "utilities/UsageEventNames.hpp"

namespace {

// Banner text shown by sendOverBluetooth when no bridge is connected; nothing is queued for later.
constexpr const char* kNoBluetooth = "No connectivity via Bluetooth";
// Entity type given to the cloud status request, both on the never-reported path and for
// self-diagnostics.
constexpr const char* kEntityType = "WifiFan";

// "Mac" (empty when absent) and, unless `withConnection` is false, the kind of
// connection the phone is on.
platform::Value::Map eventParameters(const std::optional<std::string>& macAddress, bool withConnection = true) {
  // The "Mac" key is always present, with an empty string for a fan without a MAC, so every event
  // carries the same keys.
  platform::Value::Map parameters{{"Mac", platform::Value(macAddress.value_or(""))}};
  // The connection type is read when the event is built; the fan query event in sendOverInternet
  // passes false and leaves it out.
  if (withConnection)
    parameters.emplace(std::string(UsageEvent::kInterNetTypeParameter),
                       platform::Value(std::string(Reachability::connectionTypeText(Reachability::connectionType()))));
  return parameters;
}

void logEvent(std::string_view name, platform::Value::Map parameters) {
  AnalyticsManager::shared().logEvent(std::string(name), std::move(parameters));
}

}  // namespace

void SmartFanManager::sendSpeedCommand(uint8_t value, int64_t meshDeviceId,
                                       const std::optional<std::string>& macAddress,
                                       std::optional<double> lastUpdateTime,
                                       const std::optional<std::string>& deviceUid, const std::string& eventName) {
  // The frame is built first, which leaves `length` at 5, and quiet is passed as absent, which the
  // Internet road treats as false. The event is logged when sendFrame returns; on the Internet
  // road the command only leaves on a later main-queue turn, so the event comes before it.
  sendFrame(meshDeviceId, setStateFrame(value), macAddress, lastUpdateTime, std::nullopt, deviceUid);
  logEvent(eventName, eventParameters(macAddress));
}

void SmartFanManager::changeSpeed(uint8_t value, int64_t meshDeviceId, const std::optional<std::string>& macAddress,
                                  std::optional<double> lastUpdateTime, const std::optional<std::string>& deviceUid) {
  sendSpeedCommand(value, meshDeviceId, macAddress, lastUpdateTime, deviceUid, std::string(UsageEvent::kChangeSpeedFan));
}

void SmartFanManager::sendFrame(int64_t meshDeviceId, const platform::Bytes& frame,
                                const std::optional<std::string>& macAddress, std::optional<double> lastUpdateTime,
                                std::optional<bool> quiet, const std::optional<std::string>& deviceUid) {
  // Mesh id 3 with a MAC goes over Bluetooth, id 0 with a MAC goes to the cloud, and id 0 without
  // a MAC goes nowhere, with no sign to the caller.
  switch (chooseRoad(meshDeviceId, macAddress)) {
    case FanRoad::bluetooth:
      return sendOverBluetooth(frame, meshDeviceId);
    case FanRoad::internet:
      // The cloud record is stamped with the time of routing, not the time of the deferred send.
      return sendOverInternet(setStateCommand(frame, deviceUid, macAddress, TimeUtil::now()), macAddress,
                              lastUpdateTime, quiet);
    case FanRoad::none:
      return;
  }
}

void SmartFanManager::sendOverInternet(const WifiFanCommunication& record,
                                       const std::optional<std::string>& macAddress,
                                       std::optional<double> lastUpdateTime, std::optional<bool> quiet) {
  // The lambda copies every argument because the caller's references need not outlive the posted
  // turn; lastUpdateTime is judged as it was at call time.
  platform::RunLoop::main().post([record, macAddress, lastUpdateTime, quiet] {
    if (!lastUpdateTime) {
      // The fan has not reported since it was added or reset: ask for its
      // status and tell the screen, but send it nothing.
      if (quiet.value_or(false)) return;
      // Without a cloud uid no status request goes out, but the status is still reported to the
      // screen.
      if (record.deviceUid) InternetCommunicationHandler::shared().sendDiagnostics(*record.deviceUid, kEntityType, false);
      ConnectivityManager::shared().report(ConnectionError::configuredAndConnected, DeviceIdentifier::wifi);
      return;
    }
    logEvent(UsageEvent::kSendFanQueryCommand, eventParameters(macAddress, false));
    MqttManager::sendWifiFanCommand(record, quiet.value_or(false));
  });
}

void SmartFanManager::sendOverBluetooth(const platform::Bytes& frame, int64_t meshDeviceId) {
  // showToast returns void, so returning its result ends the call before the mesh send.
  if (!BLEManager::shared().isBridgeConnected) return Helper::showToast(kNoBluetooth);
  sendMeshFrame(meshDeviceId, frame);
}

void SmartFanManager::sendDeleteCommand(const std::optional<std::string>& macAddress,
                                        const std::optional<std::string>& deviceUid) {
  NWLog::log("Send delete command for " + macAddress.value_or(""), LogCategory::wifiFan);
  logEvent(UsageEvent::kDeleteFanCommandSent, eventParameters(macAddress));
  // Delete and reboot go out at once, with no main-queue hop and no check of the fan's last
  // report.
  MqttManager::sendWifiFanCommand(deleteCommand(macAddress, deviceUid, TimeUtil::now()));
}

void SmartFanManager::sendRebootCommand(const std::optional<std::string>& macAddress,
                                        const std::optional<std::string>& deviceUid) {
  logEvent(UsageEvent::kRebootFanCommandSent, eventParameters(macAddress));
  MqttManager::sendWifiFanCommand(rebootCommand(macAddress, deviceUid, TimeUtil::now()));
}

void SmartFanManager::sendSelfDiagnostics(const std::optional<std::string>& macAddress,
                                          const std::optional<std::string>& deviceUid) {
  // Without a network nothing is logged and no request is made; only the status goes to the
  // screen.
  if (!Reachability::isConnectedToNetwork())
    return ConnectivityManager::shared().report(ConnectionError::enableInternet, DeviceIdentifier::wifi);
  logEvent(UsageEvent::kSelfDiagnosticsFanCommandSent, eventParameters(macAddress));
  // The usage event is logged even when there is no uid to send the request to.
  if (deviceUid) InternetCommunicationHandler::shared().sendDiagnostics(*deviceUid, kEntityType, true);
}
