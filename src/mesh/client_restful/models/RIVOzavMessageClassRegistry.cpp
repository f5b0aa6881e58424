/*
 * Gathers the descriptor of every message class into one list and finds or builds messages by
 * class name. allClasses joins the family lists once, on its first call, into a static vector.
 * classNamed indexes that vector by className in a map built on its own first call, so the first
 * lookup also triggers allClasses. requestClassNamed narrows lookups to request classes, and make
 * turns a class name plus JSON values into a message object.
 */
#include "mesh/client_restful/models/RIVOzavMessageClassRegistry.hpp"

#include <unordered_map>
#include <vector>

#include "mesh/client_restful/models/RIVOzavActionObjects.hpp"
#include "mesh/client_restful/models/RIVOzavActuatorObjects.hpp"
#include "mesh/client_restful/models/RIVOzavAssetDataObjects.hpp"
#include "mesh/client_restful/models/RIVOzavBatteryAttentionObjects.hpp"
#include "mesh/client_restful/models/RIVOzavBeaconObjects.hpp"
#include "mesh/client_restful/models/RIVOzavBeaconProxyObjects.hpp"
#include "mesh/client_restful/models/RIVOzavBeaconReplyObjects.hpp"
#include "mesh/client_restful/models/RIVOzavCloudConfigObjects.hpp"
#include "mesh/client_restful/models/RIVOzavCloudTenancyObjects.hpp"
#include "mesh/client_restful/models/RIVOzavConfigModelObjects.hpp"
#include "mesh/client_restful/models/RIVOzavErrorResponse.hpp"
#include "mesh/client_restful/models/RIVOzavGatewayAuthObjects.hpp"
#include "mesh/client_restful/models/RIVOzavGroupBearerObjects.hpp"
#include "mesh/client_restful/models/RIVOzavOpcodeObjects.hpp"
#include "mesh/client_restful/models/RIVOzavOpcodeReplyObjects.hpp"
#include "mesh/client_restful/models/RIVOzavPowerLightObjects.hpp"
#include "mesh/client_restful/models/RIVOzavSensorObjects.hpp"
#include "mesh/client_restful/models/RIVOzavSensorReplyObjects.hpp"
#include "mesh/client_restful/models/RIVOzavTimeWatchdogObjects.hpp"
#include "mesh/client_restful/models/RIVOzavTrackerObjects.hpp"
#include "mesh/client_restful/models/RIVOzavTuningPingObjects.hpp"

namespace {

// The classes of the handshake, error and opcode objects.
std::span<const RIVOzavClassDescriptor* const> coreClasses() {
  // Fourteen descriptors from the error, handshake and opcode headers, listed here rather than
  // through a family function.
  static const RIVOzavClassDescriptor* const classes[] = {
      &RIVOzavErrorResponse::descriptor(),
      &RIVOzavErrorInfo::descriptor(),
      &RIVOzavAuthSeedResponse::descriptor(),
      &RIVOzavAuthenticateGatewayRequest::descriptor(),
      &RIVOzavAuthenticateGatewayResponse::descriptor(),
      &RIVOzavExchangeSecretRequest::descriptor(),
      &RIVOzavExchangeSecretResponse::descriptor(),
      &RIVOzavAssociationStatusLink::descriptor(),
      &RIVOzavExtensionRequestRequest::descriptor(),
      &RIVOzavRegisterResponseOpcodesRequest::descriptor(),
      &RIVOzavIssueExtendedOpcodeMessageRequest::descriptor(),
      &RIVOzavOpcodeMessage::descriptor(),
      &RIVOzavObjectTransferRequest::descriptor(),
      &RIVOzavObjectTransfer::descriptor(),
  };
  return classes;
}

}  // namespace

std::span<const RIVOzavClassDescriptor* const> RIVOzavMessageClassRegistry::allClasses() {
  // Every message class that exists by name: one line per message family.
  using Family = std::span<const RIVOzavClassDescriptor* const> (*)();
  // This order fixes the order of allClasses, and so which descriptor classNamed keeps when two
  // classes share a name: the earlier family wins.
  static const Family families[] = {
      &coreClasses,
      &rivozavPowerLightClasses,
      &rivozavBatteryAttentionClasses,
      &rivozavActionClasses,
      &rivozavAssetDataClasses,
      &rivozavConfigModelClasses,
      &rivozavGroupBearerClasses,
      &rivozavTimeWatchdogClasses,
      &rivozavTuningPingClasses,
      &rivozavOpcodeReplyClasses,
      &rivozavCloudConfigClasses,
      &rivozavCloudTenancyClasses,
      &rivozavSensorRequestClasses,
      &rivozavSensorReplyClasses,
      &rivozavActuatorClasses,
      &rivozavBeaconRequestClasses,
      &rivozavBeaconReplyClasses,
      &rivozavBeaconProxyClasses,
      &rivozavTrackerClasses,
  };
  // Built in an immediately called lambda, so the static vector is filled once on first call;
  // later calls return a span over the same storage.
  static const std::vector<const RIVOzavClassDescriptor*> classes = [] {
    std::vector<const RIVOzavClassDescriptor*> all;
    for (Family family : families) all.insert(all.end(), family().begin(), family().end());
    return all;
  }();
  return classes;
}

const RIVOzavClassDescriptor* RIVOzavMessageClassRegistry::classNamed(std::string_view className) {
  static const auto byName = [] {
    std::unordered_map<std::string_view, const RIVOzavClassDescriptor*> map;
    // emplace does not overwrite, so for a duplicate className the first descriptor in allClasses
    // order stays. The keys are string_views of each descriptor's className, not copies.
    for (const RIVOzavClassDescriptor* d : allClasses()) map.emplace(d->className, d);
    return map;
  }();
  auto it = byName.find(className);
  // Unknown names return nullptr rather than throwing.
  return it == byName.end() ? nullptr : it->second;
}

const RIVOzavClassDescriptor* RIVOzavMessageClassRegistry::requestClassNamed(std::string_view className) {
  // Only names ending in "Request" pass. "RIVOzavBearerGetStateRequest" is looked up, while
  // "RIVOzavBearerStateResponse" returns nullptr here even though classNamed knows it.
  if (!className.ends_with("Request")) return nullptr;
  return classNamed(className);
}

RIVOzavMessagePtr RIVOzavMessageClassRegistry::make(std::string_view className, const platform::Json& values) {
  const RIVOzavClassDescriptor* d = classNamed(className);
  // An unknown class name yields a null message; a known one is built from values by
  // RIVOzavBaseObject::initWithValues under that descriptor.
  return d ? RIVOzavBaseObject::initWithValues(*d, values) : nullptr;
}
