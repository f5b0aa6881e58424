/*
 * Forwards each frame to a singleton. Appearance, device creation, association replies and
 * re-keying traffic go to DIZDeviceManager, and self-association goes to DIZPhoneDevice. The
 * public network key and status requests reach the MeshServiceApi delegates through the main
 * queue.
 */
#include "mesh/core/MeshMaspReceiver.hpp"

#include "mesh/core/DIZDevice.hpp"
#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/core/DIZPhoneDevice.hpp"
#include "mesh/core/MeshServiceApi.hpp"

void MeshMaspReceiver::updateAppearance(const platform::Bytes& deviceHash, uint32_t appearance,
                                        const platform::Bytes& shortName) {
  DIZDeviceManager::sharedInstance().updateAppearance(deviceHash, appearance, shortName);
}

void MeshMaspReceiver::createDevice(const platform::Bytes& uuid, const platform::Value& rssi) {
  std::optional<int> strength;
  // An RSSI value that is not an integer is passed on as no strength.
  if (auto v = rssi.asInt()) strength = static_cast<int>(*v);
  DIZDeviceManager::sharedInstance().createDevice(uuid, strength);
}

void MeshMaspReceiver::updateSelfAssociation(const platform::Bytes& frame) {
  DIZPhoneDevice::sharedInstance().updateSelfAssociation(frame);
}

void MeshMaspReceiver::processMasp(const platform::Bytes& frame) { DIZDeviceManager::sharedInstance().processMasp(frame); }

void MeshMaspReceiver::didGetPublicNetworkkey(const platform::Bytes& key) {
  // The key is captured by value, so the queued call still has it after this method has returned.
  MeshServiceApi::sharedInstance().toDelegatesLater([key](MeshServiceApiDelegate& d) { d.didGetPublicNetworkkey(key); });
}

void MeshMaspReceiver::didRequestKeyIvStatus(uint16_t deviceId, const platform::Bytes& signature) {
  MeshServiceApi::sharedInstance().toDelegatesLater(
      [deviceId, signature](MeshServiceApiDelegate& d) { d.didRequestKeyIvStatus(deviceId, signature); });
}

void MeshMaspReceiver::updateNetworkSecurityInboundMasp(uint16_t deviceId, const platform::Bytes& frame) {
  DIZDeviceManager::sharedInstance().getDeviceFromId(static_cast<long long>(deviceId))->updateNetworkSecurityInboundMasp(frame);
}
