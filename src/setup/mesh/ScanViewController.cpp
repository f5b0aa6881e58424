/*
 * Runs the user's own association of a mesh device. Each appearance turns on the BLE scanner,
 * registers the notification observers and starts a repeating timer whose ticks fill the table
 * once from the registry's unassociated devices. Ticking a row picks a device, and "Add Device"
 * blinks it and later asks for a fresh id from the cache and the mesh store before association
 * starts. Success goes through the Smart Loads room check to two cache writes, and their answers
 * choose between the home tabs and popping back. Observer tokens live in tokens_, tagged by Watch,
 * so one group can be dropped while the others stay.
 */
#include "setup/mesh/ScanViewController.hpp"

#include "app/model/CurrentPlace.hpp"
#include "app/model/Place.hpp"
#include "app/model/SmartDevice.hpp"
#include "app/model/StoredKeys.hpp"
#include "cache/CacheManager.hpp"
#include "cache/SmartLoads.hpp"
#include "connectivity/BLEManager.hpp"
#include "connectivity/PassphraseUtil.hpp"
#include "mesh/app/DIZAppStateManager.hpp"
#include "mesh/app/DIZBluetoothLE.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
#include "mesh/app/DIZDevicesManager.hpp"
#include "mesh/app/ZUZozevManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ble/BleUUID.hpp"
#include "platform/ui/Console.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/TabBarController.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "screens/common/WindowRoot.hpp"
#include "setup/mesh/ScanDeviceRules.hpp"
#include "setup/mesh/ScanTableViewCell.hpp"
#include "utilities/CurrentUser.hpp"
#include "utilities/Helper.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/ViewControllerExtensions.hpp"

using namespace platform::ui;
using platform::onMainWhileAlive;
using platform::whileAlive;

namespace {

// Shown when the cache is closed, when no new id can be derived, and on the failure notification.
constexpr const char* kAssociationFailed = "Association failed try again";

platform::NotificationCenter& center() { return platform::NotificationCenter::defaultCenter(); }
DIZDevicesManager& registry() { return DIZDevicesManager::sharedInstance(); }

// Empty when the device has no appearance short name yet; otherwise its bytes go through
// scan_rules::utf8Lossy.
std::string shortNameOf(const ZUZozevDevice& device) {
  return device.appearanceShortname ? scan_rules::utf8Lossy(*device.appearanceShortname) : std::string();
}

}  // namespace

std::shared_ptr<ScanViewController> ScanViewController::instantiate() {
  return instantiateScene<ScanViewController>();
}

// Stops the repeating timer and removes every remaining observer, so neither keeps reaching into a
// controller that is being destroyed.
ScanViewController::~ScanViewController() {
  if (timer) timer->invalidate();
  stopObservingAll();
}

// The fields are weak pointers, so every later use locks them first and skips the step when the
// view is gone.
void ScanViewController::loadView() {
  ViewController::loadView();
  auto header = addHeaderBand(*this, [this] { backBtnAction(); });
  auto table = std::make_shared<TableView>();
  auto proceed = std::make_shared<Button>();
  view()->addSubview(table);
  view()->addSubview(proceed);
  scanListTableView = table;
  proceedButton = proceed;
  backButn = header.back;
  titleLabel = header.title;
  navigatioView = header.header;
}

void ScanViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // The network passphrase is set on the registry before the default place is created and set up.
  registry().setNetworkPassPhrase(PassphraseUtil::makeNetworkPassphrase());
  DIZAppStateManager::sharedInstance().createDefaultPlace();
  DIZAppStateManager::sharedInstance().setupPlace();
  // Starts false, so ticks do not rebuild the list until a discovery or appearance notification
  // sets it.
  updateRequired = false;
  if (auto table = scanListTableView.lock()) {
    table->registerClass<ScanTableViewCell>(ScanTableViewCell::kReuseIdentifier);
    table->setDataSource(weakAs<TableViewDataSource>());
    table->setDelegate(weakAs<TableViewDelegate>());
    // Rows themselves are not selectable; picking goes through each cell's round button, wired in
    // cellForRowAt.
    table->allowsSelection = false;
    table->backgroundColor = Color::clear();
  }
  if (auto proceed = proceedButton.lock()) {
    proceed->addTarget(this, [this](Control&) { proceedAction(); }, TouchUpInside);
    proceed->setTitle("Add Device");
  }
  setTabBarHidden(*this, true);
  view()->backgroundColor = Color::systemGroupedBackground();
  setStatusBarColor(*this);
  raiseHeaderBand(navigatioView, backButn, titleLabel, std::optional<std::string>("Add Smart Device"));
}

void ScanViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Resetting the tick counter on each appearance lets the "No device found" toast fire again.
  count = 0;
  startScanning();
  setNavigationBarHidden(*this, true);
}

void ScanViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  stopScanning();
}

// --- Scanning -------------------------------------------------------------------

void ScanViewController::observe(Watch watch, const char* name,
                                 void (ScanViewController::*handler)(const platform::Notification&)) {
  // The handler is bound through a member pointer and wrapped by whileAlive. Several tokens may
  // share one tag (smartLoads registers two), and stopObserving removes all of them together.
  tokens_.emplace_back(
      watch,
      center().addObserver(name, whileAlive(this, [handler](ScanViewController& self, const platform::Notification& n) {
                             (self.*handler)(n);
                           })));
}

void ScanViewController::stopObserving(Watch watch) {
  // Removes the matching tokens from the center and from tokens_ in one pass; a tag with no tokens
  // does nothing.
  std::erase_if(tokens_, [watch](const auto& entry) {
    if (entry.first != watch) return false;
    center().removeObserver(entry.second);
    return true;
  });
}

void ScanViewController::stopObservingAll() {
  for (const auto& entry : tokens_) center().removeObserver(entry.second);
  tokens_.clear();
}

void ScanViewController::startScanning() {
  ProgressView::showWithStatus("Scanning...");
  // Clearing first means repeated calls, one per appearance, never register the same handler
  // twice.
  stopObservingAll();
  DIZBluetoothLE::sharedInstance().setScanner(true, this);
  registry().setDeviceDiscoveryFilter(this, true);
  observe(Watch::discover, ZUZozevManager::kDidDiscoverDeviceNotification,
          &ScanViewController::didDiscoverDeviceNotification);
  observe(Watch::appearance, ZUZozevManager::kDidUpdateAppearanceNotification,
          &ScanViewController::didUpdateAppearanceNotification);
  observe(Watch::associated, ZUZozevManager::kDidAssociateDeviceNotification,
          &ScanViewController::deviceAssociationSuccess);
  observe(Watch::failed, DIZDevicesManager::kAssociationFailedNotification,
          &ScanViewController::deviceAssociationFailed);
  observe(Watch::progress, DIZDevicesManager::kAssociationProgressNotification,
          &ScanViewController::displayAssociationProgress);
  // A timer left from an earlier call is kept instead of stacking a second one. stopScanning
  // resets it, so each appearance normally creates a new timer that fires every kScanTickSeconds.
  if (timer) return;
  timer = platform::Timer::scheduled(
      kScanTickSeconds, true,
      whileAlive(this, [](ScanViewController& self, platform::Timer&) { self.refreshDeviceList(); }));
}

void ScanViewController::stopScanning() {
  // The timer goes first, then the observers, then the scanner is turned off and the registry is
  // asked to delete its device array.
  if (timer) timer->invalidate();
  timer.reset();
  stopObservingAll();
  DIZBluetoothLE::sharedInstance().setScanner(false, this);
  registry().deleteDevicesInArray();
}

