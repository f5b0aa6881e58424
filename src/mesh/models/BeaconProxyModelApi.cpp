/*
 * Controls a device acting as a beacon proxy. It adds and removes the addresses the proxy serves,
 * clears their queues, stops the proxy, reads its counters and reads its list of groups and
 * devices. The three list commands share sendList, which checks and encodes the addresses for the
 * cloud or for Bluetooth; the device answers them with a command status matched by TID. The device
 * list returns in numbered packets, gathered per device in incoming_ until complete and then
 * parsed and delivered. Status replies reach delegates only, because getStatus registers no
 * blocks.
 */
#include "mesh/models/BeaconProxyModelApi.hpp"

#include "mesh/core/DAVEDE.hpp"
#include "mesh/core/MeshLog.hpp"
#include "mesh/models/ModelError.hpp"
#include "platform/Singletons.hpp"

namespace {
constexpr uint8_t kProxyAdd = 0x69, kProxyRemove = 0x6A, kProxyCommandStatus = 0x6B, kProxyGetStatus = 0x6C,
                  kProxyStatus = 0x6D, kProxyGetDevices = 0x6E, kProxyDevices = 0x6F;
// In the count byte, 0x40 marks the first address as a group and 0x80 marks a queue clear. In a
// list packet header, 0x80 marks the last packet.
constexpr uint8_t kProxyGroupFirst = 0x40, kProxyClearQueue = 0x80, kProxyLastPacket = 0x80;
constexpr size_t kProxyStatusLength = 10, kProxyPacketLength = 3, kProxyListHeader = 3;
// Until the last packet sets the real total, 255 keeps the completion check from passing. Packets
// without the last flag carry numbers 0 to 127 only, so at most 128 can be held.
constexpr unsigned kProxyUnknownTotal = 255;

uint16_t proxyLe16(const platform::Bytes& p, size_t at) { return static_cast<uint16_t>(p[at] | (p[at + 1] << 8)); }

std::vector<uint16_t> proxyAddresses(const platform::Bytes& p, size_t from, size_t to) {
  std::vector<uint16_t> out;
  // Reads little-endian addresses from index from up to to; an odd trailing byte is skipped.
  for (size_t at = from; at + 1 < to; at += 2) out.push_back(proxyLe16(p, at));
  return out;
}
}  // namespace

BeaconProxyModelApi& BeaconProxyModelApi::sharedInstance() {
  return platform::ResettableSingleton<BeaconProxyModelApi>::get();
}

std::optional<int> BeaconProxyModelApi::addDevices(uint16_t deviceId, bool firstDeviceIsGroup,
                                                   const std::vector<uint16_t>& addresses, DoneSuccess success,
                                                   FailureBlock failure) {
  return sendList(ListOp::Add, deviceId, firstDeviceIsGroup, addresses, std::move(success), std::move(failure));
}

std::optional<int> BeaconProxyModelApi::removeDevices(uint16_t deviceId, bool firstDeviceIsGroup,
                                                      const std::vector<uint16_t>& addresses, DoneSuccess success,
                                                      FailureBlock failure) {
  return sendList(ListOp::Remove, deviceId, firstDeviceIsGroup, addresses, std::move(success), std::move(failure));
}

std::optional<int> BeaconProxyModelApi::clearQueue(uint16_t deviceId, bool firstDeviceIsGroup,
                                                   const std::vector<uint16_t>& addresses, DoneSuccess success,
                                                   FailureBlock failure) {
  return sendList(ListOp::ClearQueue, deviceId, firstDeviceIsGroup, addresses, std::move(success), std::move(failure));
}

