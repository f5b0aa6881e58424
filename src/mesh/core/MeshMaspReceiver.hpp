#pragma once
// Where the transport hands the association frames it takes in: device
// announcements and association replies go to the device registry, requests
// to the phone as a device go to its responder, re-keying traffic to the
// record of its device id, and a public network key or a key and IV status
// request to the service's delegates, one queued call per delegate on the
// main queue.
//
// Thread: the main thread only.
#include "mesh/core/DIZMASPReceiver.hpp"

class MeshMaspReceiver : public DIZMASPReceiver {
 public:
  void updateAppearance(const platform::Bytes& deviceHash, uint32_t appearance,
                        const platform::Bytes& shortName) override;
  void createDevice(const platform::Bytes& uuid, const platform::Value& rssi) override;
  void updateSelfAssociation(const platform::Bytes& frame) override;
  void processMasp(const platform::Bytes& frame) override;
  void didGetPublicNetworkkey(const platform::Bytes& key) override;
  void didRequestKeyIvStatus(uint16_t deviceId, const platform::Bytes& signature) override;
  void updateNetworkSecurityInboundMasp(uint16_t deviceId, const platform::Bytes& frame) override;
};
