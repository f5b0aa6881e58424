#pragma once
// Message objects of the extension model's vendor opcodes and of the object
// transfer: the extension "request" body, the response-opcode registration
// body, the body of a message sent with an extension opcode, one opcode
// message that a device sent, the object-transfer body and one device's
// transfer state.
#include <cstdint>
#include <vector>

#include "mesh/client_restful/models/RIVOzavBaseObject.hpp"

// extension / request: {"ExtensionHash", "ProposedOpCode", "Range"}.
class RIVOzavExtensionRequestRequest : public RIVOzavMessage<RIVOzavExtensionRequestRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavExtensionRequestRequest> initWithextensionHash(
      std::optional<platform::Json> extensionHash, std::optional<platform::Json> proposedOpCode,
      std::optional<platform::Json> range);
  RIVOZAV_VALUE_FIELD(extensionHash, ExtensionHash, 0)
  RIVOZAV_VALUE_FIELD(proposedOpCode, ProposedOpCode, 1)
  RIVOZAV_VALUE_FIELD(range, Range, 2)
};

class RIVOzavRegisterResponseOpcodesRequest : public RIVOzavMessage<RIVOzavRegisterResponseOpcodesRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavRegisterResponseOpcodesRequest> initWithproposedOpCode(
      std::optional<platform::Json> proposedOpCode, std::optional<platform::Json> range);
  RIVOZAV_VALUE_FIELD(proposedOpCode, ProposedOpCode, 0)
  RIVOZAV_VALUE_FIELD(range, Range, 1)
};

class RIVOzavIssueExtendedOpcodeMessageRequest : public RIVOzavMessage<RIVOzavIssueExtendedOpcodeMessageRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavIssueExtendedOpcodeMessageRequest> initWithpayload(
      std::optional<platform::Json> payload, std::optional<platform::Json> opcode);
  RIVOZAV_VALUE_FIELD(payload, Payload, 0)
  RIVOZAV_VALUE_FIELD(opcode, Opcode, 1)
};

// One device message with a registered opcode; "payload" is the Base64 text
// of the opcode followed by the message bytes. A payload text that holds no
// whole opcode is refused, so such an element is left out of its list.
class RIVOzavOpcodeMessage : public RIVOzavMessage<RIVOzavOpcodeMessage> {
 public:
  // The opcode is one octet, or two (high first) when the first has its top
  // bit set; the body is every octet after it.
  struct Frame {
    uint16_t opcode = 0;
    std::vector<uint8_t> body;
  };

  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavOpcodeMessage> initWithdeviceId(std::optional<platform::Json> deviceId,
                                                                std::optional<platform::Json> payload);
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 0)
  RIVOZAV_VALUE_FIELD(payload, Payload, 1)
  // The payload's opcode and body; nothing when there is no payload, when it
  // is not Base64 text, or when it is too short for its opcode.
  std::optional<Frame> frame() const;
};

class RIVOzavObjectTransferRequest : public RIVOzavMessage<RIVOzavObjectTransferRequest> {
 public:
  // "file_type": 0 "partial_image", 1 "full_image", 2 "others".
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavObjectTransferRequest> initWithdevices(
      std::optional<platform::Json> devices, int64_t fileType, std::optional<platform::Json> companyCode,
      std::optional<platform::Json> timeout, std::optional<platform::Json> fileName,
      std::optional<platform::Json> majorVersion, std::optional<platform::Json> minorVersion);
  static int64_t valueFromRIVOzavObjectTransferRequestFileTypeEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavObjectTransferRequestFileTypeEnumValue(int64_t value);
  RIVOZAV_VALUE_FIELD(devices, Devices, 0)
  RIVOZAV_ENUM_FIELD(fileType, FileType, 1)
  RIVOZAV_VALUE_FIELD(companyCode, CompanyCode, 2)
  RIVOZAV_VALUE_FIELD(timeout, Timeout, 3)
  RIVOZAV_VALUE_FIELD(fileName, FileName, 4)
  RIVOZAV_VALUE_FIELD(majorVersion, MajorVersion, 5)
  RIVOZAV_VALUE_FIELD(minorVersion, MinorVersion, 6)
};

class RIVOzavObjectTransfer : public RIVOzavMessage<RIVOzavObjectTransfer> {
 public:
  // "Status": 0 "success", 1 "in_progress", 2 "failure".
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavObjectTransfer> initWithdeviceId(std::optional<platform::Json> deviceId,
                                                                 int64_t status);
  static int64_t valueFromRIVOzavObjectTransferStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavObjectTransferStatusEnumValue(int64_t value);
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 0)
  RIVOZAV_ENUM_FIELD(status, Status, 1)
};