std::optional<int> BeaconProxyModelApi::sendList(ListOp op, uint16_t deviceId, bool firstDeviceIsGroup,
                                                 const std::vector<uint16_t>& addresses, DoneSuccess success,
                                                 FailureBlock failure) {
  // An empty list sends nothing and calls no block. A list longer than kMaxAddresses calls failure
  // instead.
  if (addresses.empty()) return std::nullopt;
  const char* method = op == ListOp::Add ? "addDevices" : op == ListOp::Remove ? "removeDevices" : "clearQueue";
  if (addresses.size() > kMaxAddresses) {
    if (failure)
      failure(platform::Error(kMeshErrorDomain, kModelErrorBeaconProxy,
                              {{"method", std::string(method) + " - at most 4 addresses fit in one message"}}));
    return std::nullopt;
  }
  // The count byte is the number of addresses plus the flags. Three addresses with the first a
  // group, sent as a queue clear, give 0x40 + 0x80 + 3 = 0xC3.
  auto count = static_cast<uint8_t>((firstDeviceIsGroup ? kProxyGroupFirst : 0) +
                                    (op == ListOp::ClearQueue ? kProxyClearQueue : 0) + addresses.size());
  if (!onBluetooth()) {
    platform::Value::Array list;
    for (uint16_t a : addresses) {
      // Queue-clear addresses go to the cloud as whole numbers. Add and remove addresses go as two
      // numbers each, low byte first.
      if (op == ListOp::ClearQueue) {
        list.emplace_back(static_cast<int>(a));
      } else {
        list.emplace_back(a & 0xFF);
        list.emplace_back(a >> 8);
      }
    }
    platform::Value::Map body{{"NumDevices", count}, {"DeviceAddresses", list}};
    // The cloud gets a queue clear as an add, told apart only by the 0x80 flag in NumDevices.
    return sendCommand(method, deviceId, op == ListOp::Remove ? "remove" : "add", body, std::move(success),
                       std::move(failure));
  }
  auto id = assignBlocks(std::move(success), std::move(failure));
  // On Bluetooth too, a queue clear uses the add opcode and differs only in the count byte.
  platform::Bytes message = createPacket(deviceId, op == ListOp::Remove ? kProxyRemove : kProxyAdd, 1);
  message.push_back(count);
  for (uint16_t a : addresses) {
    message.push_back(static_cast<uint8_t>(a));
    message.push_back(static_cast<uint8_t>(a >> 8));
  }
  transmit(message, id, true);
  return id;
}

std::optional<int> BeaconProxyModelApi::stopProxy(uint16_t deviceId, DoneSuccess success, FailureBlock failure) {
  if (!onBluetooth())
    return sendCommand("stopProxy", deviceId, "remove",
                       platform::Value::Map{{"NumDevices", 1}, {"DeviceAddresses", platform::Value::Array{0}}},
                       std::move(success), std::move(failure));
  auto id = assignBlocks(std::move(success), std::move(failure));
  platform::Bytes message = createPacket(deviceId, kProxyRemove, 1);
  // The message is count 1 followed by address 0x0000, sent as a removal.
  for (uint8_t b : {0x01, 0x00, 0x00}) message.push_back(b);
  transmit(message, id, true);
  return id;
}

std::optional<int> BeaconProxyModelApi::sendCommand(const char* operation, uint16_t deviceId, const char* message,
                                                    platform::Value body, DoneSuccess success, FailureBlock failure) {
  return sendRest(operation, deviceId, {message, "POST", std::nullopt, std::move(body), nullptr}, std::move(failure),
                  [deviceId, success](const platform::Value::Map&, int) {
                    if (success) success(deviceId);
                  });
}

void BeaconProxyModelApi::getStatus(uint16_t deviceId) {
  if (!onBluetooth()) {
    // No failure block is given, so a cloud error reaches no caller. Results go to delegates only.
    sendRest("getStatus", deviceId, {"get_status", "GET", std::nullopt, nullptr, "proxy_status"}, nullptr,
             [this](const platform::Value::Map& e, int) {
               BeaconProxyStatus s{static_cast<uint16_t>(intField(e, "NumManagedNodes")),
                                   static_cast<uint8_t>(intField(e, "NumManagedGroups")),
                                   static_cast<uint16_t>(intField(e, "NumQueuedTxMsgs")),
                                   static_cast<uint16_t>(intField(e, "NumQueuedRxMsgs")),
                                   static_cast<uint16_t>(intField(e, "MaxQueueSize"))};
               auto device = static_cast<uint16_t>(intField(e, "DeviceID"));
               forEachDelegate([&](BeaconProxyModelApiDelegate& d) { d.didGetBeaconProxyStatus(device, s); });
             });
    return;
  }
  // No request id is attached; the 0x6D reply reaches delegates through handleResponse.
  transmit(createPacket(deviceId, kProxyGetStatus, 1), std::nullopt, false);
}

std::optional<int> BeaconProxyModelApi::getDevices(uint16_t deviceId, DevicesSuccess success, FailureBlock failure) {
  if (!onBluetooth())
    return sendRest("getDevices", deviceId, {"get_devices", "GET", std::nullopt, nullptr, "devices"},
                    std::move(failure), [this, success](const platform::Value::Map& e, int) {
                      BeaconProxyDevices list;
                      list.numberOfGroups = static_cast<uint8_t>(intField(e, "NumberOfGroups"));
                      list.numberOfDevices = static_cast<uint16_t>(intField(e, "NumberOfDevices"));
                      for (const char* key : {"Groups", "Devices"}) {
                        auto it = e.find(key);
                        // The first character of the key picks the list to fill.
                        std::vector<uint16_t>& into = *key == 'G' ? list.groups : list.devices;
                        if (it != e.end() && it->second.isArray())
                          for (const platform::Value& v : *it->second.asArray())
                            if (auto n = v.asInt()) into.push_back(static_cast<uint16_t>(*n));
                      }
                      auto device = static_cast<uint16_t>(intField(e, "DeviceID"));
                      if (success) success(device, list);
                      forEachDelegate([&](BeaconProxyModelApiDelegate& d) { d.didGetBeaconProxyDevices(device, list); });
                    });
  auto id = assignBlocks(std::move(success), std::move(failure));
  // A new request replaces any list still being gathered for this device.
  DIZBeaconPayload transfer(deviceId, id);
  transfer.totalNumberOfPackets = kProxyUnknownTotal;
  incoming_.insert_or_assign(deviceId, std::move(transfer));
  transmit(createPacket(deviceId, kProxyGetDevices, 1), id, true);
  return id;
}

