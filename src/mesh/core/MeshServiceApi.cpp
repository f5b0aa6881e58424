// The service's delegates, the central's hand-over, bridges, keys and the
// transport's settings. Association, re-keying and reset are in
// MeshServiceApiAssociation.cpp, the bearer and the cloud in
// MeshServiceApiCloud.cpp.
#include "mesh/core/MeshServiceApi.hpp"

#include <algorithm>

#include "mesh/core/DAVEDE.hpp"
#include "mesh/core/MeshCloudClient.hpp"
#include "mesh/core/MeshError.hpp"
#include "mesh/core/MeshThread.hpp"
#include "mesh/core/StringHMAC.hpp"
#include "platform/Dispatch.hpp"
#include "platform/Singletons.hpp"

MeshServiceApi& MeshServiceApi::sharedInstance() { return platform::ResettableSingleton<MeshServiceApi>::get(); }

// --- Delegates -----------------------------------------------------------------

void MeshServiceApi::addDelegate(MeshServiceApiDelegate* delegate) {
  assertMeshThread();
  // Null and already-registered delegates are ignored, so each delegate is listed once and
  // receives each call once.
  if (delegate && !hasDelegate(delegate)) delegates_.push_back(delegate);
}

void MeshServiceApi::removeDelegate(MeshServiceApiDelegate* delegate) {
  assertMeshThread();
  // Removing a delegate also stops calls already queued for it, because toDelegateLater checks
  // membership when the call runs.
  std::erase(delegates_, delegate);
}

bool MeshServiceApi::hasDelegate(const MeshServiceApiDelegate* delegate) const {
  return std::find(delegates_.begin(), delegates_.end(), delegate) != delegates_.end();
}

void MeshServiceApi::toDelegatesLater(std::function<void(MeshServiceApiDelegate&)> call, std::function<void()> after) {
  // Queues one separate call for each delegate registered now; `after` therefore runs once per
  // delegate, not once overall.
  for (MeshServiceApiDelegate* delegate : delegates_) toDelegateLater(delegate, call, after);
}

void MeshServiceApi::toDelegateLater(MeshServiceApiDelegate* delegate, std::function<void(MeshServiceApiDelegate&)> call,
                                     std::function<void()> after) {
  // The delegate is held by raw pointer. The membership check at run time skips a delegate removed
  // in the meantime, but `after` still runs.
  platform::DispatchQueue::main().async([delegate, call = std::move(call), after = std::move(after)] {
    if (MeshServiceApi::sharedInstance().hasDelegate(delegate)) call(*delegate);
    if (after) after();
  });
}

// --- The central's hand-over and bridges -----------------------------------------

int MeshServiceApi::processMeshAdvert(const MeshAdvert& advert, std::optional<int> rssi) {
  assertMeshThread();
  return DAVEDE::sharedInstance().processMeshAdvert(advert, rssi);
}

void MeshServiceApi::connectBridge(const std::shared_ptr<platform::Peripheral>& peripheral,
                                   std::optional<int> listenMode) {
  assertMeshThread();
  if (peripheral) DAVEDE::sharedInstance().savePeripheral(peripheral, listenMode);
}

void MeshServiceApi::disconnectBridge(const std::shared_ptr<platform::Peripheral>& peripheral) {
  assertMeshThread();
  if (peripheral) DAVEDE::sharedInstance().removePeripheral(peripheral);
}

void MeshServiceApi::setContinuousLeScanEnabled(bool enabled) {
  assertMeshThread();
  // The scanner subscriber is keyed by this object's address, so the enable and disable calls name
  // the same subscriber.
  DAVEDE::ScannerSubscriber self{static_cast<const void*>(this)};
  if (enabled)
    DAVEDE::sharedInstance().startScan(self);
  else
    DAVEDE::sharedInstance().stopScan(self);
}

// --- Network keys ------------------------------------------------------------------

