/*
 * Holds the field tables and initialisers of the opcode and object-transfer message classes, and
 * turns an opcode message's Base64 payload into an opcode and a body. Each descriptor() builds its
 * field array and class descriptor as function-local statics on the first call and returns the
 * same object after that. The order of that field array fixes the slot index that the header's
 * accessors and each create() call rely on. Of these descriptors, only RIVOzavOpcodeMessage's
 * carries a check: payloadHoldsOpcode calls frame(), which calls decodeBase64.
 */
#include "mesh/client_restful/models/RIVOzavOpcodeObjects.hpp"

#include <openssl/evp.h>

#include "mesh/client_restful/models/RIVOzavEnumerationNames.hpp"

using platform::Json;

namespace {

// Name tables handed to RIVOZAV_ENUM for the file_type field of RIVOzavObjectTransferRequest and
// the Status field of RIVOzavObjectTransfer.
constexpr std::string_view kFileTypeNames[] = RIVOZAV_NAME_TABLE(RIVOZAV_FILE_TYPE_NAMES);
constexpr std::string_view kTransferStatusNames[] = RIVOZAV_NAME_TABLE(RIVOZAV_TRANSFER_STATUS_NAMES);

// The octets of standard Base64 text with padding; nothing for other text.
std::optional<std::vector<uint8_t>> decodeBase64(const std::string& text) {
  // Padded Base64 always comes in groups of four characters, so any other length fails before
  // OpenSSL is called. Each group yields at most three octets, which sets the buffer size.
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  std::vector<uint8_t> out(text.size() / 4 * 3);
  // EVP_DecodeBlock writes three octets for every group, padding included, and returns that count,
  // or a negative value for characters outside the alphabet.
  int n =
      EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  // The padding characters were still counted as zero octets, so they are trimmed here: "AAE="
  // gives n = 3 and one padding character, which leaves the octets 0x00 0x01.
  size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
  out.resize(static_cast<size_t>(n) - padding);
  return out;
}

// A payload text that holds no whole opcode refuses the element. Any other
// value is kept as received, as every value field keeps it, and gives no
// frame.
bool payloadHoldsOpcode(const RIVOzavBaseObject& object) {
  // The cast holds because, of the descriptors here, only RIVOzavOpcodeMessage's installs this
  // check. It refuses only a string payload whose frame() fails: "gQ==" decodes to the single
  // octet 0x81, whose top bit asks for a second opcode octet that is absent.
  const auto& message = static_cast<const RIVOzavOpcodeMessage&>(object);
  return !message.payload() || !message.payload()->is_string() || message.frame().has_value();
}

}  // namespace

const RIVOzavClassDescriptor& RIVOzavExtensionRequestRequest::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("extensionHash", "ExtensionHash"),
      RIVOZAV_VALUE("proposedOpCode", "ProposedOpCode"),
      RIVOZAV_VALUE("range", "Range"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavExtensionRequestRequest", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavExtensionRequestRequest> RIVOzavExtensionRequestRequest::initWithextensionHash(
    std::optional<Json> extensionHash, std::optional<Json> proposedOpCode, std::optional<Json> range) {
  // Slot values go in the field table's order (ExtensionHash, ProposedOpCode, Range), which
  // matches the header accessors' indexes 0 to 2; reordering either side swaps the fields.
  return create({value(std::move(extensionHash)), value(std::move(proposedOpCode)), value(std::move(range))});
}

const RIVOzavClassDescriptor& RIVOzavRegisterResponseOpcodesRequest::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("proposedOpCode", "ProposedOpCode"),
      RIVOZAV_VALUE("range", "Range"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavRegisterResponseOpcodesRequest", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavRegisterResponseOpcodesRequest> RIVOzavRegisterResponseOpcodesRequest::initWithproposedOpCode(
    std::optional<Json> proposedOpCode, std::optional<Json> range) {
  return create({value(std::move(proposedOpCode)), value(std::move(range))});
}

const RIVOzavClassDescriptor& RIVOzavIssueExtendedOpcodeMessageRequest::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("payload", "payload"),
      RIVOZAV_VALUE("opcode", "opcode"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavIssueExtendedOpcodeMessageRequest", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavIssueExtendedOpcodeMessageRequest> RIVOzavIssueExtendedOpcodeMessageRequest::initWithpayload(
    std::optional<Json> payload, std::optional<Json> opcode) {
  return create({value(std::move(payload)), value(std::move(opcode))});
}