void BeaconProxyModelApi::receivePacket(const platform::Bytes& p, uint16_t deviceId) {
  auto it = incoming_.find(deviceId);
  if (it == incoming_.end() || p.size() < kProxyPacketLength) return;
  DIZBeaconPayload& transfer = it->second;
  const uint8_t header = p[1];
  uint8_t number = header;
  // Without the last flag, the header byte is the packet number unchanged.
  if (header & kProxyLastPacket) {
    number = header & 0x7F;
    transfer.totalNumberOfPackets = number + 1u;
  }
  // Each packet's data starts at byte 3.
  transfer.receivedPackets[number] = platform::Bytes(p.begin() + kProxyPacketLength, p.end());
  // The list is complete once the number of distinct packets held equals the total. So earlier
  // packets may still arrive after the last one.
  if (transfer.receivedPackets.size() != transfer.totalNumberOfPackets) return;
  platform::Bytes joined;
  for (const auto& [n, chunk] : transfer.receivedPackets) joined.insert(joined.end(), chunk.begin(), chunk.end());
  const std::optional<int> requestId = transfer.meshRequestId;
  // The transfer is erased before parsing, so a malformed list ends it without calling any block.
  incoming_.erase(it);
  if (joined.size() < kProxyListHeader) return;
  BeaconProxyDevices list;
  list.numberOfGroups = joined[0];
  list.numberOfDevices = proxyLe16(joined, 1);
  // The joined layout is: group count at 0, device count at 1 and 2, two bytes per group, then the
  // devices. With 2 groups, the devices start at byte 7.
  const size_t groupsEnd = kProxyListHeader + 2u * list.numberOfGroups;
  if (joined.size() < groupsEnd) return;  // a list shorter than its groups is dropped
  list.groups = proxyAddresses(joined, kProxyListHeader, groupsEnd);
  if (list.numberOfDevices) {
    // A device count that disagrees with the remaining bytes is only logged. All remaining bytes
    // are read as devices either way.
    MESH_LOG(joined.size() - groupsEnd == 2u * list.numberOfDevices ? "devices data is correct"
                                                                      : "devices data is NOT correct");
    list.devices = proxyAddresses(joined, groupsEnd, joined.size());
  }
  deliver(deviceId, list, requestId);
}

void BeaconProxyModelApi::deliver(uint16_t deviceId, const BeaconProxyDevices& list, std::optional<int> requestId) {
  if (requestId) completeRequest<DevicesSuccess>(*requestId, deviceId, list);
  forEachDelegate([&](BeaconProxyModelApiDelegate& d) { d.didGetBeaconProxyDevices(deviceId, list); });
  // Without a request id there are no blocks to clean and no resends to cancel.
  if (!requestId) return;
  cleanBlocks(requestId);
  DAVEDE::sharedInstance().cancelRetriesForMeshId(requestId);  // no reply of this list ends the resends
}

void BeaconProxyModelApi::handleResponse(const platform::Bytes& p, uint16_t deviceId) {
  if (p.empty()) return;
  switch (p[0]) {
    case kProxyCommandStatus: {
      // Any command status of at least two bytes completes the request named by its last byte; its
      // other bytes are not read.
      if (p.size() < 2) return;
      const int tid = p.back();
      completeRequest<DoneSuccess>(tid, deviceId);
      cleanBlocks(tid);
      return;
    }
    case kProxyStatus: {
      if (!longEnough(p, kProxyStatusLength)) return;
      // Layout: managed nodes at 1 and 2, groups at 3, queued transmit messages at 4 and 5, queued
      // receive messages at 6 and 7, and maximum queue size at 8 and 9.
      BeaconProxyStatus s{proxyLe16(p, 1), p[3], proxyLe16(p, 4), proxyLe16(p, 6), proxyLe16(p, 8)};
      forEachDelegate([&](BeaconProxyModelApiDelegate& d) { d.didGetBeaconProxyStatus(deviceId, s); });
      return;
    }
    case kProxyDevices:
      return receivePacket(p, deviceId);
    default:
      MESH_LOG("Beacon Model: Unrecognised response " + std::to_string(p[0]));
  }
}
