#pragma once
// The Bluetooth side of command routing: the bridge scan and its 30-second
// monitor, the central's four reports (kept as the flags the rest of the
// application reads and passed on to the connectivity manager), and the
// ten-byte switch frame sent through the mesh layer's device manager.
//
// Invariants:
//  - `timer` runs only while a scan is being watched; stopTimer() drops it
//    and zeroes `counter`;
//  - `isBleScanEnabled` is set from scheduledTimer() until stopConnection()
//    or a disconnect report (a time-out leaves it set);
//  - a frame is sent only with a non-empty pass phrase handed to the mesh
//    layer just before it, and only to a mesh device id 1..65535.
//
// Transitions of the bridge scan:
//   idle      -> scanning     scheduledTimer()
//   scanning  -> connected    bridgeConected()
//   scanning  -> timed out    monitorBridgeConnection(), the tick at 31 s
//   any       -> idle         stopConnection(), bridgeDisconnected(), bluetoothDisconnected()
//
// Thread: the main thread (central reports, the run-loop timer and the
// screens' calls all arrive there); no locks.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "connectivity/ConnectionStatuProtocol.hpp"
#include "connectivity/SwitchFrames.hpp"
#include "platform/Bytes.hpp"
#include "platform/RunLoop.hpp"
#include "platform/SecureClear.hpp"

// Why a frame was or was not sent; every refusal is also logged.
enum class MeshSendOutcome {
  sent,
  noDevice,     // no mesh device id, or one outside 1..65535
  outOfRange,   // a switch number or value that is not one byte
  notSignedIn,  // no pass phrase: the sign-in values are not stored
  notSent,      // the mesh layer refused it (no bridge, a bad length)
};

class BLEManager {
 public:
  static constexpr double kMonitorInterval = 1.0;  // seconds between monitor ticks
  static constexpr int kScanTicks = 30;            // ticks counted before the time-out is reported
  static constexpr uint8_t kEveryLoad = 0xFF;      // switch number of master on/off
  static constexpr int kUpdateCommand = 1;         // command kind that records no operation

  static BLEManager& shared();
  static BLEManager& getObj() { return shared(); }
  BLEManager();
  ~BLEManager();
  BLEManager(const BLEManager&) = delete;
  BLEManager& operator=(const BLEManager&) = delete;

  void scheduledTimer();
  void monitorBridgeConnection();
  void stopTimer(const std::string& label);
  void stopConnection();

  // The central's reports.
  void bridgeConected();
  void bridgeDisconnected();
  void bluetoothConnected();
  void bluetoothDisconnected();

  // The pass phrase for the mesh layer (empty while not signed in).
  platform::SecretText generatePhaprase() const;

  // One switch frame 7E 10 switch value FF×6 to `deviceId`. Unless the
  // command kind is 1 (update) the operation is recorded for the history.
  MeshSendOutcome sendSwitchCommand(std::optional<int64_t> deviceId, int64_t switchNumber, int64_t value,
                                    const std::string& deviceUid, int commandKind);

  // The switch frame last sent (SwitchFrames::command); bytes 2 and 3 keep
  // their values until the next command.
  platform::Bytes genericQueryBytesArray = SwitchFrames::command(0, 0);
  bool isBridgeConnected = false;
  std::optional<bool> isBleEnabled;
  std::shared_ptr<platform::Timer> timer;
  int counter = 0;
  bool isBleScanEnabled = false;
  // Not owned: the connectivity manager installs itself and clears this
  // before it goes away.
  ConnectionStatuProtocol* connectivityDelegate = nullptr;
};

// Hands a mesh frame to the device manager behind the pass phrase of the
// signed-in user: refuses a bad device id and an empty pass phrase, sets the
// pass phrase, then sends. Shared by the switch and batten senders.
MeshSendOutcome sendMeshFrame(std::optional<int64_t> deviceId, const platform::Bytes& frame);
