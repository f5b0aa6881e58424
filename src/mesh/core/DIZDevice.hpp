#pragma once
// The record of one mesh device as the phone (the provisioner) sees it: a
// device being associated, an associated device known by its id, or a
// placeholder for a device known only by its id. The device registry creates
// and keeps these records under several keys. Each record carries two
// machines that drive the association packets (DIZEncodePacket):
//
// Association (DIZDeviceAssociation.cpp). Invariants: a retry timer runs
// exactly while a packet of this record awaits its answer; the shared secret
// is set only after the device's confirmation has checked out and its public
// point lies on the curve; the state returns to 0 on completion and failure.
//   state  awaits                      on a matching frame       sends         next
//   0      associate()                 keys reset, status 1      request (2)   1
//   1      response (3)                key pair / cancel (9)     key part 0    2
//   2      key part (5), six times     part appended             next part or
//                                                                 confirmation  2, 3
//   3      confirmation (7)            kept                      random (8)    4
//   4      random (9)                  checked, shared secret    device id     5
//   5      id acknowledgement (11)     network key masked        key part 0    6
//   6      key acknowledgement (13)    part acknowledged         key part 1    6, 7 -> 0
// Performed by updateDeviceAssociation; resends and the failure 1000 by
// associationRetryEngine; cancelAssociation moves 1 to 9.
//
// Re-keying (DIZDeviceRekeying.cpp): one at a time for the whole process,
// its state in NetworkSecurityUpdate.
//   1 status request (16) sent -> 2; the status response (17) picks 3 (key),
//   5 (IV) or 6 (commit); acknowledgements (20) move 3 -> 4 -> 5|6, 5 -> 6;
//   the commit confirmation (23) gives 7 (done). Performed by
//   updateNetworkSecurityInboundMasp and updateNetworkSecurityStateMachine;
//   the failure 1000 by updateNetworkSecurityRetryEngine.
//
// Thread: the main thread only (see MeshThread.hpp). Completion, progress
// and failure blocks run synchronously from the frame or timer that ends a
// step; no lock is held meanwhile.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "mesh/core/ECMATH.hpp"
#include "platform/Bytes.hpp"

namespace platform {
class Timer;
}

class DIZDevice : public std::enable_shared_from_this<DIZDevice> {
 public:
  // Association status values.
  enum Status : int { kIdle = 0, kAssociating = 1, kAssociated = 2, kCancelled = 7 };
  // Association machine states (0 to 7 as in the table above, 9 cancelled).
  static constexpr int kStateCancelled = 9;
  static constexpr int kAssociationSteps = 7;
  // Seconds between resends of the device-id distribution and of the
  // key/IV status request, whatever the registry's interval.
  static constexpr double kSlowRetrySeconds = 6.0;
  // A re-keying's success block: (device id, an empty value, request id).
  using RekeyingSuccessBlock = std::function<void(uint16_t, const platform::Bytes&, int)>;

  // A plain record: no hash, the authorisation code 8 zero bytes.
  DIZDevice();
  DIZDevice(platform::Bytes deviceHash, const std::optional<platform::Bytes>& authCode);
  // The record of device 0 (all devices).
  static DIZDevice device0();
  // A placeholder for a device known only by id; counts as associated.
  static DIZDevice notFoundDevice(uint16_t deviceId);

  virtual ~DIZDevice();

  // Exactly 8 bytes are taken as the code; anything else gives 8 zero bytes.
  void saveAuthCode(const std::optional<platform::Bytes>& code);

  // --- Association -------------------------------------------------------
  // Starts associating under `requestId`; only from state 0.
  virtual void associate(int requestId);
  // One received association frame (uncloaked, MAC and TTL included).
  virtual void processMasp(const platform::Bytes& frame);
  // Only while associating: state 9, status 7, the scan subscription ends.
  void cancelAssociation();
  // One step of the machine: a frame, or none (which acts only in state 0).
  void updateDeviceAssociation(const platform::Bytes* frame);
  // One tick of the association's retry timer.
  void associationRetryEngine();
  void notifyDidAssociateDevice();

