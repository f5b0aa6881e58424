/*
 * Routes single commands and command lists to the cloud, the Bluetooth mesh or a status report,
 * reading the connection flags at call time; the gateway road wins whenever it is up. Commands
 * pass the send check first, so an invalid one is logged and skipped, while a list keeps its valid
 * members in order. With no road, the stored configuration picks the status reported. The alert
 * helper keeps its windows in a static list, so repeated refusals with one message show a single
 * alert.
 */
#include "connectivity/ControlManager.hpp"

#include <algorithm>

#include "app/model/StoredKeys.hpp"
#include "connectivity/BLEManager.hpp"
#include "connectivity/CommandCheck.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/InternetCommunicationHandler.hpp"
#include "connectivity/MqttManager.hpp"
#include "connectivity/WiFiManager.hpp"
#include "platform/Singletons.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"
#include "utilities/Reachability.hpp"

namespace {

// Anything but a state query is a user command; that decides whether alerts and statuses are shown
// and whether a pending cloud master is superseded.
bool isUserCommand(const ControlObject& object) { return object.typeOfCommand != CommandModeType::query; }

bool holdsUserCommand(const std::vector<ControlObject>& list) {
  return std::any_of(list.begin(), list.end(), isUserCommand);
}

// Three commands whose middle one lacks a device id leave the first and third, in their original
// order, with one drop logged.
std::vector<ControlObject> sendable(const std::vector<ControlObject>& list) {
  std::vector<ControlObject> kept;
  kept.reserve(list.size());
  for (const auto& object : list)
    if (!dropUnsendableCommand(object, "routing")) kept.push_back(object);
  return kept;
}

}  // namespace

ControlManager& ControlManager::shared() { return platform::ResettableSingleton<ControlManager>::get(); }

ControlManager::ControlManager()
    : bluetoothManager(BLEManager::shared()), connectivityManger(ConnectivityManager::shared()) {}

// An absent type gives kind 0; otherwise the enum's raw value is passed on.
int ControlManager::commandKind(const ControlObject& object) { return object.type ? rawValue(*object.type) : 0; }

// The gateway counts as usable only when diagnostics exist and GWOOS is present and not 0. With
// userFacing false, a refusal or an MP of 0 stays silent.
ControlManager::CloudGate ControlManager::checkGateway(bool userFacing) {
  const auto& diag = connectivityManger.wifiManager.diagPayload;
  bool usable = diag && diag->GWOOS && *diag->GWOOS != 0;
  if (!usable) {
    if (userFacing) showConnectionUnsuccessfulAlert("You GW is Off");
    return CloudGate::closed;
  }
  if (userFacing && diag->MP == 0) connectivityManger.report(ConnectionError::mpError, DeviceIdentifier::ble);
  return CloudGate::send;
}

void ControlManager::sendOverBluetooth(const ControlObject& object) {
  // A master still pending on the cloud road must not undo this later.
  if (isUserCommand(object)) InternetCommunicationHandler::shared().supersedePending(*object.deviceID);
  // Callers have already passed the send check, so deviceID is present and status fits a byte. A
  // missing switch or status goes as 0, and a missing type as kind 0.
  bluetoothManager.sendSwitchCommand(*object.deviceID, object.withSwitch.value_or(0),
                                     static_cast<uint8_t>(object.status.value_or(0)), object.deviceUid.value_or(""),
                                     commandKind(object));
}

// The gateway is tried first even when a bridge is also connected; if the gateway is marked
// connected but unusable, nothing is sent over the bridge.
void ControlManager::sendCommand(const ControlObject& object) {
  if (dropUnsendableCommand(object, "routing")) return;
  if (connectivityManger.wifiManager.isGWConncted) {
    if (checkGateway(isUserCommand(object)) == CloudGate::send) MqttManager::sendCommand(object);
    return;
  }
  if (connectivityManger.bleManager.isBridgeConnected) return sendOverBluetooth(object);
  reportNoRoad();
}

// The list is checked once; the cloud road sends it as one list, while the mesh sends one frame
// per command in turn.
void ControlManager::sendCommands(const std::vector<ControlObject>& list, bool showStatus) {
  std::vector<ControlObject> commands = sendable(list);
  if (connectivityManger.wifiManager.isGWConncted) {
    if (checkGateway(showStatus || holdsUserCommand(commands)) == CloudGate::send)
      MqttManager::sendCommandList(commands, showStatus);
    return;
  }
  if (connectivityManger.bleManager.isBridgeConnected) {
    for (const auto& object : commands) sendOverBluetooth(object);
    return;
  }
  reportNoRoad();
}

