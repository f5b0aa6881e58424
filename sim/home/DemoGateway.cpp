/*
 * Ties a simulated mesh gateway and an optional hub to the simulated cloud. Mesh status records
 * are written into the cloud's live status; cloud commands are relayed to the mesh on the main run
 * loop and answered from live status. One quiet flag, set through the peer registry or setQuiet,
 * silences the hub and the mesh together.
 */
#include "sim/home/DemoGateway.hpp"

#include "platform/RunLoop.hpp"

namespace sim {
namespace {

constexpr const char* kPeerName = "gateway";
constexpr const char* kOwnRecord = "gateway";  // the cloud side keeps it

}  // namespace

DemoGateway::DemoGateway(SimulatedCloud& cloud, std::unique_ptr<SimulatedHubGateway> hub, bool quiet,
                         std::shared_ptr<SimMeshAir> air, const platform::Bytes& reverseNetworkKey,
                         const platform::Bytes& networkIv)
    : cloud_(cloud), hub_(std::move(hub)), quiet_(std::make_shared<std::atomic<bool>>(quiet)) {
  SimulatedCloud* reportTo = &cloud_;
  mesh_ = std::make_shared<SimMeshGateway>(
      std::move(air), reverseNetworkKey, networkIv,
      [reportTo](const std::string& key, const std::optional<platform::Json>& record) {
        // The gateway's own record is not written into live status.
        if (key == kOwnRecord) return;
        reportTo->withData([&](CloudData& data) {
          if (record) {
            data.liveStatus[key] = *record;
          } else {
            data.liveStatus.erase(key);
          }
        });
      });
  mesh_->setQuiet(quiet);
  std::weak_ptr<SimMeshGateway> weak = mesh_;
  // The new relay wraps the one already installed, so earlier relays still answer whatever this
  // one leaves unanswered.
  cloud_.withData([weak, quietNow = quiet_](CloudData& data) {
    auto previous = data.commandRelay;
    data.commandRelay = [weak, previous, quietNow,
                         &data](const platform::Json& envelope) -> std::optional<platform::Json> {
      // The relay is always posted to the main loop, while the answer is computed immediately from
      // live status.
      platform::RunLoop::main().post([weak, envelope] {
        if (auto mesh = weak.lock()) mesh->relay(envelope);
      });
      // quietNow is a shared pointer copied into the closure, so the relay reads it even after
      // this object is gone.
      if (quietNow->load()) {
        // The cloud cannot reach a board through a gateway it has lost.
        if (SimMeshGateway::switchCommandOf(envelope)) return deviceOfflineAnswer();
      } else if (auto answer = SimMeshGateway::commandAnswer(envelope, data.liveStatus)) {
        return answer;
      }
      return previous ? previous(envelope) : std::nullopt;
    };
  });
  // The peer callback posts the mesh change to the main loop, while setQuiet calls the mesh
  // directly.
  cloud_.peers().add(kPeerName, [this, weak](bool quiet) {
    quiet_->store(quiet);
    if (hub_) hub_->setQuiet(quiet);
    platform::RunLoop::main().post([weak, quiet] {
      if (auto mesh = weak.lock()) mesh->setQuiet(quiet);
    });
  });
}

DemoGateway::~DemoGateway() { cloud_.peers().remove(kPeerName); }

void DemoGateway::setQuiet(bool quiet) {
  quiet_->store(quiet);
  if (hub_) hub_->setQuiet(quiet);
  mesh_->setQuiet(quiet);
}

}  // namespace sim
