/*
 * Holds the name row of the naming form and carries each Done through validation, the cache and
 * the upload of pending records. The constructor notes the device's current name, which the save
 * methods compare against so they can finish early. setValue() writes a typed name straight onto
 * the opener's device object and rebuilds the row. Probe and cache replies come back on the main
 * thread and run only while the presenter exists. The upload's reply is the exception: it holds
 * the presenter itself.
 */
#include "setup/wifi/EditWifiDevicePresenter.hpp"

#include "cache/CacheManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "screens/common/TypedName.hpp"
#include "setup/wifi/UnsyncedDevicesUpload.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/Reachability.hpp"

using platform::onMainWhileAlive;

EditWifiDevicePresenter::EditWifiDevicePresenter(std::shared_ptr<WifiFan> fan, std::shared_ptr<GatewayDevice> hub,
                                                 bool fromHome)
    : wifiFan(std::move(fan)), gateway(std::move(hub)), isFromHome(fromHome) {
  // A fan takes precedence when both are given; a device without a name counts as the empty name.
  if (wifiFan)
    previousName = wifiFan->name.value_or("");
  else if (gateway)
    previousName = gateway->name.value_or("");
  buildItems();
}

void EditWifiDevicePresenter::buildItems() {
  newDeviceItems.clear();
  if (wifiFan || gateway) {
    NewDeviceItem item;
    item.title = wifiFan ? "Eg: Bedroom Fan*" : "Eg: Bedroom gateway*";
    item.placeholder = kNamePlaceholder;
    // A typed blank is shown ahead of the device's name, so the row keeps what the user typed
    // while the device keeps its own name.
    item.value = typedBlank_ ? typedBlank_ : wifiFan ? wifiFan->name : gateway->name;
    newDeviceItems.push_back(std::move(item));
  }
  // With no view attached yet, as during construction, nothing is reloaded.
  if (auto screen = view.lock()) screen->reloadForm();
}

void EditWifiDevicePresenter::setValue(const std::optional<std::string>& value, size_t index) {
  // An index past the rows is ignored.
  if (index >= newDeviceItems.size()) return;
  if (newDeviceItems[index].selectionType == SelectionType::name) {
    // White space alone is no name: the row shows it, the device keeps its own.
    typedBlank_.reset();
    // Example: "   " becomes the typed blank and the row shows it, while the fan keeps "Hall". A
    // later "Porch" clears the blank and renames the fan.
    if (!value || isBlankName(*value))
      typedBlank_ = value.value_or("");
    else if (wifiFan)
      wifiFan->name = value;
    else if (gateway)
      gateway->name = value;
  }
  newDeviceItems[index].value = value;
  // buildItems() rebuilds the row from the device and the typed blank, so the row's final value
  // comes from there.
  buildItems();
}

bool EditWifiDevicePresenter::nameRowIsBlank() const {
  for (const auto& item : newDeviceItems)
    if (item.selectionType == SelectionType::name) return !item.value || isBlankName(*item.value);
  // With no name row there is nothing to refuse.
  return false;
}

void EditWifiDevicePresenter::message(const std::string& text) {
  if (auto screen = view.lock()) screen->showMessage(text);
}

void EditWifiDevicePresenter::finish() {
  if (auto screen = view.lock()) screen->finish();
}

void EditWifiDevicePresenter::checkInternet(std::function<void(EditWifiDevicePresenter&)> next) {
  // The local check fails fast. Only when it passes is the Internet probed, and next runs only if
  // that probe succeeds.
  if (!Reachability::isConnectedToNetwork()) return message(kInternetOff);
  Reachability::probeInternet(
      onMainWhileAlive(this, [next = std::move(next)](EditWifiDevicePresenter& self, bool reachable) {
        if (!reachable) return self.message(kInternetOff);
        next(self);
      }));
}

void EditWifiDevicePresenter::saveWifiFan() {
  if (!wifiFan) return;
  if (nameRowIsBlank()) return message(kNoName);
  // An unchanged name ends without touching the cache or uploading.
  if (wifiFan->name && *wifiFan->name == previousName) return finish();
  checkInternet([](EditWifiDevicePresenter& self) {
    CacheManager::shared().fetchWifiFanByName(
        self.wifiFan->name,
        onMainWhileAlive(&self, [](EditWifiDevicePresenter& me, const std::shared_ptr<WifiFan>& sameName) {
          if (sameName) return me.message(kDuplicateName);
          CacheManager::shared().updateWifiFanName(
              me.wifiFan, onMainWhileAlive(&me, [](EditWifiDevicePresenter& s, bool) { s.syncAfterRename(); }));
        }));
  });
}

void EditWifiDevicePresenter::saveGateway() {
  if (!gateway) return;
  if (nameRowIsBlank()) return message(kNoName);
  // After set-up, an unchanged gateway name is still stored and uploaded; only the home path
  // finishes early.
  if (gateway->name && *gateway->name == previousName && isFromHome) return finish();
  checkInternet([](EditWifiDevicePresenter& self) {
    CacheManager::shared().updateGatewayName(
        self.gateway, onMainWhileAlive(&self, [](EditWifiDevicePresenter& s, bool) { s.syncAfterRename(); }));
  });
}

void EditWifiDevicePresenter::syncAfterRename() {
  ProgressView::showWithStatus("Loading...");
  Reachability::probeInternet(onMainWhileAlive(this, [](EditWifiDevicePresenter& self, bool reachable) {
    if (!reachable) {
      ProgressView::hide();
      self.message("Make sure internet is reachable");
    }
    // The upload's reply keeps the presenter until it arrives.
    auto keep = self.shared_from_this();
    UnsyncedDevicesUpload::run("rename screen", LogCategory::apMode, [keep](UnsyncedDevicesUpload::Outcome outcome) {
      ProgressView::hide();
      // With nothing pending, the progress is hidden but the screen is neither told nor closed.
      if (outcome == UnsyncedDevicesUpload::Outcome::nothingPending) return;
      if (outcome == UnsyncedDevicesUpload::Outcome::failed)
        keep->message("Failed to updated server please do save to cloud from settings");
      keep->finish();
    });
  }));
}
