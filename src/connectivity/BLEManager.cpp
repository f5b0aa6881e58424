/*
 * Drives the Bluetooth bridge scan and sends switch frames over the mesh. scheduledTimer starts a
 * scan and a one-second repeating timer whose ticks, counted in `counter`, run
 * monitorBridgeConnection until a connect report or the time-out stops it. The four central
 * reports update the shared flags and tell connectivityDelegate. Every outgoing frame passes
 * through sendMeshFrame, which checks the device id, builds the pass phrase and sets it on
 * DIZDevicesManager right before sending. sendSwitchCommand adds a one-byte range check, logs the
 * sent frame and, except for update commands, records the operation with SeverSync.
 */
#include "connectivity/BLEManager.hpp"

#include <cassert>

#include "connectivity/PassphraseUtil.hpp"
#include "connectivity/SeverSync.hpp"
#include "mesh/app/DIZBluetoothLE.hpp"
#include "mesh/app/DIZDevicesManager.hpp"
#include "platform/Log.hpp"
#include "platform/Singletons.hpp"
#include "utilities/NWLog.hpp"
#include "utilities/SelectionAlertManager.hpp"

namespace {

constexpr const char* kBleConsole = "BLEManager";
// The largest id that fits the uint16_t that sendData takes, so the cast below never truncates.
constexpr int64_t kLastMeshDeviceId = 0xFFFF;

void bleConsole(const std::string& text) { platform::Log::write(kBleConsole, text); }

void assertMainThread() { assert(platform::RunLoop::main().isMainThread()); }

std::string frameText(const platform::Bytes& block) { return "<" + platform::toHex(block) + ">"; }

}  // namespace

MeshSendOutcome sendMeshFrame(std::optional<int64_t> deviceId, const platform::Bytes& frame) {
  // Examples: an absent id, 0, -3 or 70000 all give noDevice; 1 and 65535 pass.
  if (!deviceId || *deviceId < 1 || *deviceId > kLastMeshDeviceId) {
    bleConsole("Frame dropped: no mesh device id");
    return MeshSendOutcome::noDevice;
  }
  // Built anew for each frame, so a pass phrase that has become empty since the last send is
  // caught here.
  const platform::SecretText passPhrase = PassphraseUtil::makeNetworkPassphrase();
  if (passPhrase.empty()) {
    bleConsole("Frame dropped: not signed in, no pass phrase");
    return MeshSendOutcome::notSignedIn;
  }
  auto& devices = DIZDevicesManager::sharedInstance();
  // Set on every send and before sendData, so each frame goes out under the pass phrase just
  // built.
  devices.setNetworkPassPhrase(passPhrase);
  if (!devices.sendData(static_cast<uint16_t>(*deviceId), frame)) return MeshSendOutcome::notSent;
  return MeshSendOutcome::sent;
}

BLEManager& BLEManager::shared() { return platform::ResettableSingleton<BLEManager>::get(); }

BLEManager::BLEManager() = default;

BLEManager::~BLEManager() {
  // The timer's callback captures this, so it is invalidated before the object goes away.
  if (timer) timer->invalidate();
}

void BLEManager::scheduledTimer() {
  assertMainThread();
  // A call while scanning or connected does nothing, so a running scan's counter is not reset.
  if (isBleScanEnabled || isBridgeConnected) return;
  isBleScanEnabled = true;
  DIZBluetoothLE::sharedInstance().startScan();
  // Drops any leftover timer and zeroes counter before the new timer is made.
  stopTimer("scheduledTimer()");
  counter = 0;
  timer = platform::Timer::scheduled(kMonitorInterval, true, [this](platform::Timer&) { monitorBridgeConnection(); });
}

void BLEManager::monitorBridgeConnection() {
  // Ticks 1 to 30 raise counter from 0 to 30; the 31st, at 31 s, finds 30 with no bridge and
  // reports the time-out. With the bridge up at 30, counter reaches 31 and the next tick stops the
  // timer without a report.
  if (counter > kScanTicks) {
    stopTimer("monitorBridgeConnection()");
    return;
  }
  if (counter >= kScanTicks && !isBridgeConnected) {
    if (connectivityDelegate) connectivityDelegate->bridgeScanTimedOut();
    stopTimer("monitorBridgeConnection()");
    return;
  }
  ++counter;
}

