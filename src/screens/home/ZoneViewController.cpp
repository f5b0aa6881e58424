/*
 * Runs the Home tab's zone screen, a segmented header over a two-page pager. Segment taps, pager
 * moves and resting swipes all go through selectSegment or updateIndicator, which keep
 * segmentChangeIndex at 100 or 200 and show the connection image only on the second page. On
 * appearing, the screen registers its bridge observers once, shows the current link state and
 * uploads unsynced devices; during an installer configuration it also starts the agent and the
 * banner, and it stops the agent on disappearing. A bridge connection reloads the place from the
 * cache and sends the state queries of every room.
 */
#include "screens/home/ZoneViewController.hpp"

#include "app/model/AppNotifications.hpp"
#include "app/model/CurrentPlace.hpp"
#include "app/model/StoredKeys.hpp"
#include "cache/CacheManager.hpp"
#include "cloud/IotHubRestCallHandler.hpp"
#include "connectivity/BLEManager.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/WiFiManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/Seam.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/Console.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Storyboard.hpp"
#include "platform/ui/TabBarController.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/common/CloudReplyReading.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "screens/common/SetupScreens.hpp"
#include "screens/home/PlaceViewController.hpp"
#include "screens/places/InstallerFlow.hpp"
#include "screens/places/PagerChrome.hpp"
#include "screens/places/RoomTexts.hpp"
#include "screens/places/SwitchboardCommands.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/ColorHelpers.hpp"
#include "utilities/Helper.hpp"
#include "utilities/NWLog.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/ViewControllerExtensions.hpp"

using namespace platform::ui;
using platform::onMainWhileAlive;
using platform::runOnMainWhileAlive;
using platform::whileAlive;

std::shared_ptr<ZoneViewController> ZoneViewController::instantiate() { return instantiateScene<ZoneViewController>(); }

ZoneViewController::ZoneViewController()
    : PagingTabStrip(Style::Segmented), careBlue(colorFromHex("#465AEF")), banner(std::make_shared<BannerView>()) {}

ZoneViewController::~ZoneViewController() {
  auto& center = platform::NotificationCenter::defaultCenter();
  // The observers are removed only here, because viewWillAppear adds them once for the
  // controller's whole lifetime.
  for (auto token : observers_) center.removeObserver(token);
}

void ZoneViewController::loadView() {
  PagingTabStrip::loadView();
  // The header is 120 points tall; its two segment buttons report their tag to
  // didChangeSegmentIndexWithSender.
  auto h = pager_chrome::makeHeader(120, "Smart Devices", "Smart Switches", this,
                                    [this](int tag) { didChangeSegmentIndexWithSender(tag); });
  auto add = std::make_shared<Button>();
  add->accessibilityLabel = "Add device";
  auto status = std::make_shared<ImageView>();
  h.view->addSubview(add);
  h.view->addSubview(status);
  // The header is inserted at index 0, the back of the root view's subviews.
  view()->insertSubview(h.view, 0);
  navigationView = h.view;
  navigationTitleLabel = h.title;
  navigationSubTitleLabel = h.subtitle;
  addDeviceButton = add;
  statusImage = status;
  segmentedView = h.segments;
  smartDeviceButton = h.first;
  halvernButton = h.second;
}

void ZoneViewController::viewDidLoad() {
  // This is set before PagingTabStrip::viewDidLoad runs, so the setting is in place while the base
  // class loads.
  settings.segmentedControlColor = Color::systemBlue();
  PagingTabStrip::viewDidLoad();
  // At once: the header's first frame names the place (its row alone; the
  // boards a bridge's queries reach are read when it connects).
  if (auto placeUid = currentPlaceUidIfPresent()) didFetchPlaces(CacheManager::shared().fetchPlaceRowNow(*placeUid));
  setupHeader();
  setupSegmentButtons();
  // The screen starts on the smart-devices page, so segmentChangeIndex becomes 100.
  selectSegment(kSmartDevicesTag);
  setStatusBarColor(*this);
  // The connectivity manager is set up two seconds after loading, not at once.
  platform::DispatchQueue::main().asyncAfter(kConnectivityDelaySeconds, [] { ConnectivityManager::shared().setup(); });
  platform::UserDefaults::standard().set(user_default::kViewType, "zone");
  presenter = std::make_shared<ZonePresenter>();
}