void ScanViewController::didDiscoverDeviceNotification(const platform::Notification& notification) {
  // A notification without UUID bytes is ignored. A device is added only when no unassociated
  // device has the same UUID, with its RSSI narrowed to int when present. Known or new, the flag
  // asks the next tick to rebuild.
  const auto* uuid = notification.userInfo.count(ZUZozevManager::kDeviceUuidKey)
                         ? notification.userInfo.at(ZUZozevManager::kDeviceUuidKey).asBytes()
                         : nullptr;
  if (!uuid) return;
  const auto& listed = registry().unassociatedMeshDevices();
  const bool known = std::any_of(listed.begin(), listed.end(), [&](const auto& d) { return d->uuid == *uuid; });
  if (!known) {
    const auto& rssi = notification.userInfo.count(ZUZozevManager::kDeviceRssiKey)
                           ? notification.userInfo.at(ZUZozevManager::kDeviceRssiKey).asInt()
                           : std::nullopt;
    registry().addDeviceWithUUID(*uuid, rssi ? std::optional<int>(static_cast<int>(*rssi)) : std::nullopt);
  }
  updateRequired = true;
}

void ScanViewController::didUpdateAppearanceNotification(const platform::Notification& notification) {
  const auto& info = notification.userInfo;
  const platform::Value& hash = info.count(ZUZozevManager::kDeviceHashKey) ? info.at(ZUZozevManager::kDeviceHashKey)
                                                                            : platform::Value();
  const platform::Value& name = info.count(ZUZozevManager::kShortNameKey) ? info.at(ZUZozevManager::kShortNameKey)
                                                                           : platform::Value();
  const auto appearance = info.count(ZUZozevManager::kAppearanceValueKey)
                              ? info.at(ZUZozevManager::kAppearanceValueKey).asInt()
                              : std::nullopt;
  // Hash, short-name bytes and appearance value must all be present. The appearance goes to the
  // registry only when no unassociated device already has this hash, but the rebuild flag is set
  // either way.
  if (!hash.asBytes() || !name.asBytes() || !appearance) return;
  const auto& listed = registry().unassociatedMeshDevices();
  const bool known =
      std::any_of(listed.begin(), listed.end(), [&](const auto& d) { return d->deviceHash == *hash.asBytes(); });
  if (!known) registry().updateAppearance(*hash.asBytes(), static_cast<uint32_t>(*appearance), *name.asBytes());
  updateRequired = true;
}

bool ScanViewController::isListedDevice(const ZUZozevDevice& device) {
  // A device with no short name is never listed; otherwise scan_rules::isListedDevice decides from
  // the name bytes.
  return device.appearanceShortname && scan_rules::isListedDevice(*device.appearanceShortname);
}

void ScanViewController::refreshDeviceList() {
  (void)BLEManager::shared();
  // Runs on every tick. A rebuild needs the flag and a non-empty registry list. The appearance
  // observer and the spinner go even if no device passes isListedDevice, but the table and the
  // flag change only when at least one does.
  if (updateRequired.value_or(false)) {
    const auto& unassociated = registry().unassociatedMeshDevices();
    if (!unassociated.empty()) {
      // The list keeps the devices first seen until the screen shows anew.
      stopObserving(Watch::appearance);
      ProgressView::hide();
      std::vector<ZUZozevDevice::Ptr> listed;
      for (const auto& device : unassociated)
        if (isListedDevice(*device)) listed.push_back(device);
      if (!listed.empty()) {
        battenArray = std::move(listed);
        updateRequired = false;
        reloadTable();
      }
    }
  }
  // Ticks one to five raise count from 0 to 5. The sixth finds 5, shows the toast if nothing is
  // listed and parks count at 6, so neither branch runs again until viewWillAppear resets it.
  if (count < kTicksBeforeNothingFound) {
    ++count;
  } else if (count == kTicksBeforeNothingFound) {
    if (battenArray.empty()) {
      ProgressView::hide();
      Helper::showToast("No device found");
    }
    count = kTicksBeforeNothingFound + 1;
  }
}

void ScanViewController::reloadTable() {
  if (auto table = scanListTableView.lock()) table->reloadData();
}