void MeshServiceApi::setNetworkPassPhrase(const platform::SecretText& passPhrase) {
  assertMeshThread();
  DIZDeviceManager::sharedInstance().setNetworkKeyFromString(passPhrase);
  // The key is set first, and the mesh id is then derived from the same pass phrase; an absent id
  // leaves the stored one unchanged.
  setContextMeshId(StringHMAC::meshIdGenerator(StringHMAC::meshIdKey(), passPhrase.text()));
}

void MeshServiceApi::forgetNetworkPassPhrase() {
  assertMeshThread();
  DIZDeviceManager::sharedInstance().forgetNetworkPassPhrase();
  // The cloud session is ended as well, since its keys belong to the network that is being
  // forgotten.
  if (auto client = cloudClient()) client->forgetAuthentication();
}

bool MeshServiceApi::setNetworkKey(const platform::Bytes& key) {
  assertMeshThread();
  // A key the manager refuses leaves the mesh id as it was.
  if (!DIZDeviceManager::sharedInstance().setNetworkKey(key)) return false;
  setContextMeshId(StringHMAC::meshIdGenerator(StringHMAC::meshIdKey(), platform::ByteView(key)));
  return true;
}

void MeshServiceApi::setContextMeshId(const std::optional<std::string>& meshId) {
  if (!meshId) return;
  // With a cloud client registered, the id is kept only in the client; meshId_ holds it only while
  // no client is registered, and getMeshId reads from the same place.
  if (cloudClient_)
    cloudClient_->setMeshId(*meshId);
  else
    meshId_ = *meshId;
}

std::string MeshServiceApi::getMeshId() const { return cloudClient_ ? cloudClient_->meshId() : meshId_; }

bool MeshServiceApi::setNetworkIv(const platform::Bytes& iv) {
  assertMeshThread();
  return DIZDeviceManager::sharedInstance().setNetworkIv(iv);
}

platform::Bytes MeshServiceApi::getNetworkIv() const { return DIZDeviceManager::sharedInstance().networkIv(); }

// --- Transport settings ---------------------------------------------------------------

void MeshServiceApi::setControllerAddress(uint16_t address) {
  assertMeshThread();
  DIZDeviceManager::sharedInstance().setHostIdNumber(address);
}

uint16_t MeshServiceApi::getControllerAddress() const { return DAVEDE::sharedInstance().getHostId(); }

void MeshServiceApi::setResendInterval(int milliseconds) {
  assertMeshThread();
  DIZDeviceManager::sharedInstance().setMeshRetryInterval(milliseconds);
}

void MeshServiceApi::setRetryCount(int count) {
  assertMeshThread();
  DIZDeviceManager::sharedInstance().setMeshRetries(count);
  setRepeats(count);
}

bool MeshServiceApi::cancelTransaction(int requestId) {
  assertMeshThread();
  return DAVEDE::sharedInstance().killTransaction(requestId);
}

void MeshServiceApi::setTTL(uint8_t ttl) {
  assertMeshThread();
  DAVEDE::sharedInstance().setTtlValue(ttl);
}

uint8_t MeshServiceApi::getTTL() const { return DAVEDE::sharedInstance().ttlValue(); }

uint32_t MeshServiceApi::getSequenceNumber() const { return DAVEDE::sharedInstance().sequenceNumber(); }

void MeshServiceApi::setSequenceNumber(uint32_t value, FailureBlock failure) {
  assertMeshThread();
  // Sequence numbers are 24 bits. 0xFFFFFF is accepted, while 0x1000000 is refused with error
  // 1012, which is reported only when a failure block was given.
  if (value > 0xFFFFFF) {
    if (failure)
      failure(platform::Error(kMeshErrorDomain, kMeshErrorRefused,
                              {{"sequenceNumber", "Sequence number must be in the range 0x0 to 0xffffff"},
                               {kServiceClassKey, "setSequenceNumber"}}));
    return;
  }
  DAVEDE::sharedInstance().setSequenceNumber(value);
}
