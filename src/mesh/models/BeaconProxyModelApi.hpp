#pragma once
// The beacon proxy model: the device and group addresses a proxy manages
// (0x69 add, also the clear-queue form; 0x6A remove, also the stop form ->
// 0x6B with TID), its status (0x6C -> 0x6D, no TID, delegates only) and its
// list of managed groups and devices (0x6E -> 0x6F packets, joined by
// packet number; the packet with bit 7 set is the last). One message holds
// at most 4 addresses; more are refused (1004) rather than cut.
//
// State: `incoming_` (proxy -> the device list being gathered; a new get
// replaces it). Transitions: getDevices creates it; the last missing 0x6F
// packet completes and removes it [receivePacket]. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "mesh/models/DIZBeaconPayload.hpp"
#include "mesh/models/ModelApi.hpp"

struct BeaconProxyStatus {
  uint16_t numberOfManagedNodes = 0;
  uint8_t numberOfManagedGroups = 0;
  uint16_t numberOfQueuedTxMessages = 0, numberOfQueuedRxMessages = 0, maxQueueSize = 0;
};

struct BeaconProxyDevices {
  uint8_t numberOfGroups = 0;
  uint16_t numberOfDevices = 0;
  std::vector<uint16_t> groups, devices;
};

class BeaconProxyModelApiDelegate {
 public:
  virtual ~BeaconProxyModelApiDelegate() = default;
  virtual void didGetBeaconProxyStatus(uint16_t /*deviceId*/, const BeaconProxyStatus& /*status*/) {}
  virtual void didGetBeaconProxyDevices(uint16_t /*deviceId*/, const BeaconProxyDevices& /*list*/) {}
};

class BeaconProxyModelApi : public ModelApi<BeaconProxyModelApiDelegate> {
 public:
  using DoneSuccess = std::function<void(uint16_t deviceId)>;
  using DevicesSuccess = std::function<void(uint16_t deviceId, const BeaconProxyDevices& list)>;
  static constexpr size_t kMaxAddresses = 4;

  static BeaconProxyModelApi& sharedInstance();
  BeaconProxyModelApi() : ModelApi("Beacon Proxy", "beacon_proxy") {}

  void handleResponse(const platform::Bytes& payload, uint16_t deviceId) override;

  std::optional<int> addDevices(uint16_t deviceId, bool firstDeviceIsGroup, const std::vector<uint16_t>& addresses,
                                DoneSuccess success, FailureBlock failure);
  std::optional<int> removeDevices(uint16_t deviceId, bool firstDeviceIsGroup, const std::vector<uint16_t>& addresses,
                                   DoneSuccess success, FailureBlock failure);
  std::optional<int> clearQueue(uint16_t deviceId, bool firstDeviceIsGroup, const std::vector<uint16_t>& addresses,
                                DoneSuccess success, FailureBlock failure);
  std::optional<int> stopProxy(uint16_t deviceId, DoneSuccess success, FailureBlock failure);
  void getStatus(uint16_t deviceId);
  std::optional<int> getDevices(uint16_t deviceId, DevicesSuccess success, FailureBlock failure);

  bool gathering(uint16_t deviceId) const { return incoming_.count(deviceId) != 0; }

 private:
  enum class ListOp { Add, Remove, ClearQueue };
  std::optional<int> sendList(ListOp op, uint16_t deviceId, bool firstDeviceIsGroup,
                              const std::vector<uint16_t>& addresses, DoneSuccess success, FailureBlock failure);
  std::optional<int> sendCommand(const char* operation, uint16_t deviceId, const char* message, platform::Value body,
                                 DoneSuccess success, FailureBlock failure);
  void receivePacket(const platform::Bytes& p, uint16_t deviceId);
  void deliver(uint16_t deviceId, const BeaconProxyDevices& list, std::optional<int> requestId);

  std::map<uint16_t, DIZBeaconPayload> incoming_;
};
