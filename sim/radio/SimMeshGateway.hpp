#pragma once
// The mesh gateway as a member of the simulated mesh, as the maker's cloud
// reaches it: it takes the command envelopes the cloud relays to it, puts the
// switch frame of each on the mesh as a data block to its board (mesh device
// id "DID"), and reports what it knows as live-status records through
// `report`:
//   "gateway"      its own record: device id "32768", connection state 1 and
//                  its diagnostics, sent every `heartbeatSeconds`;
//   "board-<id>"   the last state frame that board sent back, as the payload
//                  of a mesh device behind the gateway (DT 1, DID, PL, TS).
// A quiet gateway relays nothing, sends no heartbeat and has its record
// withdrawn (the cloud has not heard from it), so the phone's 30-second
// staleness check is what notices.
//
// The cloud side is not linked here: a test or the demo home connects the
// cloud's relay hook to relay() and `report` to the cloud's live status.
//
// Lives on the main run loop (its node and timers); relay() is called there.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bytes.hpp"
#include "platform/Json.hpp"
#include "platform/RunLoop.hpp"
#include "sim/radio/SimMeshNode.hpp"

namespace sim {

class SimMeshGateway {
 public:
  static constexpr uint16_t kDeviceId = 32768;
  // A record, or nothing to withdraw the record under that key.
  using Report = std::function<void(const std::string& key, const std::optional<platform::Json>& record)>;

  SimMeshGateway(std::shared_ptr<SimMeshAir> air, const platform::Bytes& reverseNetworkKey,
                 const platform::Bytes& networkIv, Report report, double heartbeatSeconds = 10.0);
  ~SimMeshGateway();
  SimMeshGateway(const SimMeshGateway&) = delete;
  SimMeshGateway& operator=(const SimMeshGateway&) = delete;

  // One envelope from the cloud (switch boards only; anything else is ignored).
  void relay(const platform::Json& envelope);
  // Its diagnostics ("US", "MP", "BAS", "GWOOS"), reported from the next heartbeat on.
  void setDiagnostics(platform::Json diagnostics);
  void setQuiet(bool quiet);
  // Reports the gateway's own record now.
  void heartbeat();

  SimMeshNode& node() { return node_; }
  // The frames put on the mesh, with their board ids, in order.
  const std::vector<std::pair<uint16_t, platform::Bytes>>& framesSent() const { return sent_; }

 private:
  void collectReplies();
  SimMeshNode node_;
  Report report_;
  platform::Json diagnostics_ = {{"US", 1}, {"MP", 1}, {"BAS", 1}, {"GWOOS", 1}, {"BLEFWV", "1.0"}};
  bool quiet_ = false;
  size_t seen_ = 0;  // replies of node_.received() already reported
  std::vector<std::pair<uint16_t, platform::Bytes>> sent_;
  std::shared_ptr<platform::Timer> heartbeat_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sim
