#pragma once
// A simulated mesh device that has no network yet. It announces its UUID and
// its appearance in turn, plays the device side of the association exchange
// (the same packet builders and key exchange as the phone), keeps the device
// id, network key and DHM key it is given, and then becomes a mesh node
// (SimMeshNode) that opens and seals packets with that key. Once associated
// it answers the re-keying sequence (status, key parts, IV, commit) addressed
// to its device id and takes the new key and IV at the commit.
//
// Per test it can answer wrongly: a wrong confirmation value, an algorithm
// the provisioner does not support, or nothing at all.
//
// Lives on the main run loop, like the simulated air it joins.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mesh/core/ECMATH.hpp"
#include "platform/Bytes.hpp"
#include "platform/RunLoop.hpp"
#include "sim/radio/SimMeshAir.hpp"
#include "sim/radio/SimMeshNode.hpp"

namespace sim {

class SimUnassociatedDevice final : public SimMeshMember {
 public:
  enum class Fault { None, WrongConfirmation, UnsupportedAlgorithm, Silent };

  // `uuid`: 16 bytes; `authorisationCode`: 8 bytes, or none; `networkIv`: the
  // home's network IV (8 bytes), which association does not carry.
  SimUnassociatedDevice(platform::Bytes uuid, std::shared_ptr<SimMeshAir> air,
                        std::optional<platform::Bytes> authorisationCode,
                        platform::Bytes networkIv = platform::Bytes(8, 0));
  ~SimUnassociatedDevice() override;

  // Announces appearance and UUID in turn every `interval` seconds.
  void startAdvertising(double intervalSeconds = 1.0);
  void stopAdvertising();
  void setFault(Fault fault) { fault_ = fault; }
  void setAppearance(uint32_t appearance, std::string shortName);

  const platform::Bytes& uuid() const { return uuid_; }
  // 4 bytes, digest order (as the registry and short codes hold it).
  const platform::Bytes& deviceHash() const { return deviceHash_; }
  const std::optional<platform::Bytes>& authorisationCode() const { return authorisationCode_; }
  bool isAssociated() const { return associated_; }
  uint16_t deviceId() const { return deviceId_; }
  // The network key as the phone's registry holds it (getNetworkKeyHash).
  const platform::Bytes& networkKey() const { return networkKey_; }
  const platform::Bytes& networkIv() const { return networkIv_; }
  // The DHM key: the shared point's X, big-endian.
  const platform::Bytes& dhmKey() const { return dhmKey_; }
  // The node it became once associated (and again after each re-keying).
  SimMeshNode* node() const { return node_.get(); }
  // Opcodes of the association and re-keying packets it took in, in order.
  const std::vector<uint8_t>& heard() const { return heard_; }
  size_t rekeyings() const { return rekeyings_; }

  void receiveFromAir(const platform::Bytes& packet) override;

 private:
  void onAssociationRequest(uint8_t opcode, const platform::Bytes& payload);
  void onRekeyingPacket(const platform::Bytes& frame);
  void answer(const std::optional<platform::Bytes>& sealed);
  void advertiseOnce();
  void becomeNode();
  platform::Bytes authCodeFor(uint8_t flag) const;

  platform::Bytes uuid_;
  platform::Bytes deviceHash_;
  std::shared_ptr<SimMeshAir> air_;
  std::optional<platform::Bytes> authorisationCode_;
  Fault fault_ = Fault::None;
  uint32_t appearance_ = 0x000501;
  platform::Bytes shortName_ = platform::Bytes(9, 0);
  std::shared_ptr<platform::Timer> advertTimer_;
  bool nextIsAppearance_ = true;
  platform::Bytes appearancePacket_, uuidPacket_;

  // Association.
  ECMATH::Number privateKey_{}, publicX_{}, publicY_{};
  platform::Bytes myPublicKey_;
  platform::Bytes theirPublicKey_ = platform::Bytes(48, 0);
  uint8_t theirParts_ = 0;
  uint8_t authFlag_ = 0;
  platform::Bytes theirConfirmation_, myRandom_;
  platform::Bytes keyParts_ = platform::Bytes(16, 0);
  uint8_t keyPartsIn_ = 0;
  bool associated_ = false;
  uint16_t deviceId_ = 0;
  platform::Bytes networkKey_, networkIv_, dhmKey_;

  // Re-keying.
  platform::Bytes rnd0_, rnd1_;
  platform::Bytes newKeyParts_ = platform::Bytes(16, 0);
  uint8_t newKeyPartsIn_ = 0;
  std::optional<platform::Bytes> newIv_;
  size_t rekeyings_ = 0;

  std::unique_ptr<SimMeshNode> node_;
  std::vector<uint8_t> heard_;
  platform::Bytes lastRequest_;                // the last association request taken in
  std::optional<platform::Bytes> lastAnswer_;  // and what it was answered
};

}  // namespace sim
