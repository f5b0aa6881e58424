#include "mesh/client_restful/models/RIVOzavMessageClassRegistry.hpp"

#include <array>
#include <unordered_map>

#include "mesh/client_restful/models/RIVOzavErrorResponse.hpp"
#include "mesh/client_restful/models/RIVOzavGatewayAuthObjects.hpp"
#include "mesh/client_restful/models/RIVOzavOpcodeObjects.hpp"

std::span<const RIVOzavClassDescriptor* const> RIVOzavMessageClassRegistry::allClasses() {
  // Every message class that exists by name. A message family adds its
  // classes here.
  static const std::array classes = {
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
