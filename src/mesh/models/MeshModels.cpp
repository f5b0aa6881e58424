/*
 * Registers each model interface's singleton with the core's ModelRegistry under its class name,
 * together with the reply opcodes it reads. It also makes the extension model the registry's
 * default and installs an attention handler that forwards to the attention model. Every
 * registration goes through add, which skips a name that is already present, so calling
 * registerMeshModels again leaves the earlier entries as they were. The registry gets a factory
 * rather than an instance, and that factory fetches the model's singleton when the registry calls
 * it, not at registration.
 */
#include "mesh/models/MeshModels.hpp"

#include <cstdint>
#include <vector>

#include "mesh/core/ModelRegistry.hpp"
#include "mesh/models/ActionModelApi.hpp"
#include "mesh/models/ActuatorModelApi.hpp"
#include "mesh/models/AssetModelApi.hpp"
#include "mesh/models/AttentionModelApi.hpp"
#include "mesh/models/BatteryModelApi.hpp"
#include "mesh/models/BeaconModelApi.hpp"
#include "mesh/models/BeaconProxyModelApi.hpp"
#include "mesh/models/BearerModelApi.hpp"
#include "mesh/models/ConfigModelApi.hpp"
#include "mesh/models/DataModelApi.hpp"
#include "mesh/models/ExtensionModelApi.hpp"
#include "mesh/models/FirmwareModelApi.hpp"
#include "mesh/models/GroupModelApi.hpp"
#include "mesh/models/LargeObjectTransferModelApi.hpp"
#include "mesh/models/LightModelApi.hpp"
#include "mesh/models/PingModelApi.hpp"
#include "mesh/models/PowerModelApi.hpp"
#include "mesh/models/SensorModelApi.hpp"
#include "mesh/models/TimeModelApi.hpp"
#include "mesh/models/TrackerModelApi.hpp"
#include "mesh/models/TuningModelApi.hpp"
#include "mesh/models/ZIVDiagnosticModelAPI.hpp"
#include "mesh/models/ZIVWatchdogModelAPI.hpp"

namespace {

template <typename Model>
void add(const char* name, std::vector<uint16_t> replyOpcodes) {
  auto& registry = ModelRegistry::sharedInstance();
  // The check by name stops a repeated registration from adding a duplicate or replacing an entry;
  // the opcode list passed that time is then simply dropped.
  if (registry.hasModel(name)) return;
  // The lambda captures nothing and returns the singleton as a ZUZozevApi reference, so every
  // model hands the registry a factory of the same shape.
  registry.addModel(name, std::move(replyOpcodes), []() -> ZUZozevApi& { return Model::sharedInstance(); });
}

}  // namespace

void registerMeshModels() {
  // Each call adds its entry in turn, so the order of these lines is the order in which the
  // registry receives the models.
  add<ActionModelApi>("ActionModelApi", {0x50, 0x51, 0x52, 0x53, 0x55, 0x56});
  add<ActuatorModelApi>("ActuatorModelApi", {0x31, 0x34, 0x35});
  add<AssetModelApi>("AssetModelApi", {0x42, 0x43});
  add<AttentionModelApi>("AttentionModelApi", {0x8401});
  add<BatteryModelApi>("BatteryModelApi", {0x8301});
  add<BeaconModelApi>("BeaconModelApi", {0x63, 0x65, 0x66, 0x67});
  add<BeaconProxyModelApi>("BeaconProxyModelApi", {0x6B, 0x6D, 0x6F});
  add<BearerModelApi>("BearerModelApi", {0x8102});
  add<ConfigModelApi>("ConfigModelApi", {0x04, 0x07, 0x08, 0x0A, 0x0C, 0x14});
  add<DataModelApi>("DataModelApi", {0x70, 0x71, 0x72, 0x73});
  add<ExtensionModelApi>("ExtensionModelApi", {0xEF10, 0xEF11});
  // This runs right after the extension model's add, so the name it sets as the default is already
  // registered; on a repeated run it sets the same name again.
  ModelRegistry::sharedInstance().setDefaultModel("ExtensionModelApi");
  add<FirmwareModelApi>("FirmwareModelApi", {0x79, 0x7B});
  add<GroupModelApi>("GroupModelApi", {0x0E, 0x10, 0x11});
  add<LargeObjectTransferModelApi>("LargeObjectTransferModelApi", {0x1A, 0xEF30});
  // The light state replies and the white level replies, each in its TID and non-TID form.
  add<LightModelApi>("LightModelApi", {0x8A08, 0x8A09, 0x8A0D, 0x8A0E});
  add<PingModelApi>("PingModelApi", {0x8201});
  add<PowerModelApi>("PowerModelApi", {0x8905});
  add<SensorModelApi>("SensorModelApi", {0x21, 0x24, 0x28, 0x29});
  add<TimeModelApi>("TimeModelApi", {0x77});
  add<TrackerModelApi>("TrackerModelApi", {0x45, 0x46});
  add<TuningModelApi>("TuningModelApi", {0xEF03, 0xEF04});
  add<ZIVDiagnosticModelAPI>("ZIVDiagnosticModelAPI", {0xEF41, 0xEF42});
  // These are one-byte opcodes: their top bit is clear, so replyOpcode reads only the first byte
  // for them.
  add<ZIVWatchdogModelAPI>("ZIVWatchdogModelAPI", {0x00, 0x01, 0x02});
  // Reorders the registry's (attract, duration, device) arguments into the attention model's
  // (device, attract, duration) and converts the duration to uint32_t.
  ModelRegistry::sharedInstance().setAttentionHandler([](bool attract, int duration, uint16_t deviceId) {
    AttentionModelApi::sharedInstance().setState(deviceId, attract, static_cast<uint32_t>(duration));
  });
}