std::shared_ptr<TableViewCell> ScanViewController::cellForRowAt(TableView& table, const IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<ScanTableViewCell>(
      table.dequeueReusableCell(ScanTableViewCell::kReuseIdentifier, indexPath));
  const auto row = static_cast<size_t>(indexPath.row);
  // A cell of another type, or a row beyond battenArray, gets a blank plain cell instead.
  if (!cell || row >= battenArray.size()) return std::make_shared<TableViewCell>();
  if (auto name = cell->nameLabel.lock()) name->setText(shortNameOf(*battenArray[row]));
  // An empty selectedDeviceIndex matches no row, so no box is ticked before the first pick.
  cell->showSelected(selectedDeviceIndex == indexPath.row);
  if (auto box = cell->selectionButton.lock()) {
    // The row number travels in the button's tag. The old target is removed first because a reused
    // cell would otherwise keep the handlers of rows it showed before. The handler holds the
    // controller weakly.
    box->tag = indexPath.row;
    box->removeTarget(this);
    auto weak = weakAs<ScanViewController>();
    box->addTarget(this, [weak](Control& control) {
      if (auto self = weak.lock()) self->selectButtonAction(control.tag);
    }, TouchUpInside);
  }
  return cell;
}

void ScanViewController::selectButtonAction(int tag) {
  const auto row = static_cast<size_t>(tag);
  // An out-of-range tag clears selectedDevice but still stores the index. The reload redraws every
  // box, so only the picked row shows ticked.
  selectedDevice = row < battenArray.size() ? battenArray[row] : nullptr;
  selectedDeviceIndex = tag;
  reloadTable();
}

void ScanViewController::backBtnAction() {
  if (auto* navigation = navigationController()) navigation->popViewController(false);
}

// --- Association ----------------------------------------------------------------

void ScanViewController::proceedAction() {
  // With no selection only the toast is shown. An unassociated device gets the spinner and a
  // pre-association attention request by hash for kAttentionMilliseconds. In every case
  // association follows kBlinkSeconds later.
  if (!selectedDevice) return Helper::showToast("Please select at least one device");
  if (!selectedDevice->isAssociated) {
    ProgressView::show();
    registry().setAttentionPreAssociation(selectedDevice->deviceHash, 1, kAttentionMilliseconds);
  }
  platform::DispatchQueue::main().asyncAfter(
      kBlinkSeconds, whileAlive(this, [](ScanViewController& self) { self.associateSelectedDevice(); }));
}

void ScanViewController::associateSelectedDevice() {
  // Discovery and appearance updates stop once association begins. Nothing more happens without a
  // selected device that has a short name and a non-empty hash.
  stopObserving(Watch::discover);
  stopObserving(Watch::appearance);
  registry().isDeviceTypeGateway = false;
  if (!selectedDevice || !selectedDevice->appearanceShortname || selectedDevice->deviceHash.empty()) return;
  if (!CacheManager::shared().isOpen()) {
    // Without the cache's ids a new id could reuse a stored device's address.
    ProgressView::hide();
    return Helper::showToast(kAssociationFailed);
  }
  // The cache answers asynchronously and the handler runs on the main thread. A row without a
  // record adds an empty id, and every DIZDeviceEntity with a deviceId adds it. nextDeviceId
  // combines both lists; with no result the spinner hides and the failure toast shows.
  CacheManager::shared().fetchDeviceIdsAndDmKeys(
      onMainWhileAlive(this, [](ScanViewController& self, const CacheManager::SmartDevices& rows) {
        std::vector<std::optional<int64_t>> cacheIds;
        for (const auto& row : rows) cacheIds.push_back(row ? row->deviceId : std::nullopt);
        std::vector<int64_t> meshIds;
        if (auto entities = DIZDatabaseManager::sharedInstance().fetchObjectsWithEntityName("DIZDeviceEntity"))
          for (const auto& entity : *entities)
            if (auto id = entity->valueForKey("deviceId").asInt()) meshIds.push_back(*id);
        const auto next = scan_rules::nextDeviceId(cacheIds, meshIds);
        if (!next) {
          ProgressView::hide();
          return Helper::showToast(kAssociationFailed);
        }
        self.associateDevice(*next);
      }));
}

