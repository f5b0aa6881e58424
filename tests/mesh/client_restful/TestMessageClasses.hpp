#pragma once
// Message classes made for the tests only, to hold the engine to its rules
// on shapes that the classes of this library do not have yet: a status
// envelope, a class that builds nested messages, an enumerated list, and a
// class named like the one request whose body keeps its names.
#include "mesh/client_restful/models/RIVOzavBaseObject.hpp"
#include "mesh/client_restful/models/RIVOzavOpcodeObjects.hpp"

namespace rest_test {

inline constexpr std::string_view kColourNames[] = {"red", "green", "blue"};

class TransferEnvelope : public RIVOzavStatusEnvelope<TransferEnvelope> {
 public:
  static const RIVOzavClassDescriptor& descriptor() {
    static const RIVOzavFieldDescriptor fields[] = {RIVOZAV_ENVELOPE_FIELDS("transfer", "transfer", RIVOzavObjectTransfer)};
    static const RIVOzavClassDescriptor d{"TestTransferEnvelope", fields, &make};
    return d;
  }
  static std::shared_ptr<TransferEnvelope> initWithstatus(int64_t status, std::optional<platform::Json> url,
                                                          RIVOzavMessageList transfer) {
    return create({status, value(std::move(url)), std::move(transfer)});
  }
  const RIVOzavMessageList& transfer() const { return payloads(); }
};

class NestingAck : public RIVOzavMessage<NestingAck> {
 public:
  static const RIVOzavClassDescriptor& descriptor() {
    static const RIVOzavFieldDescriptor fields[] = {RIVOZAV_VALUE("action", "Action"), RIVOZAV_VALUE("ids", "IDs")};
    static const RIVOzavClassDescriptor d{"TestNestingAck", fields, &make, false, /*buildsNestedMessages=*/true};
    return d;
  }
};

class Palette : public RIVOzavMessage<Palette> {
 public:
  static const RIVOzavClassDescriptor& descriptor() {
    static const RIVOzavFieldDescriptor fields[] = {
        RIVOzavFieldDescriptor{"colours", "Colours", RIVOzavFieldKind::EnumeratedList, kColourNames}};
    static const RIVOzavClassDescriptor d{"TestPalette", fields, &make};
    return d;
  }
};

class SetActionRequest : public RIVOzavMessage<SetActionRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor() {
    static const RIVOzavFieldDescriptor fields[] = {RIVOZAV_VALUE("model", "modelname"),
                                                     RIVOZAV_VALUE("message", "messagename")};
    static const RIVOzavClassDescriptor d{"RIVOzavActionSetActionRequest", fields, &make};
    return d;
  }
};

}  // namespace rest_test