void ZoneViewController::setupHeader() {
  pager_chrome::styleHeader(navigationView.lock().get(), navigationTitleLabel.lock().get(),
                            navigationSubTitleLabel.lock().get(), "Welcome");
  if (auto add = addDeviceButton.lock()) {
    // didFetchPlaces calls setupHeader once per place, so the old target is removed first to keep
    // a single handler on the button.
    add->removeTarget(this);
    add->addTarget(this, [this](Control&) { addDeviceButtonAction(); }, TouchUpInside);
  }
}

void ZoneViewController::setupSegmentButtons() {
  if (auto b = smartDeviceButton.lock()) b->tag = kSmartDevicesTag;
  if (auto b = halvernButton.lock()) b->tag = kSmartSwitchesTag;
  if (auto frame = segmentedView.lock()) pager_chrome::styleFrame(*frame, careBlue);
}

void ZoneViewController::didChangeSegmentIndexWithSender(int tag) { selectSegment(tag); }

// Any tag other than 100 selects the second page. Example: tag 200 highlights the switches button,
// selects segment 1, sets segmentChangeIndex to 200, shows the status image and moves to page 1
// with animation.
void ZoneViewController::selectSegment(int tag) {
  const bool first = tag == kSmartDevicesTag;
  pager_chrome::highlight((first ? smartDeviceButton : halvernButton).lock(),
                             (first ? halvernButton : smartDeviceButton).lock(), careBlue);
  segmentedControl()->setSelectedSegmentIndex(first ? 0 : 1);
  // The index is read back from the control rather than taken from `first`.
  const bool onFirst = segmentedControl()->selectedSegmentIndex() == 0;
  segmentChangeIndex = onFirst ? kSmartDevicesTag : kSmartSwitchesTag;
  if (auto image = statusImage.lock()) image->setHidden(onFirst);
  shouldUpdateSegmentedControl = false;
  moveToViewController(first ? 0 : 1, true);
}

std::vector<ViewControllerPtr> ZoneViewController::viewControllersForPagerTabStrip() {
  std::vector<ViewControllerPtr> pages;
  if (auto image = statusImage.lock()) image->setHidden(true);
  // The page order is the device list, then the place screen; a page that fails to instantiate is
  // left out.
  if (auto devices = Storyboard::main().instantiateViewController("DeviceListViewController")) pages.push_back(devices);
  if (auto places = PlaceViewController::instantiate()) pages.push_back(places);
  return pages;
}

void ZoneViewController::updateIndicator(int, int toIndex) {
  // Any index other than 0 counts as the switches page.
  segmentChangeIndex = toIndex != 0 ? kSmartSwitchesTag : kSmartDevicesTag;
  if (auto image = statusImage.lock()) image->setHidden(toIndex == 0);
}

void ZoneViewController::scrollViewDidEndDecelerating(ScrollView& scrollView) {
  // Only the pager's own container is handled, so other scroll views reporting here are ignored;
  // nothing happens until segmentChangeIndex holds a value.
  if (&scrollView == containerView().get() && segmentChangeIndex) selectSegment(*segmentChangeIndex);
}

