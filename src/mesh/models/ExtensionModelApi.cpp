/*
 * Handles vendor opcodes: claims of opcode blocks, objections to claims, vendor messages and
 * registered reply opcodes. Each outgoing call first gathers argument problems in a `checks` map.
 * `refused` turns a non-empty map into one argument error and stops the call; otherwise the call
 * goes out over Bluetooth with `transmit` or to the cloud through `sendRest` or `sendPath`.
 * Incoming payloads enter at `handleResponse`. A claim (0xEF10) is answered in `receiveRequest`; a
 * conflict (0xEF11) reaches the delegates only when its hash equals `oemHash_`, which only a
 * Bluetooth `extensionRequest` sets. Any other opcode is passed on only when
 * `registerForResponseOpcode` put it in `opcodes_`.
 */
#include "mesh/models/ExtensionModelApi.hpp"

#include <openssl/evp.h>

#include "mesh/models/ModelError.hpp"
#include "mesh/models/ZUZozevOpcodes.hpp"
#include "platform/Crypto.hpp"
#include "platform/Singletons.hpp"

namespace {
constexpr uint16_t kExtensionRequest = 0xEF10, kExtensionConflict = 0xEF11;
// A claim body is 6 hash bytes, a 2-byte opcode and one byte, which is the range in a request and
// the reason in a conflict.
constexpr size_t kExtensionHashLength = 6, kExtensionClaimLength = 9;  // hash, opcode (2), range or reason
constexpr size_t kExtensionMaxMessageLength = 11;              // opcode and body
constexpr int64_t kExtensionMaxRange = 127, kExtensionOpcodeLimit = 0x10000;
constexpr const char* kExtensionInUse = "The proposedOpcode is already in use";

// The cast to unsigned makes negative values very large, so -1 (0xFFFFFFFF) is not in the range
// checked here.
bool extensionDisallowed(int64_t opcode) {
  auto v = static_cast<uint32_t>(opcode);
  return v >= 0x80 && v <= 0x7FFF;
}

bool extensionValidUtf8(const platform::Bytes& bytes) {
  for (size_t i = 0; i < bytes.size();) {
    uint8_t b = bytes[i];
    // The number of continuation bytes is taken from the high bits of the lead byte. A stray
    // continuation byte (0x80 to 0xBF) or 0xF8 and above gives 4, which is rejected.
    size_t extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : 4;
    // A sequence whose continuation bytes would run past the end is rejected.
    if (extra == 4 || i + extra >= bytes.size()) return false;
    for (size_t k = 1; k <= extra; ++k)
      if ((bytes[i + k] & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

std::string extensionBase64(const platform::Bytes& bytes) {
  // Four characters per started group of 3 bytes, plus room for the NUL that `EVP_EncodeBlock`
  // writes; for 4 bytes that is 8 + 1. The resize drops the NUL.
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
  text.resize(static_cast<size_t>(n));
  return text;
}

std::optional<platform::Bytes> extensionFromBase64(const std::string& text) {
  if (text.empty() || text.size() % 4) return std::nullopt;
  platform::Bytes bytes(text.size() / 4 * 3);
  int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  // `EVP_DecodeBlock` returns 3 bytes per 4 characters, counting the padding as zero bytes, so the
  // number of '=' signs is subtracted: "AAE=" decodes to 3 bytes and keeps 2.
  size_t padding = (text.back() == '=') + (text.size() > 1 && text[text.size() - 2] == '=');
  bytes.resize(static_cast<size_t>(n) - padding);
  return bytes;
}

// Builds a claim with a two-byte opcode: the hash as given (its length is not checked here), the
// proposed opcode little-endian, then the low byte of `last`.
platform::Bytes extensionClaim(uint16_t destination, uint16_t opcode, const platform::Bytes& hash, int64_t proposed,
                      int64_t last) {
  platform::Bytes message = ZUZozevApi::createPacket(destination, opcode, 2);
  message.insert(message.end(), hash.begin(), hash.end());
  message.push_back(static_cast<uint8_t>(proposed));
  message.push_back(static_cast<uint8_t>(proposed >> 8));
  message.push_back(static_cast<uint8_t>(last));
  return message;
}
}  // namespace

ExtensionModelApi& ExtensionModelApi::sharedInstance() {
  return platform::ResettableSingleton<ExtensionModelApi>::get();
}

platform::Bytes ExtensionModelApi::hashCode(const std::string& providerCode) {
  platform::Bytes code(providerCode.begin(), providerCode.end());
  // Only the first length mod 256 bytes are hashed, so a 300-byte code hashes its first 44 bytes.
  code.resize(code.size() % 256);
  platform::Bytes digest = platform::crypto::sha256(code);
  return platform::Bytes(digest.rbegin(), digest.rbegin() + kExtensionHashLength);
}

// Reports all gathered problems as one argument error through the failure block, and returns true
// so the caller stops.
bool ExtensionModelApi::refused(platform::Value::Map checks, const char* method, const FailureBlock& failure) const {
  if (checks.empty()) return false;
  if (failure) failure(modelArgumentError(kModelErrorExtension, modelName(), method, std::move(checks)));
  return true;
}

void ExtensionModelApi::extensionRequest(const std::string& providerCode, int64_t proposedOpCode, int64_t range,
                                         FailureBlock failure) {
  platform::Value::Map checks;
  // The range is compared as its low byte: 200 and -1 (255) are flagged, while 256 (0) is not.
  if (static_cast<uint8_t>(range) > kExtensionMaxRange) checks["range"] = "range is greater than the maxumum value of 127";
  for (int64_t i = 0; i < range; ++i)
    if (ZUZozevOpcodes::checkOpcode((proposedOpCode + i) % kExtensionOpcodeLimit)) {
      checks["proposedOpCode"] = kExtensionInUse;
      callDidGetExtensionConflict(0, hashCode(providerCode), static_cast<uint16_t>(proposedOpCode), kReasonInUse);
      break;
    }
  // A later check on the same key replaces the earlier text, so only the last failing opcode check
  // is reported.
  if (extensionDisallowed(proposedOpCode))
    checks["proposedOpCode"] = "The proposedOpcode is in the disallowed range (0x80 - 0x7fff)";
  else if (static_cast<uint32_t>(proposedOpCode) >= kExtensionOpcodeLimit)
    checks["proposedOpCode"] = "The proposedOpcode must be less or equal to 0xffff";
  if (refused(std::move(checks), "extensionRequestWithproviderCode", failure)) return;
  platform::Bytes hash = hashCode(providerCode);
  if (onBluetooth()) {
    // The provider is stored before the claim goes out, so that a device's conflict reply can be
    // matched against it.
    oemHash_ = hash;
    oemCode_ = providerCode;
    // The claim is broadcast to address 0 without a request id; only the low byte of the range is
    // sent.
    transmit(extensionClaim(0, kExtensionRequest, hash, proposedOpCode, range), std::nullopt, false);
    return;
  }
  platform::Value::Map body{{"ExtensionHash", numberArray(hash)},
                            {"ProposedOpCode", static_cast<long long>(proposedOpCode)},
                            {"Range", static_cast<long long>(range)}};
  // The cloud reply's "conflict" entry goes through the same hash filter, which this path does not
  // update.
  sendRest("extensionRequestWithproviderCode", 0, {"request", "POST", std::nullopt, body, "conflict"},
           std::move(failure), [this](const platform::Value::Map& e, int) {
             callDidGetExtensionConflict(static_cast<uint16_t>(intField(e, "DeviceID")), bytesField(e, "ExtensionHash"),
                                         static_cast<uint16_t>(intField(e, "ProposedOpCode")),
                                         static_cast<uint8_t>(intField(e, "Reason")));
           });
}

void ExtensionModelApi::extensionConflict(uint16_t deviceId, const std::string& providerCode, int64_t proposedOpCode,
                                          int64_t reason, FailureBlock failure) {
  platform::Value::Map checks;
  // Both bit 0x80 and bits 0x70 must be set; the masked value is the number of opcodes checked, so
  // 0x90 checks 16.
  if ((reason & 0x80) && (reason & 0x70))
    for (int64_t i = 0; i < (reason & 0x70); ++i)
      if (ZUZozevOpcodes::checkOpcode((proposedOpCode + i) % kExtensionOpcodeLimit)) {
        checks["proposedOpCode"] = kExtensionInUse;
        break;
      }
  if (extensionDisallowed(proposedOpCode))
    checks["proposedOpCode"] = "The proposedOpcode is in the disallowed range (0x80 - 0x7fff)";
  if (proposedOpCode >= kExtensionOpcodeLimit) checks["proposedOpCode"] = "The proposedOpcode must be less or equal to 0xffff";
  // The code is sent as the 6-byte hash field, so its length must be exactly 6.
  if (providerCode.size() != kExtensionHashLength) checks["provideCode"] = "The provideCode is of the wrong length, should be 6";
  if (refused(std::move(checks), "extensionConflict", failure)) return;
  // Off Bluetooth, a call that passes the checks sends nothing and calls no block.
  if (!onBluetooth()) return;
  platform::Bytes code(providerCode.begin(), providerCode.end());
  transmit(extensionClaim(deviceId, kExtensionConflict, code, proposedOpCode, reason), std::nullopt, false);
}

void ExtensionModelApi::extensionSendMessage(uint16_t deviceId, int64_t opcode, const platform::Bytes& message,
                                             FailureBlock failure) {
  // Opcodes above 0x7F take two bytes, leaving 9 message bytes under the 11-byte limit; a one-byte
  // opcode leaves 10.
  const int opcodeSize = static_cast<uint32_t>(opcode) > 0x7F ? 2 : 1;
  platform::Value::Map checks;
  if (message.size() + static_cast<size_t>(opcodeSize) > kExtensionMaxMessageLength) checks["message"] = "message too long";
  if (extensionDisallowed(opcode)) checks["opcode"] = "Illegal opcode";
  if (opcode >= kExtensionOpcodeLimit) checks["opcode"] = "Illegal opcode, exceeds 0xffff";
  if (refused(std::move(checks), "extensionSendMessage", failure)) return;
  if (onBluetooth()) {
    platform::Bytes packet = createPacket(deviceId, static_cast<uint16_t>(opcode), opcodeSize);
    packet.insert(packet.end(), message.begin(), message.end());
    transmit(packet, std::nullopt, false);
    return;
  }
  RestPathCall call;
  call.operation = RestPathCall::Operation::IssueOpcode;
  call.deviceId = std::to_string(deviceId);
  // The message bytes travel base64-encoded together with the opcode.
  call.body = platform::Value::Map{{"payload", extensionBase64(message)}, {"opcode", static_cast<long long>(opcode)}};
  sendPath("extensionSendMessage", std::move(call), std::move(failure), nullptr);
}

void ExtensionModelApi::registerForResponseOpcode(int64_t opcode, int64_t range, FailureBlock failure) {
  platform::Value::Map checks;
  if (extensionDisallowed(opcode)) checks["reponseOpcode"] = "Illegal opcode";
  if (opcode >= kExtensionOpcodeLimit) checks["opcode"] = "Illegal opcode, exceeds 0xffff";
  if (range > kExtensionMaxRange) checks["range"] = "Maximum range is 0x7f";
  if (refused(std::move(checks), "registerForResponseOpcode", failure)) return;
  if (onBluetooth()) {
    // Registers `range` consecutive opcodes starting at `opcode`, without wrapping: 0xC000 with
    // range 3 adds 0xC000 to 0xC002, and a range of 0 adds none.
    for (int64_t i = 0; i < range; ++i) opcodes_.insert(opcode + i);
    return;
  }
  RestPathCall call;
  call.operation = RestPathCall::Operation::RegisterResponseOpcode;
  call.body = platform::Value::Map{{"ProposedOpCode", static_cast<long long>(opcode)},
                                   {"Range", static_cast<long long>(range)}};
  sendPath("registerForResponseOpcode", std::move(call), std::move(failure), nullptr);
}

void ExtensionModelApi::opcodeMessage(int64_t opcode, int64_t replyAfter, FailureBlock failure) {
  platform::Value::Map checks;
  if (extensionDisallowed(opcode))
    checks["reponseOpcode"] = "Illegal opcode";
  else if (static_cast<uint32_t>(opcode) >= kExtensionOpcodeLimit)
    checks["opcode"] = "Illegal opcode, exceeds 0xffff";
  // Only zero is rejected; any other time stamp is passed on.
  if (replyAfter == 0) checks["replyAfter"] = "Must be Unix Time Stamp, seconds since 1 Jan 1970 00:00 (UTC)";
  // On Bluetooth the call ends here, after the checks and without calling either block.
  if (refused(std::move(checks), "opcodeMessage", failure) || onBluetooth()) return;
  RestPathCall call;
  call.operation = RestPathCall::Operation::FetchOpcodeMessages;
  call.opcodeId = std::to_string(opcode);
  call.replyAfter = replyAfter;
  sendPath("opcodeMessage", std::move(call), std::move(failure), [this](int, const platform::Value& reply) {
    const platform::Value::Map* map = reply.asMap();
    if (!map) return;
    auto it = map->find("message");
    if (it == map->end() || !it->second.isArray()) return;
    // Elements with no payload, with invalid base64 or with no readable opcode are skipped; the
    // rest are reported without their opcode bytes.
    for (const platform::Value& element : *it->second.asArray()) {
      const platform::Value::Map* e = element.asMap();
      if (!e) continue;
      auto payload = e->find("payload");
      const std::string* text = payload == e->end() ? nullptr : payload->second.asString();
      std::optional<platform::Bytes> bytes = text ? extensionFromBase64(*text) : std::nullopt;
      std::optional<uint16_t> code = bytes ? replyOpcode(*bytes) : std::nullopt;
      if (!code) continue;
      // A set high bit in the first byte marks a two-byte opcode.
      size_t size = (*bytes)[0] & 0x80 ? 2 : 1;
      didGetMessageCustomResponse(static_cast<uint16_t>(intField(*e, "DeviceID")), *code,
                                  platform::Bytes(bytes->begin() + static_cast<long>(size), bytes->end()));
    }
  });
}

void ExtensionModelApi::sendPath(const char* method, RestPathCall call, FailureBlock failure,
                                 ModelCloudEndpoints::ResponseHandler onReply) {
  ModelCloudEndpoints* endpoints = ModelBearer::sharedInstance().endpoints();
  auto onError = [failure](int, const std::optional<platform::Error>& error) {
    if (error && failure) failure(*error);
  };
  std::optional<int> id;
  // Without endpoints, or when they return no id, the failure block gets a bearer-unavailable
  // error. An empty handler stands in for a missing reply handler.
  if (endpoints) id = endpoints->sendPath(call, onError, onReply ? onReply : [](int, const platform::Value&) {});
  if (!id && failure)
    failure(bearerUnavailableError(modelName(), method, "The cloud endpoints do not carry this call"));
}

void ExtensionModelApi::callDidGetExtensionConflict(uint16_t deviceId, const platform::Bytes& providerHash,
                                                    uint16_t proposedOpCode, uint8_t reason) {
  // Conflicts whose provider hash differs from the last claim sent, or that arrive before any
  // claim, are dropped.
  if (!oemHash_ || providerHash != *oemHash_) return;
  forEachDelegate([&](ExtensionModelApiDelegate& d) {
    d.didGetExtensionConflict(deviceId, oemCode_, proposedOpCode, reason);
  });
}

void ExtensionModelApi::didGetMessageCustomResponse(uint16_t deviceId, uint16_t opcode,
                                                    const platform::Bytes& messageBody) {
  forEachDelegate([&](ExtensionModelApiDelegate& d) { d.didGetMessageCustomResponse(deviceId, opcode, messageBody); });
}

void ExtensionModelApi::receiveRequest(const platform::Bytes& parameters, uint16_t deviceId) {
  // The caller has checked for at least 9 bytes: the hash, the opcode in bytes 6 and 7
  // (little-endian), and the range in byte 8.
  platform::Bytes hash(parameters.begin(), parameters.begin() + kExtensionHashLength);
  auto proposed = static_cast<uint16_t>(parameters[6] | (parameters[7] << 8));
  bool conflict = false;
  std::vector<uint16_t> accepted;
  for (int i = 0; i < parameters[8]; ++i) {
    // Candidates wrap at 16 bits, so 0xFFFF with range 2 gives 0xFFFF and 0x0000.
    auto candidate = static_cast<uint16_t>(proposed + i);
    if (ZUZozevOpcodes::checkOpcode(candidate) || extensionDisallowed(candidate))
      conflict = true;
    else
      accepted.push_back(candidate);
  }
  // One objection answers the whole claim, sent to the claimant with its first proposed opcode and
  // the in-use reason.
  if (conflict) transmit(extensionClaim(deviceId, kExtensionConflict, hash, proposed, kReasonInUse), std::nullopt, false);
  // The delegates hear of the claim only when at least one candidate is free.
  if (accepted.empty()) return;
  std::optional<std::string> code;
  // The hash is handed over as text only when its bytes form valid UTF-8.
  if (extensionValidUtf8(hash)) code = std::string(hash.begin(), hash.end());
  forEachDelegate([&](ExtensionModelApiDelegate& d) { d.didGetExtensionRequest(deviceId, code, accepted); });
}

void ExtensionModelApi::handleResponse(const platform::Bytes& p, uint16_t deviceId) {
  std::optional<uint16_t> opcode = replyOpcode(p);
  if (!opcode) return;
  const size_t size = p[0] & 0x80 ? 2 : 1;
  platform::Bytes parameters(p.begin() + static_cast<long>(size), p.end());
  if (*opcode == kExtensionRequest || *opcode == kExtensionConflict) {
    // Claims and conflicts shorter than 9 bytes after the opcode are ignored.
    if (parameters.size() < kExtensionClaimLength) return;
    if (*opcode == kExtensionRequest) return receiveRequest(parameters, deviceId);
    platform::Bytes hash(parameters.begin(), parameters.begin() + kExtensionHashLength);
    callDidGetExtensionConflict(deviceId, hash, static_cast<uint16_t>(parameters[6] | (parameters[7] << 8)),
                                parameters[8]);
    return;
  }
  // Any other opcode reaches the delegates only if it was registered.
  if (opcodes_.count(*opcode)) didGetMessageCustomResponse(deviceId, *opcode, parameters);
}
