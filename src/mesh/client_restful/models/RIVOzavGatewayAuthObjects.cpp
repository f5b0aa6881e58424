/*
 * Defines the descriptors and factories of the gateway handshake objects declared in the header.
 * Each descriptor pairs a property name with its JSON key and is marked plain, except for the
 * association status link. Each factory moves its arguments into slots in the descriptor's field
 * order, so the Nth parameter fills fields[N] and the header's field index N.
 */
#include "mesh/client_restful/models/RIVOzavGatewayAuthObjects.hpp"

using platform::Json;

const RIVOzavClassDescriptor& RIVOzavAuthSeedResponse::descriptor() {
  // Only "auth_seed" is described, so authSeedResponse, held in a separate member of the class, is
  // never read from or written to JSON.
  static const RIVOzavFieldDescriptor fields[] = {RIVOZAV_VALUE("authSeed", "auth_seed")};
  // Built on first call as a function-local static, so every call returns the same descriptor
  // object; each descriptor() here works the same way.
  static const RIVOzavClassDescriptor d{"RIVOzavAuthSeedResponse", fields, &make, /*plain=*/true};
  return d;
}

std::shared_ptr<RIVOzavAuthSeedResponse> RIVOzavAuthSeedResponse::initWithAuthSeed(std::optional<Json> authSeed) {
  return create({value(std::move(authSeed))});
}

const RIVOzavClassDescriptor& RIVOzavAuthenticateGatewayRequest::descriptor() {
  // Five fields in the order deviceUUID, meshID, authSeed, authResponseSeed, authChallenge,
  // matching the header's indices 0 to 4 and the factory's parameter order.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("deviceUUID", "device_uuid"),         RIVOZAV_VALUE("meshID", "mesh_id"),
      RIVOZAV_VALUE("authSeed", "auth_seed"),             RIVOZAV_VALUE("authResponseSeed", "auth_response_seed"),
      RIVOZAV_VALUE("authChallenge", "auth_challenge"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavAuthenticateGatewayRequest", fields, &make, /*plain=*/true};
  return d;
}

std::shared_ptr<RIVOzavAuthenticateGatewayRequest> RIVOzavAuthenticateGatewayRequest::initWithDeviceUUID(
    std::optional<Json> deviceUUID, std::optional<Json> meshID, std::optional<Json> authSeed,
    std::optional<Json> authResponseSeed, std::optional<Json> authChallenge) {
  return create({value(std::move(deviceUUID)), value(std::move(meshID)), value(std::move(authSeed)),
                 value(std::move(authResponseSeed)), value(std::move(authChallenge))});
}

const RIVOzavClassDescriptor& RIVOzavAuthenticateGatewayResponse::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("authMaskSeed", "auth_mask_seed"),
      RIVOZAV_VALUE("response", "response"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavAuthenticateGatewayResponse", fields, &make, /*plain=*/true};
  return d;
}

std::shared_ptr<RIVOzavAuthenticateGatewayResponse> RIVOzavAuthenticateGatewayResponse::initWithAuthMaskSeed(
    std::optional<Json> authMaskSeed, std::optional<Json> response) {
  return create({value(std::move(authMaskSeed)), value(std::move(response))});
}

const RIVOzavClassDescriptor& RIVOzavExchangeSecretRequest::descriptor() {
  // Property names and JSON keys differ here: authSeedResponse is written as "initial_vector" and
  // ceIdHash as "ceid_hash". The initial vector must stay at fields[5] because the header reads
  // authSeedResponse at index 5.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("deviceUUID", "device_uuid"),
      RIVOZAV_VALUE("meshID", "mesh_id"),
      RIVOZAV_VALUE("authSeed", "auth_seed"),
      RIVOZAV_VALUE("authSeed2", "auth_seed2"),
      RIVOZAV_VALUE("ceIdHash", "ceid_hash"),
      RIVOZAV_VALUE("authSeedResponse", "initial_vector"),
      RIVOZAV_VALUE("signature", "signature"),
      RIVOZAV_VALUE("diversifier", "diversifier"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavExchangeSecretRequest", fields, &make, /*plain=*/true};
  return d;
}

std::shared_ptr<RIVOzavExchangeSecretRequest> RIVOzavExchangeSecretRequest::initWithDeviceUUID(
    std::optional<Json> deviceUUID, std::optional<Json> meshID, std::optional<Json> authSeed,
    std::optional<Json> authSeed2, std::optional<Json> ceIdHash, std::optional<Json> authSeedResponse,
    std::optional<Json> signature, std::optional<Json> diversifier) {
  // Eight arguments, one per slot, in the same order as fields[] in descriptor(); swapping two
  // here swaps their JSON keys on the wire.
  return create({value(std::move(deviceUUID)), value(std::move(meshID)), value(std::move(authSeed)),
                 value(std::move(authSeed2)), value(std::move(ceIdHash)), value(std::move(authSeedResponse)),
                 value(std::move(signature)), value(std::move(diversifier))});
}

const RIVOzavClassDescriptor& RIVOzavExchangeSecretResponse::descriptor() {
  // The gateway's "initial_vector" lands in authMaskSeed (slot 2), not in a property named after
  // the key.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("ceIdHash", "ceid_hash"),
      RIVOZAV_VALUE("diversifier", "diversifier"),
      RIVOZAV_VALUE("authMaskSeed", "initial_vector"),
      RIVOZAV_VALUE("signature", "signature"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavExchangeSecretResponse", fields, &make, /*plain=*/true};
  return d;
}

std::shared_ptr<RIVOzavExchangeSecretResponse> RIVOzavExchangeSecretResponse::initWithCeIdHash(
    std::optional<Json> ceIdHash, std::optional<Json> diversifier, std::optional<Json> authMaskSeed,
    std::optional<Json> signature) {
  return create({value(std::move(ceIdHash)), value(std::move(diversifier)), value(std::move(authMaskSeed)),
                 value(std::move(signature))});
}

const RIVOzavClassDescriptor& RIVOzavAssociationStatusLink::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {RIVOZAV_VALUE("statusUrl", "status_url")};
  // No plain flag, so this class falls under the descriptor's default rules rather than the plain
  // variant used by the handshake objects above.
  static const RIVOzavClassDescriptor d{"RIVOzavAssociationStatusLink", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavAssociationStatusLink> RIVOzavAssociationStatusLink::initWithstatusUrl(
    std::optional<Json> statusUrl) {
  return create({value(std::move(statusUrl))});
}