const RIVOzavClassDescriptor& RIVOzavOpcodeMessage::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("deviceId", "DeviceID"),
      RIVOZAV_VALUE("payload", "payload"),
  };
  // plain and buildsNestedMessages are off, and the last entry installs payloadHoldsOpcode as the
  // check run on this class's objects.
  static const RIVOzavClassDescriptor d{"RIVOzavOpcodeMessage",
                                        fields,
                                        &make,
                                        /*plain=*/false,
                                        /*buildsNestedMessages=*/false,
                                        &payloadHoldsOpcode};
  return d;
}

std::optional<RIVOzavOpcodeMessage::Frame> RIVOzavOpcodeMessage::frame() const {
  // Nothing is cached: each call decodes the payload text again, so a changed payload gives a new
  // frame.
  const Json* text = payload();
  if (!text || !text->is_string()) return std::nullopt;
  auto octets = decodeBase64(text->get<std::string>());
  if (!octets || octets->empty()) return std::nullopt;
  // Example: the octets C1 02 03 have the top bit set, which gives opcode 0xC102 and body {03};
  // the octets 05 AA give opcode 0x05 and body {AA}.
  size_t opcodeLength = ((*octets)[0] & 0x80) ? 2 : 1;
  // Only the two-octet case can fail here, when the payload is its lone first octet.
  if (octets->size() < opcodeLength) return std::nullopt;
  Frame frame;
  frame.opcode = opcodeLength == 2 ? static_cast<uint16_t>((*octets)[0] << 8 | (*octets)[1]) : (*octets)[0];
  // The body is empty when the payload is exactly the opcode.
  frame.body.assign(octets->begin() + static_cast<std::ptrdiff_t>(opcodeLength), octets->end());
  return frame;
}

std::shared_ptr<RIVOzavOpcodeMessage> RIVOzavOpcodeMessage::initWithdeviceId(std::optional<Json> deviceId,
                                                                             std::optional<Json> payload) {
  return create({value(std::move(deviceId)), value(std::move(payload))});
}

const RIVOzavClassDescriptor& RIVOzavObjectTransferRequest::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("devices", "devices"),
      RIVOZAV_ENUM("fileType", "file_type", kFileTypeNames),
      RIVOZAV_VALUE("companyCode", "company_code"),
      RIVOZAV_VALUE("timeout", "timeout"),
      RIVOZAV_VALUE("fileName", "file_name"),
      RIVOZAV_VALUE("majorVersion", "major_version"),
      RIVOZAV_VALUE("minorVersion", "minor_version"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavObjectTransferRequest", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavObjectTransferRequest> RIVOzavObjectTransferRequest::initWithdevices(
    std::optional<Json> devices, int64_t fileType, std::optional<Json> companyCode, std::optional<Json> timeout,
    std::optional<Json> fileName, std::optional<Json> majorVersion, std::optional<Json> minorVersion) {
  // fileType enters slot 1 as a bare ordinal, between devices and company_code, matching the field
  // table.
  return create({value(std::move(devices)), fileType, value(std::move(companyCode)), value(std::move(timeout)),
                 value(std::move(fileName)), value(std::move(majorVersion)), value(std::move(minorVersion))});
}

// Index 1 is the file_type field above; both converters and the header's fileType accessors depend
// on that position.
int64_t RIVOzavObjectTransferRequest::valueFromRIVOzavObjectTransferRequestFileTypeEnumJson(const Json& values) {
  return valueFromEnumJson(descriptor().fields[1], values);
}

Json RIVOzavObjectTransferRequest::jsonFromRIVOzavObjectTransferRequestFileTypeEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[1], value);
}

const RIVOzavClassDescriptor& RIVOzavObjectTransfer::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("deviceId", "DeviceID"),
      RIVOZAV_ENUM("status", "Status", kTransferStatusNames),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavObjectTransfer", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavObjectTransfer> RIVOzavObjectTransfer::initWithdeviceId(std::optional<Json> deviceId,
                                                                               int64_t status) {
  return create({value(std::move(deviceId)), status});
}

// Index 1 is Status here, after DeviceID at index 0.
int64_t RIVOzavObjectTransfer::valueFromRIVOzavObjectTransferStatusEnumJson(const Json& values) {
  return valueFromEnumJson(descriptor().fields[1], values);
}

Json RIVOzavObjectTransfer::jsonFromRIVOzavObjectTransferStatusEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[1], value);
}