void ScanViewController::associateDevice(int64_t deviceId) {
  if (!selectedDevice) return;
  // The id is narrowed to 16 bits for the mesh call; for example, 70000 becomes 4464.
  registry().associateDeviceFromDIZDeviceManager(selectedDevice->deviceHash, std::nullopt,
                                                 static_cast<uint16_t>(deviceId));
}

void ScanViewController::displayAssociationProgress(const platform::Notification& notification) {
  // The spinner text changes only when both counts are present and progressText yields a line;
  // otherwise only the bar buttons are cleared.
  navigationItem().rightBarButtonItems.clear();
  const auto steps = notification.userInfo.count("stepsCompleted") ? notification.userInfo.at("stepsCompleted").asInt()
                                                                   : std::nullopt;
  const auto total =
      notification.userInfo.count("totalSteps") ? notification.userInfo.at("totalSteps").asInt() : std::nullopt;
  if (steps && total)
    if (auto text = scan_rules::progressText(*steps, *total)) ProgressView::showWithStatus(*text);
  Console::shared().print("displayAssociationProgress");
}

void ScanViewController::deviceAssociationFailed(const platform::Notification&) {
  Console::shared().print("deviceAssociationFailed");
  ProgressView::hide();
  // Emptying the list and reloading removes every row and its check-box after a failure.
  battenArray.clear();
  reloadTable();
  Helper::showToast(kAssociationFailed);
}

void ScanViewController::deviceAssociationSuccess(const platform::Notification& notification) {
  Console::shared().print("deviceAssociationSuccess");
  ProgressView::hide();
  // Without a device id, or without a stored entity for it, the flow stops here with the spinner
  // already hidden.
  const auto it = notification.userInfo.find(ZUZozevManager::kDeviceIdKey);
  const auto deviceId = it == notification.userInfo.end() ? std::nullopt : it->second.asInt();
  if (!deviceId) return;
  associatedEntity_ = DIZDatabaseManager::sharedInstance().getDeviceEntityWithId(*deviceId);
  if (!associatedEntity_) return;
  // Both answers are observed before the room check is requested, so an answer posted during
  // checkSmartLoadsRoom is still caught.
  observe(Watch::smartLoads, SmartLoads::kSyncDevicesNotification, &ScanViewController::smartLoadsAnswered);
  observe(Watch::smartLoads, SmartLoads::kSaveAssociatedDevicesNotification, &ScanViewController::smartLoadsAnswered);
  SmartLoads::shared().checkSmartLoadsRoom(associatedEntity_);
}

void ScanViewController::smartLoadsAnswered(const platform::Notification& notification) {
  // Answers about other entities are ignored by comparing the notification's object with the
  // associated entity. The first matching answer drops both observers, so only one path runs. A
  // missing Smart Loads flag counts as false.
  if (notification.object != associatedEntity_.get()) return;
  stopObserving(Watch::smartLoads);
  if (notification.name == SmartLoads::kSaveAssociatedDevicesNotification) return saveAssociatedDevices();
  syncDevices(notification.userInfo.count(SmartLoads::kIsSmartLoadsKey) &&
              notification.userInfo.at(SmartLoads::kIsSmartLoadsKey).boolOr(false));
}

void ScanViewController::syncDevices(bool isSmartLoads) {
  // Without Smart Loads, the rooms are refreshed and the records saved with whatever roomUid and
  // floorUid already hold. With Smart Loads, the save waits for the fetched room. A missing place
  // uid or a closed cache ends the flow with nothing saved.
  if (!isSmartLoads) {
    SmartLoads::shared().refreshRooms();
    return saveAssociatedDevices();
  }
  const auto placeUid = currentPlaceUidIfPresent();
  if (!placeUid || !CacheManager::shared().isOpen()) return;
  CacheManager::shared().fetchSmartLoadsRoom(
      *placeUid, onMainWhileAlive(this, [](ScanViewController& self, const std::shared_ptr<Room>& room) {
        self.applySmartLoadsRoom(room);
      }));
}

