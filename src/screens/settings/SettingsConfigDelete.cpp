// Deleting the place's configuration from the configuration menu.
//
// The connections to the devices stop while the cloud deletes the place; when
// the cloud does not confirm, they start again, so the phone keeps control of
// the devices. After a confirmed delete the new-place screen opens only once
// the cache is emptied and the place's defaults are gone, so a late wipe
// cannot remove what the new place's flow writes.
#include "app/model/CurrentPlace.hpp"
#include "app/model/StoredKeys.hpp"
#include "cache/CacheManager.hpp"
#include "cloud/UserProfileNetworkInterface.hpp"
#include "connectivity/BLEManager.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/WiFiManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ProgressHUD.hpp"
#include "screens/common/CloudReplyReading.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "screens/places/HomeNameViewController.hpp"
#include "screens/settings/SettingsConfigViewController.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/Helper.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/StoredPlace.hpp"
#include "utilities/ViewControllerExtensions.hpp"

using namespace platform::ui;
using platform::whileAlive;

namespace {

void stopDeviceConnections() {
  auto& connectivity = ConnectivityManager::shared();
  connectivity.bleManager.stopConnection();
  connectivity.wifiManager.stopConnection();
}

void removeDeletedPlaceDefaults() {
  auto& defaults = platform::UserDefaults::standard();
  for (const char* key : {user_default::kIsConfigDone, user_default::kCurrentPlaceUid, user_default::kPlaceAuthUID})
    defaults.remove(key);
}

// Empties the cache (when open) and removes the place's defaults, then runs
// `done` on the main queue. Nothing is cleared without a place identifier.
void clearDeletedPlaceData(std::function<void()> done) {
  auto& cache = CacheManager::shared();
  if (!currentPlaceUidIfPresent() || !cache.connection()) {
    if (currentPlaceUidIfPresent()) removeDeletedPlaceDefaults();
    return done();
  }
  cache.deleteAll([done = std::move(done)](bool) {
    removeDeletedPlaceDefaults();
    platform::DispatchQueue::main().async(done);
  });
}

}  // namespace

void SettingsConfigViewController::confirmDelete() {
  auto alert = std::make_shared<AlertController>(
      "Warning",
      "Are you sure you want to delete? All your configured switches will be deleted and you will be redirected to "
      "create a new place!",
      AlertController::Style::Alert);
  alert->addAction(std::make_shared<AlertAction>("CANCEL", AlertAction::Style::Default));
  alert->addAction(std::make_shared<AlertAction>(
      "OK", AlertAction::Style::Default,
      whileAlive(this, [](SettingsConfigViewController& self, AlertAction&) { self.deleteConfiguration(); })));
  present(alert, false);
}

void SettingsConfigViewController::deleteConfiguration() {
  if (!Reachability::isConnectedToNetwork()) return showConnectionUnsuccessfulAlert(*this);
  const auto place = currentPlaceUidIfPresent();
  if (!place) return;
  stopDeviceConnections();
  ProgressView::showWithStatus("Deleting...");
  auto self = std::dynamic_pointer_cast<SettingsConfigViewController>(shared_from_this());
  UserProfileNetworkInterface::shared().deletePlace(
      *place, [self](CloudReply reply) { self->handleDeleteResponse(reply); });
}

void SettingsConfigViewController::handleDeleteResponse(const CloudReply& reply) {
  ProgressView::hide();
  const auto read = readReply(reply);
  if (read.is(ReadReply::Kind::success)) {
    auto self = std::dynamic_pointer_cast<SettingsConfigViewController>(shared_from_this());
    platform::DispatchQueue::main().async([self] { self->didDeletePlace(); });
    return;
  }
  if (read.is(ReadReply::Kind::other)) {
    ProgressView::showError(std::string(kFailedTryAgain));
    platform::DispatchQueue::main().async([] { ProgressHUD::dismiss(kMessageSeconds); });
  } else {
    Helper::showToast(read.message);
  }
  // The place still exists: control of its devices comes back.
  ConnectivityManager::shared().setup();
}

void SettingsConfigViewController::didDeletePlace() {
  stopDeviceConnections();
  auto self = std::dynamic_pointer_cast<SettingsConfigViewController>(shared_from_this());
  clearDeletedPlaceData([self] { self->showNewPlace(); });
}

void SettingsConfigViewController::showNewPlace() {
  deleteAllMeshPlaces();
  auto& defaults = platform::UserDefaults::standard();
  for (const char* flag : {user_default::kIsBleDeviceExist, user_default::kIsGatewayExist, user_default::kIsWifiDevice,
                           user_default::kConfigProcess})
    defaults.set(flag, false);
  ProgressHUD::showSuccess(std::string(kDeletedPlace));
  ProgressHUD::dismiss(kMessageSeconds);
  setTabBarHidden(*this, true);
  auto screen = HomeNameViewController::instantiate();
  auto* navigation = navigationController();
  if (!screen || !navigation) return;
  navigation->pushViewController(screen, false);
  AnalyticsManager::shared().logEvent("deleted_configuration");
}
