#pragma once
// Where the transport hands the association frames it takes in: device
// announcements and association replies go to the device registry, a public
// network key and a key and IV status request to the service's delegates.
// The phone's own responder and re-keying are not wired here.
#include "mesh/core/DIZMASPReceiver.hpp"

class MeshMaspReceiver : public DIZMASPReceiver {
 public:
  void updateAppearance(const platform::Bytes& deviceHash, uint32_t appearance,
                        const platform::Bytes& shortName) override;
  void createDevice(const platform::Bytes& uuid, const platform::Value& rssi) override;
  void processMasp(const platform::Bytes& frame) override;
  void didGetPublicNetworkkey(const platform::Bytes& key) override;
  void didRequestKeyIvStatus(uint16_t deviceId, const platform::Bytes& signature) override;
};