void ZoneViewController::viewWillAppear(bool animated) {
  PagingTabStrip::viewWillAppear(animated);
  if (auto* tabs = tabBarController()) tabs->tabBar().setHidden(false);
  // The bridge observers are added once, kept across disappearances and removed in the destructor.
  if (observers_.empty()) {
    auto& center = platform::NotificationCenter::defaultCenter();
    observers_.push_back(center.addObserver(
        AppNotification::bridgeConnected,
        onMainWhileAlive(this, [](ZoneViewController& self, const auto&) { self.updateBridgeConnected(); })));
    observers_.push_back(center.addObserver(
        AppNotification::bridgeDisconnected,
        onMainWhileAlive(this, [](ZoneViewController& self, const auto&) { self.updateBridgeDisconnected(); })));
  }
  auto& connectivity = ConnectivityManager::shared();
  // The link counts as up when either the Wi-Fi gateway or the BLE bridge is connected.
  showConnectionImage(connectivity.wifiManager.isGWConncted || connectivity.bleManager.isBridgeConnected);
  uploadUnsyncedDevices();
  auto* agent = InstallerConfigSeam::get();
  // The return comes before the screen-view analytics call, so that event is logged only while a
  // configuration is in progress.
  if (!agent || !platform::UserDefaults::standard().boolean(user_default::kConfigProcess)) return;
  elecAgent = agent;
  elecAgent->startWatching(weakAs<ConfigurationViewProtocol>());
  banner->configure(this, "Switch configuration in progress", "View details", weakAs<BannerDelegate>());
  AnalyticsManager::shared().logScreenView("Zone_View", "ZoneViewController");
}

void ZoneViewController::viewWillDisappear(bool animated) {
  PagingTabStrip::viewWillDisappear(animated);
  // The shared message delegate is cleared on every disappearance.
  ConnectivityManager::shared().messageDelegate.reset();
  if (elecAgent) elecAgent->stopWatching();
  elecAgent = nullptr;
}

void ZoneViewController::showConnectionImage(bool connected) {
  if (auto image = statusImage.lock()) image->image = Image::named(connected ? connectedImage : disConnectedImage);
}

void ZoneViewController::updateBridgeConnected() {
  showConnectionImage(true);
  queryAllSwitchboards();
}

void ZoneViewController::updateBridgeDisconnected() { showConnectionImage(false); }

void ZoneViewController::didFetchPlaces(const std::optional<std::vector<std::shared_ptr<Place>>>& places) {
  // A missing result becomes an empty list, which leaves the stored name and the header as they
  // were.
  place = places.value_or(std::vector<std::shared_ptr<Place>>{});
  auto& defaults = platform::UserDefaults::standard();
  // Each non-null place writes or removes the stored place name in turn, so the last such place
  // decides it.
  for (const auto& p : place) {
    if (!p) continue;
    if (p->name) {
      defaults.set(user_default::kPlaceName, *p->name);
    } else {
      defaults.remove(user_default::kPlaceName);
    }
    setupHeader();
  }
}

void ZoneViewController::queryAllSwitchboards() {
  // The boards as the cache holds them when the bridge connects, read on its
  // queue.
  auto placeUid = currentPlaceUidIfPresent();
  if (!placeUid) return;
  CacheManager::shared().fetchZone(*placeUid, false, false,
                                   onMainWhileAlive(this, [](ZoneViewController& self, const auto& places) {
                                     self.didFetchPlaces(places);
                                     self.queryBoardsOfPlace();
                                   }));
}

void ZoneViewController::queryBoardsOfPlace() {
  // Rooms are gathered from every floor of every place; null places and null floors are skipped.
  std::vector<std::shared_ptr<Room>> rooms;
  for (const auto& p : place) {
    if (!p) continue;
    for (const auto& floor : p->floors)
      if (floor) rooms.insert(rooms.end(), floor->rooms.begin(), floor->rooms.end());
  }
  switchboard_commands::sendEachThenList(switchboard_commands::stateQueries(rooms), true);
}

void ZoneViewController::uploadUnsyncedDevices() {
  const std::string placeUid = currentPlaceUid();
  // A closed cache gives nothing to upload (and nothing could be marked).
  CacheManager::shared().fetchUnsyncedDevices(
      placeUid, onMainWhileAlive(this, [](ZoneViewController& self, const CacheManager::SmartDevices& devices) {
        if (!devices.empty()) self.uploadDevices(devices);
      }));
}