  // --- Re-keying ---------------------------------------------------------
  // Starts re-keying this device; the DHM key and the IV come byte-reversed.
  void updateNetworkSecurity(const platform::Bytes& dhmKey, const std::string& passPhrase,
                             const platform::Bytes& networkIv, int requestId);
  void updateNetworkSecurityInboundMasp(const platform::Bytes& frame);
  void updateNetworkSecurityStateMachine();
  void updateNetworkSecurityRetryEngine();

  // --- Fields --------------------------------------------------------------
  std::optional<uint16_t> getNumber() const { return deviceIdNumber_; }
  void setDeviceIdNumber(std::optional<uint16_t> id) { deviceIdNumber_ = id; }
  bool isAssociated() const { return isAssociated_; }
  void setIsAssociated(bool associated) { isAssociated_ = associated; }
  int getAssociationStatus() const { return associationStatus_; }
  void setAssociationStatus(int status) { associationStatus_ = status; }
  int associationMachineState() const { return associationMachineState_; }
  bool isDisassociating() const { return isDisassociating_; }
  void setIsDisassociating(bool on) { isDisassociating_ = on; }
  bool isAuthCodeUsed() const { return isAuthCodeUsed_ != 0; }
  bool networkSecurityAvailable() const { return networkSecurityAvailable_; }
  bool rc1Association() const { return mRC1Association_; }
  int mtlAttempts() const { return mtlAttempts_; }
  bool hasRetryTimer() const;

  const platform::Bytes& deviceHash() const { return deviceHash_; }
  void setDeviceHash(platform::Bytes hash) { deviceHash_ = std::move(hash); }
  std::optional<int> meshRequestId() const { return meshRequestId_; }
  void setMeshRequestId(std::optional<int> id) { meshRequestId_ = id; }
  const platform::Bytes& authorisationCode() const { return authorisationCode_; }
  const platform::Bytes& rnd1() const { return rnd1_; }
  void setRnd1(platform::Bytes rnd) { rnd1_ = std::move(rnd); }
  // The DHM key: the shared point's X, big-endian; 24 zero bytes until the
  // key exchange succeeded.
  platform::Bytes sharedSecretX() const { return platform::Bytes(sharedSecretX_.begin(), sharedSecretX_.end()); }

 protected:
  int associationMachineState_ = 0;
  int associationStatus_ = kIdle;

 private:
  void initialiseKeys();
  bool matches(const platform::Bytes& frame, uint8_t opcode, size_t minimumLength) const;
  void sendAssociationPacket(const std::optional<platform::Bytes>& packet, double interval);
  void sendPublicKeyRequest();
  void sendNetworkKeyPart();
  void onAssociationResponse(const platform::Bytes& frame);
  void onPublicKeyResponse(const platform::Bytes& frame);
  void onRandomResponse(const platform::Bytes& frame);
  void onNetworkKeyAck(const platform::Bytes& frame);
  void completeAssociation();
  void failAssociation();
  void reportProgress();
  void stopRetryTimer();
  // Ends the request's scan subscription, calls its failure block (if any)
  // with the error 1000 and removes its success and failure blocks.
  static void failRequest(int requestId);
  void sendRekeyingPacket(const std::optional<platform::Bytes>& packet, bool statusRequest);

  platform::Bytes mtlPacketSent_;
  int mtlAttempts_ = 0;
  int mtlMaxAttempts_ = 0;
  double mtlStartingRetryInterval_ = 0;
  std::shared_ptr<platform::Timer> mtlResendTimer_;
  ECMATH::Number privateKey_{}, publicKeyX_{}, publicKeyY_{}, sharedSecretX_{}, sharedSecretY_{};
  platform::Bytes myPublicKey_;
  platform::Bytes rxPublicKey_;
  int publicKeyPart_ = 0;
  platform::Bytes rxConfirmation_;
  platform::Bytes myRandomNumber_;
  platform::Bytes encryptedNetworkKey_;
  int networkKeyPart_ = 0;
  bool mRC1Association_ = false;
  uint8_t mSelectedAlgorithm_ = 0;
  bool networkSecurityAvailable_ = false;

  platform::Bytes deviceHash_;
  platform::Bytes authorisationCode_ = platform::Bytes(8, 0);
  uint8_t isAuthCodeUsed_ = 0;
  std::optional<uint16_t> deviceIdNumber_;
  std::optional<int> meshRequestId_;
  platform::Bytes rnd1_;
  bool isAssociated_ = false;
  bool isDisassociating_ = false;
};
