#include "mesh/core/MeshMaspReceiver.hpp"

#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/core/MeshServiceApi.hpp"

void MeshMaspReceiver::updateAppearance(const platform::Bytes& deviceHash, uint32_t appearance,
                                        const platform::Bytes& shortName) {
  DIZDeviceManager::sharedInstance().updateAppearance(deviceHash, appearance, shortName);
}

void MeshMaspReceiver::createDevice(const platform::Bytes& uuid, const platform::Value& rssi) {
  std::optional<int> strength;
  if (auto v = rssi.asInt()) strength = static_cast<int>(*v);
  DIZDeviceManager::sharedInstance().createDevice(uuid, strength);
}

void MeshMaspReceiver::processMasp(const platform::Bytes& frame) { DIZDeviceManager::sharedInstance().processMasp(frame); }

void MeshMaspReceiver::didGetPublicNetworkkey(const platform::Bytes& key) {
  for (auto* delegate : MeshServiceApi::sharedInstance().delegates()) delegate->didGetPublicNetworkkey(key);
}

void MeshMaspReceiver::didRequestKeyIvStatus(uint16_t deviceId, const platform::Bytes& signature) {
  for (auto* delegate : MeshServiceApi::sharedInstance().delegates()) delegate->didRequestKeyIvStatus(deviceId, signature);
}