void ZoneViewController::uploadDevices(const std::vector<std::shared_ptr<SmartDevice>>& devices) {
  std::string uids;
  // The uids are joined with commas. Example: hardware uids A and B give "A,B"; a null device or a
  // missing uid adds an empty entry, as in ",B".
  for (size_t i = 0; i < devices.size(); ++i)
    uids += (i ? "," : "") + (devices[i] ? devices[i]->hardwareUid.value_or("") : std::string());
  NWLog::log("Uploading " + uids + " smartdevices to server in zone screen ", LogCategory::wifiFan);
  IotHubRestCallHandler::shared().addDevice(
      devices, whileAlive(this, [devices, uids](ZoneViewController& self, const CloudReply& reply) {
        self.handleUploadResponse(reply, devices, uids);
      }));
}

void ZoneViewController::handleUploadResponse(const CloudReply& reply,
                                              const std::vector<std::shared_ptr<SmartDevice>>& devices,
                                              const std::string& uids) {
  // The upload counts as done only for a reply that is a JSON object whose "code" text is "200".
  const bool uploaded = reply && reply->is_object() && textOf(*reply, "code") == "200";
  if (!uploaded) return NWLog::log("Failed to upload " + uids, LogCategory::wifiFan);
  Console::shared().print("Uploaded to cloud");
  // Devices are marked as synced only after the cloud accepts them; a failure to mark them logs
  // the same message as a failed upload.
  CacheManager::shared().markDevicesSynced(devices, [uids](bool marked) {
    if (!marked) return NWLog::log("Failed to upload " + uids, LogCategory::wifiFan);
    AnalyticsManager::shared().logEvent("auto_sync");
    NWLog::log("Uploaded " + uids + " successfully", LogCategory::wifiFan);
  });
}

void ZoneViewController::addDeviceButtonAction() {
  runOnMainWhileAlive(this, [](ZoneViewController& self) { self.openAddDevice(); });
}

void ZoneViewController::openAddDevice() {
  // Index 100 opens the add-device flow. 200, or no index yet, goes through the
  // switch-configuration check.
  if (segmentChangeIndex == kSmartDevicesTag) {
    setup_screens::openAddDevice(*this, false);
    return;
  }
  checkSwitchConfiguration();
}

void ZoneViewController::checkSwitchConfiguration() {
  // Without a network, only a toast is shown and no request is made.
  if (!Reachability::isConnectedToNetwork()) return Helper::showToast("Check your internet connection");
  ProgressView::showWithStatus("Loading...");
  // The installer flow is opened only if this controller still exists when the status reply
  // arrives.
  auto openFlow = whileAlive(this, [](ZoneViewController& self, const std::optional<platform::Json>& reply) {
    installer_flow::open(self, installer_flow::decide(reply, true), reply.value_or(platform::Json::object()));
  });
  installer_flow::requestStatus([openFlow](std::optional<platform::Json> reply) {
    ProgressView::hide();  // whether or not the screen is still there
    openFlow(reply);
  });
}

void ZoneViewController::didReceiveConfigStatus(const platform::Json& reply) {
  const auto status = integerOf(reply, "status");
  // Only statuses 3 and 4 change the banner; any other status leaves its text as it was.
  if (status != 3 && status != 4) return;
  banner->decpLabel->setText("Switch configuration completed");
  banner->actionButton->setTitle("Download");
}

void ZoneViewController::didReceiveRequestedConfigStatus(const platform::Json& reply) {
  // This flow decides with false, where the add-button path passes true.
  runOnMainWhileAlive(this, [reply](ZoneViewController& self) {
    installer_flow::open(self, installer_flow::decide(reply, false), reply);
  });
}

void ZoneViewController::bannerButtonTapped() {
  // Without an active agent, a banner tap does nothing.
  if (elecAgent) elecAgent->requestConfigStatus();
}
