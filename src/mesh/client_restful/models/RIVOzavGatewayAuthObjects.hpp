#pragma once
// The JSON objects of the gateway authentication handshake, all of the plain
// variant: values kept as received (JSON null: absent), written back as
// stored, no model or message names. Binary values travel as Base64 text.
#include <string>

#include "mesh/client_restful/models/RIVOzavBaseObject.hpp"

// Reply of the seed step: {"auth_seed"}. The client's own seed,
// `authSeedResponse`, never enters or leaves JSON.
class RIVOzavAuthSeedResponse : public RIVOzavMessage<RIVOzavAuthSeedResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavAuthSeedResponse> initWithAuthSeed(std::optional<platform::Json> authSeed);
  RIVOZAV_VALUE_FIELD(authSeed, AuthSeed, 0)
  const std::optional<std::string>& authSeedResponse() const { return authSeedResponse_; }
  void setAuthSeedResponse(std::optional<std::string> value) { authSeedResponse_ = std::move(value); }

 private:
  std::optional<std::string> authSeedResponse_;
};

// Body of the authenticate step.
class RIVOzavAuthenticateGatewayRequest : public RIVOzavMessage<RIVOzavAuthenticateGatewayRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavAuthenticateGatewayRequest> initWithDeviceUUID(
      std::optional<platform::Json> deviceUUID, std::optional<platform::Json> meshID,
      std::optional<platform::Json> authSeed, std::optional<platform::Json> authResponseSeed,
      std::optional<platform::Json> authChallenge);
  RIVOZAV_VALUE_FIELD(deviceUUID, DeviceUUID, 0)
  RIVOZAV_VALUE_FIELD(meshID, MeshID, 1)
  RIVOZAV_VALUE_FIELD(authSeed, AuthSeed, 2)
  RIVOZAV_VALUE_FIELD(authResponseSeed, AuthResponseSeed, 3)
  RIVOZAV_VALUE_FIELD(authChallenge, AuthChallenge, 4)
};

// Reply of the authenticate step.
class RIVOzavAuthenticateGatewayResponse : public RIVOzavMessage<RIVOzavAuthenticateGatewayResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavAuthenticateGatewayResponse> initWithAuthMaskSeed(
      std::optional<platform::Json> authMaskSeed, std::optional<platform::Json> response);
  RIVOZAV_VALUE_FIELD(authMaskSeed, AuthMaskSeed, 0)
  RIVOZAV_VALUE_FIELD(response, Response, 1)
};

// Body of the secret exchange; `authSeedResponse` travels as
// "initial_vector" and `ceIdHash` as "ceid_hash".
class RIVOzavExchangeSecretRequest : public RIVOzavMessage<RIVOzavExchangeSecretRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavExchangeSecretRequest> initWithDeviceUUID(
      std::optional<platform::Json> deviceUUID, std::optional<platform::Json> meshID,
      std::optional<platform::Json> authSeed, std::optional<platform::Json> authSeed2,
      std::optional<platform::Json> ceIdHash, std::optional<platform::Json> authSeedResponse,
      std::optional<platform::Json> signature, std::optional<platform::Json> diversifier);
  RIVOZAV_VALUE_FIELD(deviceUUID, DeviceUUID, 0)
  RIVOZAV_VALUE_FIELD(meshID, MeshID, 1)
  RIVOZAV_VALUE_FIELD(authSeed, AuthSeed, 2)
  RIVOZAV_VALUE_FIELD(authSeed2, AuthSeed2, 3)
  RIVOZAV_VALUE_FIELD(ceIdHash, CeIdHash, 4)
  RIVOZAV_VALUE_FIELD(authSeedResponse, AuthSeedResponse, 5)
  RIVOZAV_VALUE_FIELD(signature, Signature, 6)
  RIVOZAV_VALUE_FIELD(diversifier, Diversifier, 7)
};

// Reply of the secret exchange; the gateway's "initial_vector" is held in
// `authMaskSeed`.
class RIVOzavExchangeSecretResponse : public RIVOzavMessage<RIVOzavExchangeSecretResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavExchangeSecretResponse> initWithCeIdHash(std::optional<platform::Json> ceIdHash,
                                                                         std::optional<platform::Json> diversifier,
                                                                         std::optional<platform::Json> authMaskSeed,
                                                                         std::optional<platform::Json> signature);
  RIVOZAV_VALUE_FIELD(ceIdHash, CeIdHash, 0)
  RIVOZAV_VALUE_FIELD(diversifier, Diversifier, 1)
  RIVOZAV_VALUE_FIELD(authMaskSeed, AuthMaskSeed, 2)
  RIVOZAV_VALUE_FIELD(signature, Signature, 3)
};

// Reply to the start of a new-device association broadcast (full rules).
class RIVOzavAssociationStatusLink : public RIVOzavMessage<RIVOzavAssociationStatusLink> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavAssociationStatusLink> initWithstatusUrl(std::optional<platform::Json> statusUrl);
  RIVOZAV_VALUE_FIELD(statusUrl, StatusUrl, 0)
};
