#pragma once
// The home's gateway as the maker's cloud sees it, without the mesh behind
// it: the cloud's side of the gateway card.
//   live status   its record (device id "32768", connection state 1, firmware
//                 and diagnostics), under "gateway" and under its uuid, so the
//                 live-status poll finds it healthy and a status request for
//                 its uuid gets the self-test answer
//   provisioning  a poll for its uuid answers the hub identity, with its own
//                 device-meta uid, from the `provisionAfterPolls`-th poll on
//                 (earlier polls: "not provisioned yet")
//   commands      reboot (operation 4) and delete (8) sent to its uuid are
//                 answered as done (the same operation code in the payload)
// Quiet (the peer directory's switch, under `peerName`), it answers nothing:
// the cloud reports it offline (connection state 0), polls go unanswered and
// a command to it gets the cloud's offline error (404103 "Device is offline").
//
// Its hooks chain to those installed before it and hold its state weakly, so
// it may go before the cloud. The hooks run on the cloud's server thread with
// the data locked; setQuiet may be called from any thread.
#include <atomic>
#include <memory>
#include <string>

#include "platform/Json.hpp"
#include "sim/cloud/SimulatedCloud.hpp"

namespace sim {

struct HubGatewayIdentity {
  std::string uuid;
  std::string deviceMetaUid;
  std::string peerName = "gateway";
  int provisionAfterPolls = 2;
  bool quiet = false;  // starts switched off, until the peer directory brings it back
};

class SimulatedHubGateway {
 public:
  static constexpr const char* kDeviceId = "32768";
  static constexpr const char* kFirmware = "2.1";

  SimulatedHubGateway(SimulatedCloud& cloud, HubGatewayIdentity identity);
  ~SimulatedHubGateway();
  SimulatedHubGateway(const SimulatedHubGateway&) = delete;
  SimulatedHubGateway& operator=(const SimulatedHubGateway&) = delete;

  // Fills a gateway record of a place tree as a configured gateway's: its MAC
  // address, device-meta uid and Wi-Fi status.
  static void describeConfigured(platform::Json& gatewayRecord);
  // The first gateway of the cloud's place `placeUuid`, configured (and
  // answering unless `quiet`); nothing when the place has no gateway.
  static std::unique_ptr<SimulatedHubGateway> forPlace(SimulatedCloud& cloud, const std::string& placeUuid,
                                                       bool quiet = false);

  void setQuiet(bool quiet);
  // Diagnostics ("US", "MP", "BAS", "GWOOS") from now on.
  void setDiagnostics(platform::Json diagnostics);
  int provisionPolls() const;

 private:
  struct State;
  void install();
  void publish(CloudData& data) const;
  SimulatedCloud& cloud_;
  std::shared_ptr<State> state_;
};

}  // namespace sim
