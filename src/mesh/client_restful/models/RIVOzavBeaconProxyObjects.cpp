/*
 * Defines the descriptors of the beacon-proxy messages and the factories that fill them. Each
 * descriptor pairs a class name with its field table and a make function, and is built once, on
 * its first call. The factories pass their arguments to create in the table's order, which is the
 * order the header's accessors index. rivozavBeaconProxyClasses gathers all ten descriptors for
 * the registry.
 */
#include "mesh/client_restful/models/RIVOzavBeaconProxyObjects.hpp"

#include <array>

using platform::Json;

const RIVOzavClassDescriptor& RIVOzavBeaconProxyAddRequest::descriptor() {
  // Add and remove share the base template's kFields, so only the class name tells their
  // descriptors apart; a field change in the template alters both requests.
  static const RIVOzavClassDescriptor d{"RIVOzavBeaconProxyAddRequest", kFields, &make};
  return d;
}

const RIVOzavClassDescriptor& RIVOzavBeaconProxyRemoveRequest::descriptor() {
  static const RIVOzavClassDescriptor d{"RIVOzavBeaconProxyRemoveRequest", kFields, &make};
  return d;
}

// Get-status, get-devices and the command-reply element carry no fields, yet each still gets a
// descriptor so it can appear in the class list below.
RIVOZAV_EMPTY_DESCRIPTOR(RIVOzavBeaconProxyGetStatusRequest)
RIVOZAV_EMPTY_DESCRIPTOR(RIVOzavBeaconProxyGetDevicesRequest)
RIVOZAV_EMPTY_DESCRIPTOR(RIVOzavBeaconProxyCommandStatusDevices)

RIVOZAV_DESCRIPTOR(RIVOzavBeaconProxyProxyStatus, RIVOZAV_VALUE("numManagedNodes", "NumManagedNodes"),
                   RIVOZAV_VALUE("numManagedGroups", "NumManagedGroups"),
                   RIVOZAV_VALUE("numQueuedTxMsgs", "NumQueuedTxMsgs"),
                   RIVOZAV_VALUE("numQueuedRxMsgs", "NumQueuedRxMsgs"), RIVOZAV_VALUE("maxQueueSize", "MaxQueueSize"),
                   RIVOZAV_VALUE("deviceId", "DeviceID"))

std::shared_ptr<RIVOzavBeaconProxyProxyStatus> RIVOzavBeaconProxyProxyStatus::initWithnumManagedNodes(
    std::optional<Json> numManagedNodes, std::optional<Json> numManagedGroups, std::optional<Json> numQueuedTxMsgs,
    std::optional<Json> numQueuedRxMsgs, std::optional<Json> maxQueueSize, std::optional<Json> deviceId) {
  // Position i fills field i, so numManagedNodes lands at index 0 and deviceId at 5, matching the
  // header's RIVOZAV_VALUE_FIELD indices.
  return create({rivozavPlain(std::move(numManagedNodes)), rivozavPlain(std::move(numManagedGroups)),
                 rivozavPlain(std::move(numQueuedTxMsgs)), rivozavPlain(std::move(numQueuedRxMsgs)),
                 rivozavPlain(std::move(maxQueueSize)), rivozavPlain(std::move(deviceId))});
}

RIVOZAV_DESCRIPTOR(RIVOzavBeaconProxyDevices, RIVOZAV_VALUE("packetNumber", "PacketNumber"),
                   RIVOZAV_VALUE("numberOfGroups", "NumberOfGroups"),
                   RIVOZAV_VALUE("numberOfDevices", "NumberOfDevices"), RIVOZAV_VALUE("groups", "Groups"),
                   RIVOZAV_VALUE("devices", "Devices"), RIVOZAV_VALUE("deviceId", "DeviceID"))

std::shared_ptr<RIVOzavBeaconProxyDevices> RIVOzavBeaconProxyDevices::initWithpacketNumber(
    std::optional<Json> packetNumber, std::optional<Json> numberOfGroups, std::optional<Json> numberOfDevices,
    std::optional<Json> groups, std::optional<Json> devices, std::optional<Json> deviceId) {
  // Same rule: packetNumber at 0 through deviceId at 5, in the descriptor's order.
  return create({rivozavPlain(std::move(packetNumber)), rivozavPlain(std::move(numberOfGroups)),
                 rivozavPlain(std::move(numberOfDevices)), rivozavPlain(std::move(groups)),
                 rivozavPlain(std::move(devices)), rivozavPlain(std::move(deviceId))});
}

// Each envelope names its payload's camelCase name, its wire key and, last, the element class the
// payload list holds.
RIVOZAV_DESCRIPTOR(RIVOzavBeaconProxyCommandStatusDevicesResponse,
                   RIVOZAV_ENVELOPE_FIELDS("commandStatusDevices", "command_status_devices",
                                           RIVOzavBeaconProxyCommandStatusDevices))
RIVOZAV_DESCRIPTOR(RIVOzavBeaconProxyProxyStatusResponse,
                   RIVOZAV_ENVELOPE_FIELDS("proxyStatus", "proxy_status", RIVOzavBeaconProxyProxyStatus))
RIVOZAV_DESCRIPTOR(RIVOzavBeaconProxyDevicesResponse,
                   RIVOZAV_ENVELOPE_FIELDS("devices", "devices", RIVOzavBeaconProxyDevices))

std::span<const RIVOzavClassDescriptor* const> rivozavBeaconProxyClasses() {
  // The array is static and holds pointers to function-local static descriptors, so the returned
  // span stays valid after the call; the first call here also builds every listed descriptor not
  // yet built.
  static const std::array classes = {
      &RIVOzavBeaconProxyAddRequest::descriptor(),
      &RIVOzavBeaconProxyRemoveRequest::descriptor(),
      &RIVOzavBeaconProxyGetStatusRequest::descriptor(),
      &RIVOzavBeaconProxyGetDevicesRequest::descriptor(),
      &RIVOzavBeaconProxyCommandStatusDevices::descriptor(),
      &RIVOzavBeaconProxyProxyStatus::descriptor(),
      &RIVOzavBeaconProxyDevices::descriptor(),
      &RIVOzavBeaconProxyCommandStatusDevicesResponse::descriptor(),
      &RIVOzavBeaconProxyProxyStatusResponse::descriptor(),
      &RIVOzavBeaconProxyDevicesResponse::descriptor(),
  };
  return classes;
}
