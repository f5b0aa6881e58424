#pragma once
// The mesh cloud's configuration server, simulated behind a SimulatedGateway
// (which then stands for the command-and-control and the configuration
// server at once): tenants, their sites with meshes, each tenant's file
// store and the device blacklist, all kept in memory. It answers the paths
// under "/config" the way the client expects: creations 201 with the new id,
// reads 200, deletions 204, unknown tenants, sites and files 404, a file
// stored over an existing one with "overwrite" "false" 409.
//
// Thread: the gateway's server thread calls it; the inspectors may be called
// from any thread.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/Json.hpp"
#include "sim/gateway/SimulatedGateway.hpp"

namespace sim {

class SimulatedConfigServer {
 public:
  SimulatedConfigServer();
  ~SimulatedConfigServer();

  // Starts answering the configuration paths that reach `gateway`.
  void attach(SimulatedGateway& gateway);

  // {"tenant_id", "name", "state", "sites": [site info...]}, or null.
  platform::Json tenant(const std::string& tenantId) const;
  // The stored bytes of a tenant's file, or none.
  std::optional<std::string> file(const std::string& tenantId, const std::string& fileName) const;
  // The blacklist action last asked for a device ("add" or "cancel"), or "".
  std::string blacklistAction(const std::string& deviceId) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace sim
