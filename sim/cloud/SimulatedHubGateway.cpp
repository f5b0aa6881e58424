/*
 * Acts as one place's gateway inside the simulated cloud by writing its live-status record and by
 * hooking the cloud data's provision and command relays. The hooks keep the relays installed
 * before them and hold the State only weakly, so they pass calls on once the gateway is gone. The
 * quiet switch (the peer callback or setQuiet) rewrites the status record and makes both hooks
 * refuse. Poll counts and diagnostics change only under the cloud's data lock.
 */
#include "sim/cloud/SimulatedHubGateway.hpp"

#include <optional>
#include <vector>

#include "sim/cloud/CloudRouter.hpp"

namespace sim {

using platform::Json;

// Shared so the hooks can hold it weakly and notice the gateway's destruction.
struct SimulatedHubGateway::State {
  HubGatewayIdentity identity;
  std::atomic<bool> quiet{false};
  int polls = 0;  // under the cloud's data lock
  Json diagnostics = {{"US", 1}, {"MP", 1}, {"BAS", 1}, {"GWOOS", 1}, {"BLEFWV", "1.0"}};
};

namespace {

// The payload travels as JSON text inside the reply, hence dump().
Json commandDone(int64_t operationCode) {
  Json payload = {{"DT", 1}, {"OC", operationCode}};
  return Json{{"code", "200"}, {"message", "Success"}, {"payload", payload.dump()}};
}

// The members of `key` of `parent` when it holds a list, else nothing.
std::vector<Json*> listOf(Json& parent, const char* key) {
  std::vector<Json*> out;
  if (!parent.is_object() || !parent.contains(key) || !parent[key].is_array()) return out;
  for (auto& member : parent[key]) out.push_back(&member);
  return out;
}

// Walks floors, rooms, switchboards, then gateways, and returns the first gateway found; missing
// or non-list keys are skipped.
Json* firstGateway(Json& place) {
  for (Json* floor : listOf(place, "floors"))
    for (Json* room : listOf(*floor, "rooms"))
      for (Json* board : listOf(*room, "switchboards"))
        for (Json* gateway : listOf(*board, "smartGateways")) return gateway;
  return nullptr;
}

}  // namespace

// The peer callback tests the weak pointer before it touches this.
SimulatedHubGateway::SimulatedHubGateway(SimulatedCloud& cloud, HubGatewayIdentity identity)
    : cloud_(cloud), state_(std::make_shared<State>()) {
  state_->identity = std::move(identity);
  state_->quiet = state_->identity.quiet;
  install();
  std::weak_ptr<State> weak = state_;
  cloud_.peers().add(state_->identity.peerName, [this, weak](bool quiet) {
    if (!weak.expired()) setQuiet(quiet);
  });
}

// Once state_ goes, the hooks find their weak pointer expired and only forward to earlier hooks.
SimulatedHubGateway::~SimulatedHubGateway() {
  cloud_.peers().remove(state_->identity.peerName);
  cloud_.withData([&](CloudData& data) {
    data.liveStatus.erase("gateway");
    data.liveStatus.erase(state_->identity.uuid);
  });
}

void SimulatedHubGateway::describeConfigured(Json& gatewayRecord) {
  // A record without a uuid gets "meta-".
  const std::string uuid = gatewayRecord.value("uuid", "");
  gatewayRecord["macAddress"] = "02:00:00:00:90:00";
  gatewayRecord["deviceMetaUid"] = "meta-" + uuid;
  gatewayRecord["gatewayStatus"] = 1;
  gatewayRecord["isWifiConfigured"] = 1;
}

std::unique_ptr<SimulatedHubGateway> SimulatedHubGateway::forPlace(SimulatedCloud& cloud,
                                                                   const std::string& placeUuid, bool quiet) {
  // The gateway is constructed only after this lock is released, because its constructor takes the
  // same non-recursive mutex through withData.
  auto identity = cloud.withData([&](CloudData& data) -> std::optional<HubGatewayIdentity> {
    auto place = data.places.find(placeUuid);
    Json* gateway = place == data.places.end() ? nullptr : firstGateway(place->second);
    if (!gateway) return std::nullopt;
    describeConfigured(*gateway);
    HubGatewayIdentity identity{gateway->value("uuid", ""), gateway->value("deviceMetaUid", "")};
    identity.quiet = quiet;
    return identity;
  });
  return identity ? std::make_unique<SimulatedHubGateway>(cloud, *identity) : nullptr;
}

// The same record goes under "gateway" and under the uuid.
void SimulatedHubGateway::publish(CloudData& data) const {
  // Quiet, it is still the cloud's device: the cloud reports it offline.
  Json record = {{"deviceId", kDeviceId},
                 {"connState", state_->quiet ? 0 : 1},
                 {"firmwareVersion", kFirmware},
                 {"diagPayload", state_->diagnostics.dump()}};  // JSON text, as the cloud sends it
  data.liveStatus["gateway"] = record;
  data.liveStatus[state_->identity.uuid] = record;
}

void SimulatedHubGateway::install() {
  std::weak_ptr<State> weak = state_;
  cloud_.withData([&](CloudData& data) {
    publish(data);
    // Hooks installed earlier are kept and called for other uuids, so several gateways chain.
    // Quiet short-circuits the ||, so quiet polls are not counted. With provisionAfterPolls 2,
    // poll 1 makes polls 1 (refused) and poll 2 makes 2 (answered).
    auto previousProvision = data.provisionRelay;
    data.provisionRelay = [weak, previousProvision](const std::string& uuid,
                                                    const std::string& type) -> std::optional<Json> {
      auto state = weak.lock();
      if (!state || uuid != state->identity.uuid)
        return previousProvision ? previousProvision(uuid, type) : std::nullopt;
      if (state->quiet || ++state->polls < state->identity.provisionAfterPolls)
        return refusal("404", "Device is not provisioned yet");
      return success({{"hubDeviceUid", "hub-" + uuid},
                      {"deviceMetaUid", state->identity.deviceMetaUid},
                      {"hubName", "razad-hub"},
                      {"hubDeviceUid2", "hub2-" + uuid}});
    };
    auto previousCommand = data.commandRelay;
    data.commandRelay = [weak, previousCommand](const Json& envelope) -> std::optional<Json> {
      auto state = weak.lock();
      if (!state || envelope.value("deviceUid", "") != state->identity.uuid)
        return previousCommand ? previousCommand(envelope) : std::nullopt;
      // Quiet, it is out of the cloud's reach: a command to it cannot be carried.
      if (state->quiet) return deviceOfflineAnswer();
      // The command payload is JSON text. Unparsable text or a non-object gives nothing, and a
      // non-integer "OC" counts as 0. Only 4 and 8 get an answer.
      auto payload = platform::parseJson(envelope.value("payload", ""));
      if (!payload || !payload->is_object()) return std::nullopt;
      const Json& code = (*payload)["OC"];
      const int64_t operation = code.is_number_integer() ? code.get<int64_t>() : 0;
      if (operation == 4 || operation == 8) return commandDone(operation);
      return std::nullopt;
    };
  });
}

void SimulatedHubGateway::setQuiet(bool quiet) {
  // An atomic store, so no lock is needed before publishing.
  state_->quiet = quiet;
  cloud_.withData([&](CloudData& data) { publish(data); });
}

void SimulatedHubGateway::setDiagnostics(Json diagnostics) {
  // Replaced under the data lock because publish, which reads it, also runs from other threads.
  cloud_.withData([&](CloudData& data) {
    state_->diagnostics = std::move(diagnostics);
    publish(data);
  });
}

int SimulatedHubGateway::provisionPolls() const {
  // Read under the data lock, where the provision hook increments polls.
  return cloud_.withData([&](CloudData&) { return state_->polls; });
}

}  // namespace sim
