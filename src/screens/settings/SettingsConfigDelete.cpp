// Deleting the place's configuration from the configuration menu.
//
// The connections to the devices stop while the cloud deletes the place; when
// the cloud does not confirm, they start again, so the phone keeps control of
// the devices. After a confirmed delete the new-place screen opens only once
// the cache is emptied and the place's defaults are gone, so a late wipe
// cannot remove what the new place's flow writes.
#include "app/model/CurrentPlace.hpp"
#include "cloud/UserProfileNetworkInterface.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ProgressHUD.hpp"
#include "screens/common/CloudReplyReading.hpp"
#include "screens/common/LocalDataWipe.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "screens/places/HomeNameViewController.hpp"
#include "screens/settings/SettingsConfigViewController.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/Helper.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/ViewControllerExtensions.hpp"

using namespace platform::ui;
using platform::whileAlive;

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
  local_data::stopDeviceConnections();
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
  // The user's session stays: the connections stop again, and only the mesh
  // places and the set-up flags go before the place's data.
  local_data::wipeSession({});
  auto self = std::dynamic_pointer_cast<SettingsConfigViewController>(shared_from_this());
  local_data::wipePlace({.onlyWithCurrentPlace = true}, [self] { self->showNewPlace(); });
}

void SettingsConfigViewController::showNewPlace() {
  ProgressHUD::showSuccess(std::string(kDeletedPlace));
  ProgressHUD::dismiss(kMessageSeconds);
  setTabBarHidden(*this, true);
  auto screen = HomeNameViewController::instantiate();
  auto* navigation = navigationController();
  if (!screen || !navigation) return;
  navigation->pushViewController(screen, false);
  AnalyticsManager::shared().logEvent("deleted_configuration");
}
