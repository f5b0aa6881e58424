#pragma once
// The phone as an unassociated mesh device, associated by another
// provisioner: it advertises its appearance and its UUID in turn every 3 s,
// answers the association requests addressed to its device hash, checks the
// provisioner's confirmation, and takes its device id and the network key.
// Progress and completion go to the blocks the service filed on the
// ZUZozevApi shared instance (progress under the UUID's bytes, success and
// failure under the request id).
//
// Invariants: a device id is taken only after the provisioner's random has
// verified its confirmation and the shared secret is known; network-key parts
// only after the device id. Requests out of that order are ignored. At most
// one response is being resent at a time.
//
// Transitions (request -> response, performed by updateSelfAssociation):
//   idle --advertiseForAssociation--> advertising (3 s timer)
//   advertising/exchanging --2--> association response (algorithm 1)
//   --4 (part n)--> public-key part n        --6 (all parts in)--> confirmation
//   --8 (confirmation checks out)--> random; shared secret known
//   --10 (after 8)--> id acknowledgement     --12 (after 10)--> key part ack;
//   both parts in --> finished (success block, blocks removed)
// Resends: associationRetryEngine; running out reports a time-out.
//
// Thread: the main thread only (see MeshThread.hpp).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "mesh/core/ECMATH.hpp"
#include "mesh/core/ZUZozevApi.hpp"
#include "platform/Bytes.hpp"

namespace platform {
class Timer;
}

class DIZPhoneDevice : public ZUZozevApi {
 public:
  static constexpr double kAdvertisementSeconds = 3.0;
  static constexpr int kTotalSteps = 13;
  static constexpr size_t kShortNameLength = 9;

  // The self-association's success block: (device id, device hash, network
  // key, DHM key, request id).
  using SelfAssociationSuccessBlock = std::function<void(uint16_t, const platform::Bytes&, const platform::Bytes&,
                                                         const platform::Bytes&, std::optional<int>)>;

  static DIZPhoneDevice& sharedInstance();
  DIZPhoneDevice() = default;
  ~DIZPhoneDevice() override;

  // Starts the self-association; the request id, or none without a 16-byte UUID.
  std::optional<int> advertiseForAssociation(const platform::Bytes& uuid, const std::optional<platform::Bytes>& authCode,
                                             uint32_t appearance, const std::string& shortName);
  void startAdvertising();
  void stopAdvertising();
  void advertiseClientUUIDOrAppearance();
  // The bytes after the device hash when the uncloaked request is for the
  // phone, else none; `opcode` receives byte 0 either way.
  std::optional<platform::Bytes> extractOpcode(const platform::Bytes& frame, uint8_t& opcode) const;
  // One uncloaked association request.
  void updateSelfAssociation(const platform::Bytes& frame);
  void associationRetryEngine();

  const platform::Bytes& deviceHash() const { return deviceHash_; }
  uint16_t givenDeviceId() const { return givenDeviceId_; }
  const platform::Bytes& givenNetworkKey() const { return givenNetworkKey_; }
  platform::Bytes sharedSecretX() const { return platform::Bytes(sharedSecretX_.begin(), sharedSecretX_.end()); }
  bool associationFinished() const { return associationFinished_; }
  int stepsCompleted() const { return stepsCompleted_; }
  bool isAdvertising() const;
  bool hasResendTimer() const;

 private:
  void respond(const std::optional<platform::Bytes>& packet);
  void onPublicKeyRequest(const platform::Bytes& payload);
  void onConfirmationRequest(const platform::Bytes& payload);
  void onRandomRequest(const platform::Bytes& payload);
  void onNetworkKeyPart(const platform::Bytes& payload);
  void finish();
  void reportProgress();
  void stopResendTimer();
  void clearSecrets();

  platform::Bytes mtlPacketSent_;
  int mtlAttempts_ = 0;
  std::shared_ptr<platform::Timer> mtlResendTimer_;
  ECMATH::Number privateKey_{}, publicKeyX_{}, publicKeyY_{}, sharedSecretX_{}, sharedSecretY_{};
  platform::Bytes myPublicKey_;
  platform::Bytes rxPublicKey_;
  uint8_t publicKeyPart_ = 0;
  platform::Bytes rxConfirmation_;
  platform::Bytes myRandomNumber_;
  platform::Bytes selfAppearancePacket_, selfUUIDPacket_;
  std::shared_ptr<platform::Timer> advertisementTimer_;
  bool toggleApearanceUUID_ = false;
  platform::Bytes deviceHash_;
  platform::Bytes phoneUUID_;
  platform::Bytes originalPhoneUUID_;
  platform::Bytes phoneAuthorisationCode_ = platform::Bytes(8, 0);
  uint8_t authCodeKnown_ = 0;
  uint32_t phoneAppearance_ = 0;
  platform::Bytes phoneShortname_;
  std::optional<int> meshRequestId_;
  platform::Bytes rxPublicKeyParts_ = platform::Bytes(48, 0);
  uint16_t givenDeviceId_ = 0;
  uint8_t networkKeyPart_ = 0;
  platform::Bytes networkKeyParts_ = platform::Bytes(16, 0);
  platform::Bytes givenNetworkKey_;
  bool associationFinished_ = false;
  int stepsCompleted_ = 0;
  // The order the exchange must keep: the random verified, then the id given.
  bool randomVerified_ = false;
  bool deviceIdGiven_ = false;
};
