#include "mesh/core/MeshServiceApi.hpp"

#include <algorithm>

#include "mesh/core/DAVEDE.hpp"
#include "platform/Singletons.hpp"

MeshServiceApi& MeshServiceApi::sharedInstance() { return platform::ResettableSingleton<MeshServiceApi>::get(); }

void MeshServiceApi::addDelegate(MeshServiceApiDelegate* delegate) {
  if (!delegate) return;
  std::lock_guard lock(delegatesLock_);
  if (std::find(delegates_.begin(), delegates_.end(), delegate) == delegates_.end()) delegates_.push_back(delegate);
}

void MeshServiceApi::removeDelegate(MeshServiceApiDelegate* delegate) {
  std::lock_guard lock(delegatesLock_);
  std::erase(delegates_, delegate);
}

std::vector<MeshServiceApiDelegate*> MeshServiceApi::delegates() const {
  std::lock_guard lock(delegatesLock_);
  return delegates_;
}

bool MeshServiceApi::hasDelegate(const MeshServiceApiDelegate* delegate) const {
  std::lock_guard lock(delegatesLock_);
  return std::find(delegates_.begin(), delegates_.end(), delegate) != delegates_.end();
}

int MeshServiceApi::processMeshAdvert(const MeshAdvert& advert, std::optional<int> rssi) {
  std::lock_guard lock(lock_);
  return DAVEDE::sharedInstance().processMeshAdvert(advert, rssi);
}

void MeshServiceApi::connectBridge(const std::shared_ptr<platform::Peripheral>& peripheral,
                                   std::optional<int> listenMode) {
  std::lock_guard lock(lock_);
  if (peripheral) DAVEDE::sharedInstance().savePeripheral(peripheral, listenMode);
}

void MeshServiceApi::disconnectBridge(const std::shared_ptr<platform::Peripheral>& peripheral) {
  std::lock_guard lock(lock_);
  if (peripheral) DAVEDE::sharedInstance().removePeripheral(peripheral);
}

void MeshServiceApi::setContinuousLeScanEnabled(bool enabled) {
  std::lock_guard lock(lock_);
  DAVEDE::ScannerSubscriber self{static_cast<const void*>(this)};
  if (enabled)
    DAVEDE::sharedInstance().startScan(self);
  else
    DAVEDE::sharedInstance().stopScan(self);
}
