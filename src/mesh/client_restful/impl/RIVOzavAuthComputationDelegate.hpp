#pragma once
// The four computations of the gateway handshake that the authentication
// calls through, so that the proofs and keys it sends and checks come from
// one place. Each answers nothing when an input it must decode (a Base64
// seed, the mesh id as a UUID) cannot be read.
#include <optional>
#include <string>

#include "mesh/client_restful/models/RIVOzavGatewayAuthObjects.hpp"
#include "platform/Bytes.hpp"

class RIVOzavAuthComputationDelegate {
 public:
  virtual ~RIVOzavAuthComputationDelegate() = default;

  // The challenge for a seed reply (its "auth_seed" and the client seed
  // kept in `authSeedResponse`): Base64 text of 16 bytes.
  virtual std::optional<std::string> challengeHashForAuthSeedResponse(const RIVOzavAuthSeedResponse& seed) = 0;
  // True when the gateway's "response" proves it knows the network key.
  virtual bool verifyChallengeForResponse(const RIVOzavAuthenticateGatewayResponse& response,
                                          const RIVOzavAuthSeedResponse& seed, const std::string& meshId) = 0;
  // The session key for a diversifier: Base64 text of 16 bytes.
  virtual std::string sessionKeyForDiversifier(platform::ByteView diversifier) = 0;
  // The CE identity hash for the second client seed (its text): Base64 text
  // of 16 bytes.
  virtual std::optional<std::string> CEChallengeHashForAuthSeedResponse(const RIVOzavAuthSeedResponse& seed,
                                                                        const std::string& authSeed2) = 0;
};