void BLEManager::stopTimer(const std::string& label) {
  bleConsole(label);
  if (timer) timer->invalidate();
  // Reset after invalidate, so a non-null `timer` means a monitor is running.
  timer.reset();
  counter = 0;
}

void BLEManager::stopConnection() {
  assertMainThread();
  stopTimer("stopConnection()");
  // The bridge is disconnected only when one is up and the scan stopped only when one runs;
  // isBridgeConnected is left for bridgeDisconnected to clear.
  if (isBridgeConnected) DIZBluetoothLE::sharedInstance().disConnectMeshDevices();
  if (isBleScanEnabled) {
    isBleScanEnabled = false;
    DIZBluetoothLE::sharedInstance().stopScan();
  }
}

void BLEManager::bridgeConected() {
  assertMainThread();
  isBridgeConnected = true;
  stopTimer("bridgeConected()");
  SelectionAlertManager::shared().dismissSelectionAlert();
  if (connectivityDelegate) connectivityDelegate->connected(DeviceIdentifier::ble);
}

void BLEManager::bridgeDisconnected() {
  assertMainThread();
  isBridgeConnected = false;
  isBleScanEnabled = false;
  stopTimer("bridgeDisconnected()");
  // Peripherals are cleared before the delegate hears, whereas bluetoothDisconnected tells the
  // delegate first.
  DIZBluetoothLE::sharedInstance().clearConnectedPeripherals();
  if (connectivityDelegate) connectivityDelegate->pathDisconnected(DeviceIdentifier::ble);
}

void BLEManager::bluetoothConnected() {
  assertMainThread();
  isBleEnabled = true;
  if (connectivityDelegate) connectivityDelegate->pathAvailable(true);
}

void BLEManager::bluetoothDisconnected() {
  assertMainThread();
  isBleEnabled = false;
  isBleScanEnabled = false;
  stopTimer("bluetoothDisconnected()");
  // With no bridge only the loss of the path is reported; with one, the bridge also counts as
  // disconnected.
  if (!isBridgeConnected) {
    if (connectivityDelegate) connectivityDelegate->pathLost(true);
    return;
  }
  isBridgeConnected = false;
  if (connectivityDelegate) connectivityDelegate->pathDisconnected(DeviceIdentifier::ble);
  DIZBluetoothLE::sharedInstance().clearConnectedPeripherals();
}

platform::SecretText BLEManager::generatePhaprase() const { return PassphraseUtil::makeNetworkPassphrase(); }

MeshSendOutcome BLEManager::sendSwitchCommand(std::optional<int64_t> deviceId, int64_t switchNumber, int64_t value,
                                              const std::string& deviceUid, int commandKind) {
  assertMainThread();
  // Both become single frame bytes, so switch 256 or value -1 gives outOfRange before any frame is
  // built.
  if (switchNumber < 0 || switchNumber > 0xFF || value < 0 || value > 0xFF) {
    bleConsole("Switch command dropped: switch or value is not one byte");
    return MeshSendOutcome::outOfRange;
  }
  genericQueryBytesArray = SwitchFrames::command(static_cast<uint8_t>(switchNumber), static_cast<uint8_t>(value));
  // A copy, so the frame logged below is exactly the one handed to the mesh layer.
  const platform::Bytes block = genericQueryBytesArray;
  const auto outcome = sendMeshFrame(deviceId, block);
  if (outcome != MeshSendOutcome::sent) return outcome;
  // *deviceId is present here because sendMeshFrame returns sent only for a valid id.
  const std::string line = "Send to switch with data:" + frameText(block) + " for deviceID:" + std::to_string(*deviceId);
  bleConsole(line);
  NWLog::log(line, LogCategory::control);
  if (commandKind != kUpdateCommand)
    SeverSync::shared().recordOperation(value, deviceUid, commandKind, value != 1 ? 1 : 0);
  return outcome;
}