void ScanViewController::applySmartLoadsRoom(const std::shared_ptr<Room>& room) {
  // A room lacking a uuid or a floor uid ends the flow with nothing saved.
  if (!room || !room->uuid || !room->floorUid) return;
  roomUid = room->uuid;
  floorUid = room->floorUid;
  saveAssociatedDevices();
}

AssociationContext ScanViewController::associationContext() const {
  // The UUID text is empty when nothing is selected, the device has no UUID bytes, or they do not
  // form a BLE UUID. Place and user are read at call time.
  const auto uuid = selectedDevice && selectedDevice->uuid ? platform::BleUUID::fromData(*selectedDevice->uuid)
                                                           : std::nullopt;
  return {uuid ? uuid->uuidString() : std::string(), roomUid, floorUid,
          currentPlaceUidIfPresent(), currentUserUid()};
}

void ScanViewController::saveAssociatedDevices() {
  if (!associatedEntity_ || !selectedDevice || !selectedDevice->uuid) return;
  const auto& e = *associatedEntity_;
  AssociatedEntity entity;
  // Missing entity fields fall back to id 0, an empty name, not associated and no key.
  // isAssociated is stored as 1 or 0.
  entity.deviceId = e.valueForKey("deviceId").intOr(0);
  entity.name = e.valueForKey("name").stringOr("");
  entity.isAssociated = e.valueForKey("isAssociated").boolOr(false) ? 1 : 0;
  if (const auto* key = e.valueForKey("dhmKey").asBytes()) entity.dhmKey = *key;
  auto device = scan_rules::makeSmartDevice(entity, associationContext());
  // A closed cache ends the flow here with no toast, after the record has been built.
  if (!CacheManager::shared().isOpen()) return;
  // The switch-board row is written first. Only a successful write leads to saveSmartLoad, which
  // receives the same device the row was built from.
  CacheManager::shared().saveSwitchboards(CacheManager::SmartDevices{device},
                                          onMainWhileAlive(this, [device](ScanViewController& self, bool saved) {
                                            if (!saved) return self.recordingFailed();
                                            self.saveSmartLoad(device);
                                          }));
}

void ScanViewController::saveSmartLoad(const std::shared_ptr<SmartDevice>& device) {
  const AssociationContext context = associationContext();
  auto finish = [this](bool batten) {
    return onMainWhileAlive(this, [batten](ScanViewController& self, bool saved) {
      if (!saved) return self.recordingFailed();
      batten ? self.completeToHome() : self.completeByPop();
    });
  };
  // makeBatten is tried before makeFan. A device that is neither gets no second record and no
  // toast. A failed write shows only the retry toast.
  if (auto batten = scan_rules::makeBatten(*device, context)) {
    CacheManager::shared().saveBattens(std::vector{batten}, finish(true));
  } else if (auto fan = scan_rules::makeFan(*device, context)) {
    CacheManager::shared().saveFans(std::vector{fan}, finish(false));
  }
}

void ScanViewController::recordingFailed() { Helper::showToast("Could not save the device, try again"); }

void ScanViewController::completeToHome() {
  Helper::showToast("Association Completed");
  auto tabs = Storyboard::main().instantiate<TabBarController>("HomeTabBarController");
  // If the home tab controller cannot be made or there is no window, the screen stays as it is
  // after the toast. Otherwise the view-type default becomes "zone" before the tabs become the
  // root.
  if (!tabs || !applicationWindow()) return;
  platform::UserDefaults::standard().set(user_default::kViewType, "zone");
  makeWindowRoot(tabs);
}

void ScanViewController::completeByPop() {
  // Pops without animation before showing the toast.
  if (auto* navigation = navigationController()) navigation->popViewController(false);
  Helper::showToast("Association Completed");
}
