#pragma once
// Message objects of the mesh beacon-proxy model on the cloud bearer: the
// requests add, remove, get_status and get_devices, and the replies to them
// (the command reply of add and remove, whose elements carry nothing, the
// proxy-status reply and the managed-devices reply). All fields but the
// envelopes' status are plain values, kept and written as received.
#include <span>

#include "mesh/client_restful/models/RIVOzavMessageTemplates.hpp"

// The body of add and remove: {"NumDevices", "DeviceAddresses"}
// (RIVOzavBeaconProxyAddressing builds both).
template <typename T>
class RIVOzavBeaconProxyAddressBody : public RIVOzavMessage<T> {
 public:
  static std::shared_ptr<T> initWithnumDevices(std::optional<platform::Json> numDevices,
                                               std::optional<platform::Json> deviceAddresses) {
    return RIVOzavMessage<T>::create({rivozavPlain(std::move(numDevices)), rivozavPlain(std::move(deviceAddresses))});
  }
  const platform::Json* numDevices() const { return this->valueAt(0); }
  void setNumDevices(std::optional<platform::Json> v) { this->setValueAt(0, std::move(v)); }
  const platform::Json* deviceAddresses() const { return this->valueAt(1); }
  void setDeviceAddresses(std::optional<platform::Json> v) { this->setValueAt(1, std::move(v)); }

 protected:
  static inline const RIVOzavFieldDescriptor kFields[] = {RIVOZAV_VALUE("numDevices", "NumDevices"),
                                                          RIVOZAV_VALUE("deviceAddresses", "DeviceAddresses")};
};

// beacon_proxy / add.
class RIVOzavBeaconProxyAddRequest : public RIVOzavBeaconProxyAddressBody<RIVOzavBeaconProxyAddRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
};

// beacon_proxy / remove.
class RIVOzavBeaconProxyRemoveRequest : public RIVOzavBeaconProxyAddressBody<RIVOzavBeaconProxyRemoveRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
};

// beacon_proxy / get_status: no fields; reads nothing.
class RIVOzavBeaconProxyGetStatusRequest : public RIVOzavMessage<RIVOzavBeaconProxyGetStatusRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavBeaconProxyGetStatusRequest> initWith() { return create({}); }
};

// beacon_proxy / get_devices: no fields; reads nothing.
class RIVOzavBeaconProxyGetDevicesRequest : public RIVOzavMessage<RIVOzavBeaconProxyGetDevicesRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavBeaconProxyGetDevicesRequest> initWith() { return create({}); }
};

// One element of the command reply: no fields, made from any element.
class RIVOzavBeaconProxyCommandStatusDevices : public RIVOzavMessage<RIVOzavBeaconProxyCommandStatusDevices> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavBeaconProxyCommandStatusDevices> initWith() { return create({}); }
};

// One proxy's counters: {"NumManagedNodes", "NumManagedGroups",
// "NumQueuedTxMsgs", "NumQueuedRxMsgs", "MaxQueueSize", "DeviceID"}.
class RIVOzavBeaconProxyProxyStatus : public RIVOzavMessage<RIVOzavBeaconProxyProxyStatus> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavBeaconProxyProxyStatus> initWithnumManagedNodes(
      std::optional<platform::Json> numManagedNodes, std::optional<platform::Json> numManagedGroups,
      std::optional<platform::Json> numQueuedTxMsgs, std::optional<platform::Json> numQueuedRxMsgs,
      std::optional<platform::Json> maxQueueSize, std::optional<platform::Json> deviceId);
  RIVOZAV_VALUE_FIELD(numManagedNodes, NumManagedNodes, 0)
  RIVOZAV_VALUE_FIELD(numManagedGroups, NumManagedGroups, 1)
  RIVOZAV_VALUE_FIELD(numQueuedTxMsgs, NumQueuedTxMsgs, 2)
  RIVOZAV_VALUE_FIELD(numQueuedRxMsgs, NumQueuedRxMsgs, 3)
  RIVOZAV_VALUE_FIELD(maxQueueSize, MaxQueueSize, 4)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 5)
};

// One packet of a proxy's managed groups and devices: {"PacketNumber",
// "NumberOfGroups", "NumberOfDevices", "Groups", "Devices", "DeviceID"}.
class RIVOzavBeaconProxyDevices : public RIVOzavMessage<RIVOzavBeaconProxyDevices> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavBeaconProxyDevices> initWithpacketNumber(
      std::optional<platform::Json> packetNumber, std::optional<platform::Json> numberOfGroups,
      std::optional<platform::Json> numberOfDevices, std::optional<platform::Json> groups,
      std::optional<platform::Json> devices, std::optional<platform::Json> deviceId);
  RIVOZAV_VALUE_FIELD(packetNumber, PacketNumber, 0)
  RIVOZAV_VALUE_FIELD(numberOfGroups, NumberOfGroups, 1)
  RIVOZAV_VALUE_FIELD(numberOfDevices, NumberOfDevices, 2)
  RIVOZAV_VALUE_FIELD(groups, Groups, 3)
  RIVOZAV_VALUE_FIELD(devices, Devices, 4)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 5)
};

// Reply of add and remove; payload "command_status_devices".
class RIVOzavBeaconProxyCommandStatusDevicesResponse
    : public RIVOzavTypedEnvelope<RIVOzavBeaconProxyCommandStatusDevicesResponse,
                                  RIVOzavBeaconProxyCommandStatusDevices> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavBeaconProxyCommandStatusDevicesResponse, Status, 0)
  ElementList commandStatusDevices() const { return elements(); }
  void setCommandStatusDevices(const ElementList& v) { setElements(v); }
};

// Reply of get_status; payload "proxy_status".
class RIVOzavBeaconProxyProxyStatusResponse
    : public RIVOzavTypedEnvelope<RIVOzavBeaconProxyProxyStatusResponse, RIVOzavBeaconProxyProxyStatus> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavBeaconProxyProxyStatusResponse, Status, 0)
  ElementList proxyStatus() const { return elements(); }
  void setProxyStatus(const ElementList& v) { setElements(v); }
};

// Reply of get_devices; payload "devices".
class RIVOzavBeaconProxyDevicesResponse
    : public RIVOzavTypedEnvelope<RIVOzavBeaconProxyDevicesResponse, RIVOzavBeaconProxyDevices> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavBeaconProxyDevicesResponse, Status, 0)
  ElementList devices() const { return elements(); }
  void setDevices(const ElementList& v) { setElements(v); }
};

// The beacon-proxy classes, for the registry.
std::span<const RIVOzavClassDescriptor* const> rivozavBeaconProxyClasses();
