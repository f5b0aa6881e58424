#pragma once
// The demo home: one homeowner's home, simulated end to end for the launcher
// (`razad demo`, `razad script`) and for tests.
//
//   the cloud   the simulated cloud on loopback (HTTPS, its certificate
//               pinned) with one homeowner account and one place "Demo Home"
//               of two floors with rooms, switch boards, battens, fans and a
//               gateway
//   the radio   the simulated radio with two bridges on one mesh, and one mesh
//               node for each switch board, batten, fan and the gateway of
//               the place, keyed with the place's mesh pass phrase
//   the gateway offline at first; once back (`peer gateway back`) it relays
//               the cloud's switch commands into the mesh (DemoGateway)
//   peers       the gateway, the Wi-Fi fans and the bridges (BRIDGE-1,
//               BRIDGE-2: quiet, out of the phone's range) go quiet and
//               come back by name (the cloud's peer directory)
//
// start() points the phone's settings at the cloud and its Bluetooth central
// at the radio; storeSession() leaves the phone as the homeowner's sign-in
// would. Lives on the main run loop (the cloud serves on its own thread).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Json.hpp"
#include "sim/cloud/SimulatedCloud.hpp"
#include "sim/cloud/SimulatedWifiFans.hpp"
#include "sim/home/DemoNewcomers.hpp"
#include "sim/home/DemoPlace.hpp"
#include "sim/radio/SimBridge.hpp"
#include "sim/radio/SimMeshAir.hpp"
#include "sim/radio/SimMeshNode.hpp"
#include "sim/radio/SimRadio.hpp"
#include "sim/wifi/SimulatedAccessPoint.hpp"

namespace sim {

class DemoGateway;

class DemoHome {
 public:
  // The homeowner's credentials, shown on the first screen of `razad demo`.
  static constexpr const char* kUserName = "9000000001";
  static constexpr const char* kPassword = "demo-home-1";
  static constexpr const char* kPlaceName = "Demo Home";

  DemoHome();
  ~DemoHome();
  DemoHome(const DemoHome&) = delete;
  DemoHome& operator=(const DemoHome&) = delete;

  // Starts the cloud and the radio and points the phone at them; throws
  // std::runtime_error when the cloud cannot listen.
  void start();
  // Stops the cloud and takes the radio away from the phone.
  void stop();

  SimulatedCloud& cloud() { return *cloud_; }
  SimRadio& radio() { return *radio_; }
  // The Wi-Fi fans behind the cloud (after start()).
  SimulatedWifiFans& wifiFans() { return *wifiFans_; }
  SimMeshAir& air() { return *air_; }
  const std::vector<std::shared_ptr<SimBridge>>& bridges() const { return bridges_; }
  // The mesh node of a device id, or null: every mesh device of the place
  // and every switch board the installer leaves in the second homeowner's.
  SimMeshNode* node(uint16_t deviceId) const;
  static const std::vector<DemoDevice>& devices();

  // The second homeowner and the devices without a network (after start()).
  DemoNewcomers& newcomers() { return *newcomers_; }
  const std::string& userUuid() const { return userUuid_; }
  const std::string& placeUuid() const { return placeUuid_; }
  // The place tree as the cloud keeps it.
  platform::Json place() const;
  // The mesh pass phrase of the place, which keys its nodes.
  static std::string meshPassPhrase();

  // Stores on the phone what the homeowner's sign-in leaves: the keychain's
  // credentials and place, the user id and pass-phrase values in the user
  // defaults, `viewType` ("zone": the home screen), the device flags, the
  // mesh network key, and the place in the mesh store and (queued on the
  // cache's queue) in the local cache.
  void storeSession(const std::string& viewType = "zone") const;

  // What the first screen of the demo says about the home.
  static std::string welcome();

 private:
  std::unique_ptr<SimulatedCloud> cloud_;
  std::shared_ptr<SimulatedWifiFans> wifiFans_;
  std::shared_ptr<SimRadio> radio_;
  std::shared_ptr<SimMeshAir> air_;
  std::vector<std::shared_ptr<SimBridge>> bridges_;
  std::map<uint16_t, std::unique_ptr<SimMeshNode>> nodes_;
  std::unique_ptr<DemoGateway> gateway_;  // both sides of the home's gateway, on the cloud and on the air
  std::string userUuid_;
  std::string placeUuid_;
  std::unique_ptr<SimulatedAccessPoint> accessPoint_;  // destroyed before the cloud it reports to
  std::unique_ptr<DemoNewcomers> newcomers_;
};

}  // namespace sim
