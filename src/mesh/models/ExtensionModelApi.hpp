#pragma once
// The extension model: vendor opcodes. It claims a block of opcodes for
// this side (0xEF10 broadcast), objects to another party's claim (0xEF11),
// sends messages with an opcode of the caller's choosing, registers the
// vendor reply opcodes it passes on, and on the cloud bearer fetches the
// vendor replies the cloud collected. It is the router's default model:
// every opcode no other model claims comes here, and only registered ones
// reach the delegates. No message of this model carries a TID; results
// reach the caller through the delegates, argument errors (1009) through
// the failure block.
//
// State: `oemCode_`/`oemHash_` (the provider of the last claim sent over
// Bluetooth; conflicts with other providers are not reported) and
// `opcodes_` (registered reply opcodes; only grows).
// Transitions: extensionRequest sets the provider; registerForResponseOpcode
// adds opcodes. Main thread only.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "mesh/models/ModelApi.hpp"

class ExtensionModelApiDelegate {
 public:
  virtual ~ExtensionModelApiDelegate() = default;
  // The claimed opcodes this side does not object to; the provider hash as
  // UTF-8 text, none when it is not valid UTF-8.
  virtual void didGetExtensionRequest(uint16_t /*deviceId*/, const std::optional<std::string>& /*providerCode*/,
                                      const std::vector<uint16_t>& /*proposedOpCodes*/) {}
  // Device id 0 for a conflict found locally.
  virtual void didGetExtensionConflict(uint16_t /*deviceId*/, const std::string& /*providerCode*/,
                                       uint16_t /*proposedOpCode*/, uint8_t /*reason*/) {}
  virtual void didGetMessageCustomResponse(uint16_t /*deviceId*/, uint16_t /*opcode*/,
                                           const platform::Bytes& /*messageBody*/) {}
};

class ExtensionModelApi : public ModelApi<ExtensionModelApiDelegate> {
 public:
  static constexpr uint8_t kReasonInUse = 1;

  static ExtensionModelApi& sharedInstance();
  ExtensionModelApi() : ModelApi("Extension", "extension") {}

  void handleResponse(const platform::Bytes& payload, uint16_t deviceId) override;

  void extensionRequest(const std::string& providerCode, int64_t proposedOpCode, int64_t range, FailureBlock failure);
  // `providerCode` is a provider hash of 6 bytes as text, sent as it is.
  void extensionConflict(uint16_t deviceId, const std::string& providerCode, int64_t proposedOpCode, int64_t reason,
                         FailureBlock failure);
  void extensionSendMessage(uint16_t deviceId, int64_t opcode, const platform::Bytes& message, FailureBlock failure);
  void registerForResponseOpcode(int64_t opcode, int64_t range, FailureBlock failure);
  // Cloud bearer only: the vendor replies received after `replyAfter`
  // (seconds since 1970).
  void opcodeMessage(int64_t opcode, int64_t replyAfter, FailureBlock failure);

  // The last 6 bytes of SHA-256 of the code's UTF-8 bytes (the first
  // length mod 256 of them), in reverse order.
  static platform::Bytes hashCode(const std::string& providerCode);

  void callDidGetExtensionConflict(uint16_t deviceId, const platform::Bytes& providerHash, uint16_t proposedOpCode,
                                   uint8_t reason);
  void didGetMessageCustomResponse(uint16_t deviceId, uint16_t opcode, const platform::Bytes& messageBody);

  const std::string& oemCode() const { return oemCode_; }
  const std::optional<platform::Bytes>& oemHash() const { return oemHash_; }
  const std::set<int64_t>& opcodes() const { return opcodes_; }
  void setOpcodes(std::set<int64_t> opcodes) { opcodes_ = std::move(opcodes); }

 private:
  bool refused(platform::Value::Map checks, const char* method, const FailureBlock& failure) const;
  void receiveRequest(const platform::Bytes& parameters, uint16_t deviceId);
  void sendPath(const char* method, RestPathCall call, FailureBlock failure,
                ModelCloudEndpoints::ResponseHandler onReply);

  std::string oemCode_;
  std::optional<platform::Bytes> oemHash_;
  std::set<int64_t> opcodes_;
};
