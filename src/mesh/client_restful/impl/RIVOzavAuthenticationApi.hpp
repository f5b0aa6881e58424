#pragma once
// The gateway authentication handshake: three unsealed exchanges with the
// gateway's security server (seed, authenticate, exchange secret) that prove
// both sides know the mesh's network key and the gateway's DHM key and agree
// on one session key per direction, kept in RIVOzavAuthConfig. It also
// renews the session when the sealed channel reports 419 and marks it
// expired on 403.
//
// States: 0 failed or never run, 1 authenticated, 2 in progress, 3 expired.
// Invariants:
//  - The session keys are stored and `authenticated` set only once the
//    gateway's exchange signature verified; every failure and an expiry
//    clear them, so nothing is sealed with keys of a failed handshake.
//  - Seeds, keys, challenges and signatures are never written to a log.
//
// Transitions (function that performs each):
//   any   --startAuthentication------------------------------> 2 (seed sent)
//   2     --onSeed: challenge sent / onAuthenticate: exchange sent
//   2     --onExchange: signature verifies-------------------> 1
//   2     --fail (error, no "auth_seed", wrong response or signature) -> 0
//   any   --sessionExpiryNotification 419 -> 2 --reNewSession -> exchange sent
//   any   --sessionExpiryNotification 403 -----------------> 3
//
// Lives on the main thread: started there, replies arrive on the main queue.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "mesh/client_restful/impl/RIVOzavAuthComputationDelegate.hpp"
#include "mesh/client_restful/impl/RIVOzavRequestInfo.hpp"
#include "mesh/client_restful/models/RIVOzavGatewayAuthObjects.hpp"
#include "platform/Bytes.hpp"
#include "platform/NotificationCenter.hpp"

class RIVOzavAuthenticationDelegate {
 public:
  virtual ~RIVOzavAuthenticationDelegate() = default;
  virtual void notifyAuthenticationState(int64_t /*state*/) {}
};

class RIVOzavAuthenticationApi : public RIVOzavAuthComputationDelegate {
 public:
  enum State : int64_t { kFailed = 0, kAuthenticated = 1, kInProgress = 2, kExpired = 3 };
  template <typename Reply>
  using Handler = std::function<void(int64_t requestId, std::shared_ptr<Reply> reply,
                                     std::optional<platform::Error> error,
                                     std::shared_ptr<RIVOzavErrorResponse> errorReply)>;

  // The one instance; its creation also observes the expiry notification and
  // installs the sealed channel into the request pipeline.
  static RIVOzavAuthenticationApi& sharedInstance();
  RIVOzavAuthenticationApi();
  ~RIVOzavAuthenticationApi() override;

  // False, changing nothing, when any value is missing or empty. The keys
  // are read where the caller holds them (a copy would be let go
  // uncleared); the instance keeps its own until forgetKeys().
  bool startAuthentication(const std::optional<std::string>& deviceUUID, const std::optional<std::string>& meshId,
                           std::optional<platform::ByteView> dhmKey, std::optional<platform::ByteView> networkKey);
  // Ends the session and clears the keys it was started with and the
  // session's keys (a sign-out); the state goes back to not started. A reply
  // of a handshake under way then finds no keys and fails it.
  void forgetKeys();
  int64_t getAuthenticationState() const { return state_; }
  void reNewSession();
  void sessionExpiryNotification(const platform::Notification& notification);

  int64_t getAuthenticateionSeed(const std::string& deviceUUID, Handler<RIVOzavAuthSeedResponse> handler);
  int64_t authenticateGateway(const RIVOzavAuthenticateGatewayRequest& request,
                              Handler<RIVOzavAuthenticateGatewayResponse> handler);
  int64_t exchangeSecret(const RIVOzavExchangeSecretRequest& request, Handler<RIVOzavExchangeSecretResponse> handler);

  // The computations, called through the computation delegate: the
  // instance itself.
  RIVOzavAuthComputationDelegate& computationDelegate() { return *this; }
  std::optional<std::string> challengeHashForAuthSeedResponse(const RIVOzavAuthSeedResponse& seed) override;
  bool verifyChallengeForResponse(const RIVOzavAuthenticateGatewayResponse& response,
                                  const RIVOzavAuthSeedResponse& seed, const std::string& meshId) override;
  std::string sessionKeyForDiversifier(platform::ByteView diversifier) override;
  std::optional<std::string> CEChallengeHashForAuthSeedResponse(const RIVOzavAuthSeedResponse& seed,
                                                                const std::string& authSeed2) override;

  // HMAC-SHA256 of `data` under `key`: 32 bytes.
  static platform::Bytes hmacWithKey(platform::ByteView key, platform::ByteView data);
  // The session key for a diversifier under a secret (the DHM key), as
  // Base64 text of its 16 bytes.
  static std::string generateSessionKeyWithSecret(platform::ByteView secret, platform::ByteView diversifier);
  // The challenge key for a seed under the network key of the last start.
  platform::Bytes getMeshIdChallengeKey(platform::ByteView seed) const;
  // Standard Base64: the decoded bytes as text / as bytes; none when the
  // text is not Base64.
  static std::optional<std::string> decodeBase64(const std::string& text);
  static std::optional<platform::Bytes> decodeBase64ToData(const std::string& text);

  std::shared_ptr<RIVOzavAuthenticationDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<RIVOzavAuthenticationDelegate> delegate) { delegate_ = std::move(delegate); }

 private:
  template <typename Reply>
  int64_t post(const std::string& path, const platform::Json& body, Handler<Reply> handler);
  void onSeed(const std::shared_ptr<RIVOzavAuthSeedResponse>& reply);
  void onAuthenticate(const std::shared_ptr<RIVOzavAuthenticateGatewayResponse>& reply);
  void sendExchange(const std::string& seed2);
  void onExchange(const std::shared_ptr<RIVOzavExchangeSecretResponse>& reply);
  // Takes the CE IV, diversifier and session key from a client seed.
  void storeCE(const std::string& seed);
  void fail();
  void setState(int64_t state);

  int64_t state_ = kFailed;
  platform::Bytes networkKey_;
  platform::Bytes dhmKey_;
  std::string clientSeed_;
  // The seed reply of the handshake in progress (its client seed included).
  std::shared_ptr<RIVOzavAuthSeedResponse> seedReply_;
  std::weak_ptr<RIVOzavAuthenticationDelegate> delegate_;
  platform::NotificationCenter::Token expiryObserver_ = 0;
};