// Prefers the bridge, the reverse of sendCommand, and reports nothing when no road exists; the
// gateway check runs with userFacing false, so no alert or status appears.
void ControlManager::askQuietly(const ControlObject& query) {
  if (dropUnsendableCommand(query, "routing")) return;
  if (connectivityManger.bleManager.isBridgeConnected) return sendOverBluetooth(query);
  if (connectivityManger.wifiManager.isGWConncted && checkGateway(false) == CloudGate::send)
    MqttManager::sendCommand(query);
}

ControlObject ControlManager::stateQuery(std::optional<int64_t> deviceId, std::optional<std::string> deviceUid) {
  ControlObject object;
  object.deviceID = deviceId;
  object.withSwitch = 0;
  object.status = 0;
  object.deviceUid = std::move(deviceUid);
  object.type = CommandType::floor;
  object.entityType = "SmartDevice";
  // Mode query makes isUserCommand false, so sending it never supersedes a pending cloud command
  // and shows nothing; without a device id the send check drops it.
  object.typeOfCommand = CommandModeType::query;
  return object;
}

// A gateway place gets the gateway status, a Bluetooth-device place the bridge status, and any
// other place the plain not-connected status.
void ControlManager::reportNoRoad() {
  auto& defaults = platform::UserDefaults::standard();
  if (defaults.boolean(user_default::kIsGatewayExist)) return reportGatewayUnavailable();
  if (defaults.boolean(user_default::kIsBleDeviceExist)) return reportBridgeUnavailable();
  connectivityManger.report(ConnectionError::notConnected, DeviceIdentifier::ble);
}

void ControlManager::reportGatewayUnavailable() {
  bool bleOn = bluetoothManager.isBleEnabled.value_or(false);
  // noBleAndInternet only when both the Internet and Bluetooth are off; e.g. Internet down but
  // Bluetooth on gives connetingBridge.
  connectivityManger.report(!Reachability::isConnectedToNetwork() && !bleOn ? ConnectionError::noBleAndInternet
                                                                            : ConnectionError::connetingBridge,
                            DeviceIdentifier::ble);
}

void ControlManager::reportBridgeUnavailable() {
  connectivityManger.report(bluetoothManager.isBleEnabled.value_or(false) ? ConnectionError::connectingViaBle
                                                                          : ConnectionError::enableBle,
                            DeviceIdentifier::ble);
}

void showConnectionUnsuccessfulAlert(const std::string& message) {
  using namespace platform::ui;
  struct Shown {
    std::shared_ptr<Window> window;
    std::string message;
  };
  // Each alert's window is held here until its "OK" lets it go (never freed at exit, as windows on screen are not).
  static auto* shownAlerts = new std::vector<Shown>();
  // Entries whose window is hidden are cleared first; an alert is skipped only when a live entry
  // with the same text still has its window in the application's list.
  std::erase_if(*shownAlerts, [](const Shown& shown) { return shown.window->isHidden(); });
  for (const auto& shown : *shownAlerts) {
    if (shown.message != message) continue;
    const auto windows = Application::shared().windows();
    if (std::find(windows.begin(), windows.end(), shown.window) != windows.end()) return;
  }
  auto window = std::make_shared<Window>(Screen::main().bounds());
  window->setRootViewController(std::make_shared<ViewController>());
  auto alert = std::make_shared<AlertController>("Connection Unsuccessful", message, AlertController::Style::Alert);
  // The OK handler holds the window weakly, so the static list is its owner; OK hides it and
  // removes its entry, which ends the list's hold on it.
  std::weak_ptr<Window> weakWindow = window;
  alert->addAction(std::make_shared<AlertAction>("OK", AlertAction::Style::Cancel, [weakWindow](AlertAction&) {
    auto up = weakWindow.lock();
    if (!up) return;
    up->setHidden(true);
    std::erase_if(*shownAlerts, [&](const Shown& shown) { return shown.window == up; });
  }));
  // Alert level plus one puts this window above other windows, including those at the plain alert
  // level.
  window->windowLevel = Window::kLevelAlert + 1.0;
  window->makeKeyAndVisible();
  // Recorded before presenting, so a call made during the presentation already finds it.
  shownAlerts->push_back({window, message});
  window->rootViewController()->present(alert, true);
}
