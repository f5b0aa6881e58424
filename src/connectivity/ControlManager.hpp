#pragma once
// The one door through which the screens send commands to switch boards. Each
// call reads the connection state at that moment and picks a road:
//   1. the cloud, when the Internet monitor reports the gateway connected
//      (only while the gateway is usable: diagnostics present with GWOOS not 0;
//      else user commands raise the alert "You GW is Off" and nothing is sent;
//      MP 0 reports status 19 first and still sends). A list raises them as
//      one user command does when it holds one (a master tells the person
//      what a tap would), or when `showStatus` asks for them;
//   2. the Bluetooth mesh, when a bridge is connected (one switch frame per
//      command, in order);
//   3. nowhere: a status code to the connectivity manager's message delegate
//      (1 or 18 with a gateway configured, 3 or 20 with only Bluetooth
//      devices, 21 otherwise).
// A command without a device id or with a value outside 0 to 255 is dropped
// where it enters and written to the log; it never goes to device 0 or is cut
// to a byte.
//
// Keeps no state between calls and never waits for an answer; new states come
// back as "UpdateSwitchesUI". Main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/model/ControlObject.hpp"

class BLEManager;
class ConnectivityManager;

class ControlManager {
 public:
  static ControlManager& shared();
  ControlManager();

  BLEManager& bluetoothManager;
  ConnectivityManager& connectivityManger;

  void sendCommand(const ControlObject& object);
  // `showStatus` lets the gateway alert and status 19 show for the list (a
  // list with a user command shows them anyway), and decides on the cloud
  // road whether master on/off runs its follow-up passes.
  void sendCommands(const std::vector<ControlObject>& list, bool showStatus);

  // A question the phone asks a board by itself (its state, when two reports
  // of it cannot be ordered): over the mesh when a bridge is connected, so
  // that the board's own answer comes back, else through a usable gateway;
  // with neither it is not asked. Tells the person nothing.
  void askQuietly(const ControlObject& query);
  // The state query of a board: no switch, value 0.
  static ControlObject stateQuery(std::optional<int64_t> deviceId, std::optional<std::string> deviceUid);

  void reportGatewayUnavailable();
  void reportBridgeUnavailable();

  // The command-kind number of the Bluetooth road: 0 for none, else 1 to 6.
  static int commandKind(const ControlObject& object);

 private:
  enum class CloudGate { closed, send };
  // The cloud road's checks; `userFacing` lets the alert and status 19 show.
  CloudGate checkGateway(bool userFacing);
  void sendOverBluetooth(const ControlObject& object);
  void reportNoRoad();
};

// Shows "Connection Unsuccessful" with `message` in a window of its own, above
// every screen, until "OK" is tapped. While one with the same message is up,
// nothing more: the boards of one master, each refused, ask for one "OK".
void showConnectionUnsuccessfulAlert(const std::string& message);
