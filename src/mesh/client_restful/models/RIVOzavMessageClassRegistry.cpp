#include "mesh/client_restful/models/RIVOzavMessageClassRegistry.hpp"

#include <array>
#include <unordered_map>
#include <vector>

#include "mesh/client_restful/models/RIVOzavActuatorObjects.hpp"
#include "mesh/client_restful/models/RIVOzavBeaconObjects.hpp"
#include "mesh/client_restful/models/RIVOzavBeaconProxyObjects.hpp"
#include "mesh/client_restful/models/RIVOzavBeaconReplyObjects.hpp"
#include "mesh/client_restful/models/RIVOzavErrorResponse.hpp"
#include "mesh/client_restful/models/RIVOzavGatewayAuthObjects.hpp"
#include "mesh/client_restful/models/RIVOzavOpcodeObjects.hpp"
#include "mesh/client_restful/models/RIVOzavSensorObjects.hpp"
#include "mesh/client_restful/models/RIVOzavSensorReplyObjects.hpp"
#include "mesh/client_restful/models/RIVOzavTrackerObjects.hpp"

std::span<const RIVOzavClassDescriptor* const> RIVOzavMessageClassRegistry::allClasses() {
  // Every message class that exists by name: the classes below, then each
  // family's list. A message family adds one line to `families`.
  static const std::array base = {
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
  using Family = std::span<const RIVOzavClassDescriptor* const> (*)();
  static const Family families[] = {
      &rivozavSensorRequestClasses,
      &rivozavSensorReplyClasses,
      &rivozavActuatorClasses,
      &rivozavBeaconRequestClasses,
      &rivozavBeaconReplyClasses,
      &rivozavBeaconProxyClasses,
      &rivozavTrackerClasses,
  };
  static const std::vector<const RIVOzavClassDescriptor*> classes = [] {
    std::vector<const RIVOzavClassDescriptor*> all(base.begin(), base.end());
    for (Family family : families)
      for (const RIVOzavClassDescriptor* d : family()) all.push_back(d);
    return all;
  }();
  return classes;
}

const RIVOzavClassDescriptor* RIVOzavMessageClassRegistry::classNamed(std::string_view className) {
  static const auto byName = [] {
    std::unordered_map<std::string_view, const RIVOzavClassDescriptor*> map;
    for (const RIVOzavClassDescriptor* d : allClasses()) map.emplace(d->className, d);
    return map;
  }();
  auto it = byName.find(className);
  return it == byName.end() ? nullptr : it->second;
}

const RIVOzavClassDescriptor* RIVOzavMessageClassRegistry::requestClassNamed(std::string_view className) {
  if (!className.ends_with("Request")) return nullptr;
  return classNamed(className);
}

RIVOzavMessagePtr RIVOzavMessageClassRegistry::make(std::string_view className, const platform::Json& values) {
  const RIVOzavClassDescriptor* d = classNamed(className);
  return d ? RIVOzavBaseObject::initWithValues(*d, values) : nullptr;
}
