#pragma once
// A simulated mesh device on the air: it holds the network key and IV, opens
// the control packets sealed with them, relays what it has not seen before
// with its TTL lowered by one, and answers the model messages addressed to
// it (or to everyone) with replies sealed the same way; what it answers and
// the state it keeps are its SimNodeModels. Optionally the phone hears the node's own transmissions as
// advertisements (mesh service data), as when it is near the phone.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/Bytes.hpp"
#include "sim/radio/SimMeshAir.hpp"
#include "sim/radio/SimNodeCipher.hpp"
#include "sim/radio/SimNodeModels.hpp"

namespace sim {

class SimRadio;

class SimMeshNode final : public SimMeshMember {
 public:
  struct Received {
    uint16_t source;
    uint16_t destination;
    uint32_t opcode;
    platform::Bytes parameters;  // after the opcode, TID included when sent
  };

  // `reverseNetworkKey` and `networkIv` as the phone's packet security takes
  // them (16 and 8 bytes).
  SimMeshNode(uint16_t deviceId, std::shared_ptr<SimMeshAir> air, const platform::Bytes& reverseNetworkKey,
              const platform::Bytes& networkIv);
  ~SimMeshNode() override;

  uint16_t deviceId() const { return deviceId_; }
  uint8_t powerState() const { return models_.powerState(); }
  void setPowerState(uint8_t state) { models_.setPowerState(state); }
  uint8_t lightLevel() const { return models_.lightLevel(); }
  // The node's model state and its answers.
  SimNodeModels& models() { return models_; }

  // A silent node takes messages in but answers none.
  void setAnswering(bool on) { answering_ = on; }
  void setRelaying(bool on) { relaying_ = on; }
  // Seconds between taking a request in and sending its reply.
  void setReplyDelay(double seconds) { replyDelay_ = seconds; }
  void setTtl(uint8_t ttl) { ttl_ = ttl; }
  // The phone hears this node's transmissions while it scans.
  void setAudibleTo(std::shared_ptr<SimRadio> radio, std::string identifier, int rssi = -70);

  // Model messages addressed to this node (or to all), in order.
  const std::vector<Received>& received() const { return received_; }
  size_t relayed() const { return relayed_; }
  size_t replies() const { return replies_; }

  // Seals and transmits a model message of this node's own (destination,
  // opcode, parameters) as the phone's transport would.
  void send(uint16_t destination, uint32_t opcode, const platform::Bytes& parameters);

  void receiveFromAir(const platform::Bytes& packet) override;

 private:
  void handle(const Received& message);
  void reply(uint16_t destination, uint32_t opcode, platform::Bytes parameters);
  void transmit(const platform::Bytes& packet);

  uint16_t deviceId_;
  std::shared_ptr<SimMeshAir> air_;
  SimNodeCipher cipher_;
  uint32_t sequence_ = 1;
  uint8_t ttl_ = 255;
  bool answering_ = true;
  bool relaying_ = true;
  double replyDelay_ = 0.02;
  SimNodeModels models_;
  std::unordered_set<uint64_t> seen_;
  std::vector<Received> received_;
  size_t relayed_ = 0;
  size_t replies_ = 0;
  std::weak_ptr<SimRadio> phone_;
  std::string advertId_;
  int advertRssi_ = -70;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sim
