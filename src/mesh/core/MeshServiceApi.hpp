#pragma once
// The front door of the mesh library. This holds the part that the registry
// and the transport report through, and the entries by which the Bluetooth
// central hands in what it receives and takes bridges into and out of use:
// the delegate set, the central, processMeshAdvert, connectBridge,
// disconnectBridge and continuous scanning.
//
// Delegates are not owned: a delegate removes itself before it goes away.
// Reports go to the delegates in the order they were added.
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "mesh/core/MeshAdvert.hpp"
#include "mesh/core/MeshServiceApiDelegate.hpp"
#include "mesh/core/ZUZozevApi.hpp"

namespace platform {
class CentralManager;
class Peripheral;
}  // namespace platform

class MeshServiceApi : public ZUZozevApi {
 public:
  static MeshServiceApi& sharedInstance();

  void addDelegate(MeshServiceApiDelegate* delegate);
  void removeDelegate(MeshServiceApiDelegate* delegate);
  std::vector<MeshServiceApiDelegate*> delegates() const;
  bool hasDelegate(const MeshServiceApiDelegate* delegate) const;

  // The application's central; held weakly (it exists while the app holds it).
  std::shared_ptr<platform::CentralManager> centralManager() const { return centralManager_.lock(); }
  void setCentralManager(const std::shared_ptr<platform::CentralManager>& central) { centralManager_ = central; }

  // Everything the central receives: 0 nothing for the mesh, 1 a bridge
  // advertisement, 2 a mesh packet taken in, 3 an advertisement of a known
  // bridge.
  int processMeshAdvert(const MeshAdvert& advert, std::optional<int> rssi);
  // Takes a connected bridge into use with the listen mode of the settings
  // (0 no notifications, 2 notifications without scanner reports).
  void connectBridge(const std::shared_ptr<platform::Peripheral>& peripheral, std::optional<int> listenMode);
  void disconnectBridge(const std::shared_ptr<platform::Peripheral>& peripheral);
  // Keeps the scanner wanted (YES) or no longer (NO) for the service itself.
  void setContinuousLeScanEnabled(bool enabled);

 private:
  mutable std::recursive_mutex lock_;
  mutable std::mutex delegatesLock_;
  std::vector<MeshServiceApiDelegate*> delegates_;
  std::weak_ptr<platform::CentralManager> centralManager_;
};
