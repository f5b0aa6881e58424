#pragma once
// The demo home's gateway as one peer with two sides, as a real gateway is:
//   the cloud's side   SimulatedHubGateway: its record in the live status,
//                      provisioning, reboot and delete;
//   the mesh side      SimMeshGateway on the home's air: every switch command
//                      the cloud relays goes on the mesh to its board, and
//                      the board's answer comes back as that board's
//                      live-status record (the gateway's own record stays the
//                      cloud side's).
// The cloud answers a switch command it relays with the board's state frame
// as the gateway last heard it, with the board's DID (a command answer); a
// board the gateway has not heard yet leaves the cloud's plain answer, which
// names no board. While the gateway is quiet the cloud cannot reach the board
// and answers its offline error (404103 "Device is offline"), as for a Wi-Fi
// fan that is offline.
// `peer gateway quiet|back` turns both sides at once.
//
// Lives on the main run loop. The cloud's relay hook runs on the cloud's
// server thread, with the cloud's data locked, and posts each envelope to the
// main run loop; it holds the mesh side weakly, so the hook may outlive this
// object, and reads the gateway's quiet switch, which any thread may turn.
#include <atomic>
#include <memory>

#include "platform/Bytes.hpp"
#include "sim/cloud/SimulatedCloud.hpp"
#include "sim/cloud/SimulatedHubGateway.hpp"
#include "sim/radio/SimMeshAir.hpp"
#include "sim/radio/SimMeshGateway.hpp"

namespace sim {

class DemoGateway {
 public:
  // `hub` is the cloud's side of the place's gateway (quiet or not); the
  // mesh side starts as quiet as it.
  DemoGateway(SimulatedCloud& cloud, std::unique_ptr<SimulatedHubGateway> hub, bool quiet,
              std::shared_ptr<SimMeshAir> air, const platform::Bytes& reverseNetworkKey,
              const platform::Bytes& networkIv);
  ~DemoGateway();
  DemoGateway(const DemoGateway&) = delete;
  DemoGateway& operator=(const DemoGateway&) = delete;

  void setQuiet(bool quiet);
  SimMeshGateway& mesh() { return *mesh_; }

 private:
  SimulatedCloud& cloud_;
  std::unique_ptr<SimulatedHubGateway> hub_;
  std::shared_ptr<SimMeshGateway> mesh_;
  std::shared_ptr<std::atomic<bool>> quiet_;
};

}  // namespace sim
