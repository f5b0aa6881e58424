#pragma once
// Replies of the extension model's opcode negotiation, of the response-opcode
// registration, of the fetch of opcode messages and of the object transfer.
//
// Plain records without locks, used by one thread at a time; their
// descriptors and name tables are constant and shared by every thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "mesh/client_restful/models/RIVOzavOpcodeObjects.hpp"
#include "mesh/client_restful/models/RIVOzavBaseObject.hpp"
#include "mesh/client_restful/models/RIVOzavErrorResponse.hpp"

// One device's report of a conflicting opcode proposal.
class RIVOzavExtensionConflict : public RIVOzavMessage<RIVOzavExtensionConflict> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavExtensionConflict> initWithextensionHash(std::optional<platform::Json> extensionHash,
                                                                         std::optional<platform::Json> proposedOpCode,
                                                                         std::optional<platform::Json> reason,
                                                                         std::optional<platform::Json> deviceId);
  RIVOZAV_VALUE_FIELD(extensionHash, ExtensionHash, 0)
  RIVOZAV_VALUE_FIELD(proposedOpCode, ProposedOpCode, 1)
  RIVOZAV_VALUE_FIELD(reason, Reason, 2)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 3)
};

// Reply of extension / request.
class RIVOzavExtensionConflictResponse : public RIVOzavStatusEnvelope<RIVOzavExtensionConflictResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavExtensionConflictResponse> initWithstatus(
      int64_t status, std::optional<platform::Json> statusUrl,
      const std::vector<std::shared_ptr<RIVOzavExtensionConflict>>& conflict);
  static int64_t valueFromRIVOzavExtensionConflictResponseStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavExtensionConflictResponseStatusEnumValue(int64_t value);
  std::vector<std::shared_ptr<RIVOzavExtensionConflict>> conflict() const {
    return rivozavElements<RIVOzavExtensionConflict>(listAt(2));
  }
  void setConflict(const std::vector<std::shared_ptr<RIVOzavExtensionConflict>>& v) {
    setListAt(2, rivozavMessageList(v));
  }
};

// Reply of the response-opcode registration: "status" alone, with a fourth
// name, "Failure" (3).
class RIVOzavRegisterRespOpcodesResponse : public RIVOzavMessage<RIVOzavRegisterRespOpcodesResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavRegisterRespOpcodesResponse> initWithstatus(int64_t status);
  static int64_t valueFromRIVOzavRegisterRespOpcodesResponseStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavRegisterRespOpcodesResponseStatusEnumValue(int64_t value);
  RIVOZAV_ENUM_FIELD(status, Status, 0)
};

// The messages received for one opcode; an element whose payload does not
// hold an opcode is left out when read.
class RIVOzavOpcodeMessageResponse : public RIVOzavMessage<RIVOzavOpcodeMessageResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavOpcodeMessageResponse> initWithtimeStamp(
      std::optional<platform::Json> timeStamp, const std::vector<std::shared_ptr<RIVOzavOpcodeMessage>>& message);
  RIVOZAV_VALUE_FIELD(timeStamp, TimeStamp, 0)
  std::vector<std::shared_ptr<RIVOzavOpcodeMessage>> message() const {
    return rivozavElements<RIVOzavOpcodeMessage>(listAt(1));
  }
  void setMessage(const std::vector<std::shared_ptr<RIVOzavOpcodeMessage>>& v) { setListAt(1, rivozavMessageList(v)); }
};

// Reply of the start of an object transfer.
class RIVOzavObjectTransferedResponse : public RIVOzavStatusEnvelope<RIVOzavObjectTransferedResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavObjectTransferedResponse> initWithstatus(
      int64_t status, std::optional<platform::Json> statusUrl,
      const std::vector<std::shared_ptr<RIVOzavObjectTransfer>>& transfer);
  static int64_t valueFromRIVOzavObjectTransferedResponseStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavObjectTransferedResponseStatusEnumValue(int64_t value);
  std::vector<std::shared_ptr<RIVOzavObjectTransfer>> transfer() const {
    return rivozavElements<RIVOzavObjectTransfer>(listAt(2));
  }
  void setTransfer(const std::vector<std::shared_ptr<RIVOzavObjectTransfer>>& v) {
    setListAt(2, rivozavMessageList(v));
  }
};

// The classes of this family, for the registry of classes by name.
std::span<const RIVOzavClassDescriptor* const> rivozavOpcodeReplyClasses();
