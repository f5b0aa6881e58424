/*
 * Implements the mesh's Bluetooth central. The constructor powers a central on, hands it to the
 * mesh library and turns the scanner notification into setScanner calls with the library as the
 * source. Each advertisement goes to the library; bridges it accepts post any gateway
 * acknowledgements, join `connecting_bridges_` if not connected, and schedule evaluateCandidates
 * five seconds later, which passes the chosen ones to the bridge roaming and clears the
 * candidates. Power changes restart or withdraw scanning and report to the delegate and the
 * connectivity layer, while `alive_` keeps delayed evaluations from running after destruction.
 */
#include "mesh/app/DIZBluetoothLE.hpp"

#include <algorithm>

#include "mesh/app/DIZBridgeRoaming.hpp"
#include "mesh/app/DIZUtilities.hpp"
#include "mesh/app/ZUZozevSettings.hpp"
#include "mesh/core/MeshAdvert.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "mesh/core/MeshThread.hpp"
#include "platform/Log.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"
#include "platform/UserDefaults.hpp"

namespace {

constexpr const char* kCentralLogChannel = "DIZBluetoothLE";

// Answers of the mesh library to an advertisement.
constexpr int kAdvertNewBridge = 1;
// Only answers 1 and 3 go on to acknowledgement and candidate handling; only 3 marks the
// peripheral as a bridge service in its info.
constexpr int kAdvertKnownBridge = 3;

// Manufacturer data of the gateway's acknowledgements.
const platform::Bytes kGatewayAck{0x41, 0x43, 0x4B, 0xA7, 0x0D};
const platform::Bytes kDeleteGatewayAck{0x41, 0x43, 0x4B, 0xA5, 0x04};



// True when `pattern` occurs as a contiguous run anywhere in `data`.
bool containsBytes(const platform::Bytes& data, const platform::Bytes& pattern) {
  return std::search(data.begin(), data.end(), pattern.begin(), pattern.end()) != data.end();
}

bool isConnected(const platform::Peripheral& p) { return p.state() == platform::PeripheralState::Connected; }

}  // namespace

void DIZBluetoothLE::log(const std::string& text) { platform::Log::write(kCentralLogChannel, text); }

DIZBluetoothLE& DIZBluetoothLE::sharedInstance() { return platform::ResettableSingleton<DIZBluetoothLE>::get(); }

// The central is created first so the library receives a non-null central.
DIZBluetoothLE::DIZBluetoothLE() {
  powerOnCentralManager();
  MeshServiceApi::sharedInstance().setCentralManager(centralManager_);
  scannerObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      kSetScannerEnabledNotification, [this](const platform::Notification& n) {
        auto it = n.userInfo.find(kSetScannerEnabledNotification);
        // A missing key or a non-boolean value counts as a wish to stop; the library's own address
        // is the source, so its wish counts once however often it repeats.
        bool enable = it != n.userInfo.end() && it->second.boolOr(false);
        setScanner(enable, &MeshServiceApi::sharedInstance());
      });
}

// The flag drops first so evaluations already posted find it false and do nothing; peripherals
// keep a delegate other than this one.
DIZBluetoothLE::~DIZBluetoothLE() {
  *alive_ = false;
  platform::NotificationCenter::defaultCenter().removeObserver(scannerObserver_);
  for (const auto& [id, p] : connectedPeripherals_)
    if (p->delegate() == this) p->setDelegate(nullptr);
  powerOffCentralManager();
}

// --- Power and scanning -------------------------------------------------------

void DIZBluetoothLE::powerOnCentralManager() {
  // Any earlier central is released with its delegate cleared, so only the new one reports here.
  powerOffCentralManager();
  centralManager_ = platform::CentralManager::create(this);
  log("Allowcated");
}

void DIZBluetoothLE::powerOffCentralManager() {
  if (!centralManager_) return;
  log("de allowcated");
  centralManager_->setDelegate(nullptr);
  centralManager_.reset();
}

void DIZBluetoothLE::startScan() {
  // A request before power-on does nothing; centralManagerDidUpdateState starts the scan once
  // powered on. Duplicates are allowed so repeated advertisements keep refreshing the stored RSSI.
  if (centralManager_ && centralManager_->state() == platform::CentralManagerState::PoweredOn)
    centralManager_->scanForPeripherals(std::nullopt, {.allowDuplicates = true});
}

void DIZBluetoothLE::stopScan() {
  if (centralManager_ && centralManager_->isScanning()) centralManager_->stopScan();
  log("Stop Scan");
}

void DIZBluetoothLE::setScanner(bool enable, const void* source) {
  assertMeshThread();
  // The owner set is updated even without a central, so a later power-on still sees the wish; only
  // a returned value starts or stops the radio, its truth choosing which.
  const auto changed = scannerEnablers_.update(enable, source);
  if (!changed || !centralManager_) return;
  if (*changed) {
    startScan();
    platform::UserDefaults::standard().set(kScanStateDefault, "ON");
    log("Scan ON");
  } else {
    stopScan();
    platform::UserDefaults::standard().set(kScanStateDefault, "OFF");
    log("Scan OFF");
  }
}

void DIZBluetoothLE::centralManagerDidUpdateState(platform::CentralManager& central) {
  switch (central.state()) {
    case platform::CentralManagerState::Resetting:
      log("Central Resetting");
      break;
    case platform::CentralManagerState::PoweredOn:
      log("Central powered ON");
      // Owners that asked before power-on still want the scan.
      if (!scannerEnablers_.empty()) startScan();
      if (bleDelegate_) bleDelegate_->CBPoweredOn();
      if (connectivity_) connectivity_->bluetoothConnected();
      break;
    case platform::CentralManagerState::PoweredOff:
      log("Central Powered OFF");
      // Withdraws only this object's own source; other owners stay in the set and their scan
      // resumes at the next power-on.
      setScanner(false, this);
      disConnectMeshDevices();
      if (bleDelegate_) bleDelegate_->CBPowerIsOff();
      if (connectivity_) connectivity_->bluetoothDisconnected();
      break;
    default:
      break;
  }
}

// --- Connections --------------------------------------------------------------

void DIZBluetoothLE::connectPeripheralNoCheck(const std::shared_ptr<platform::Peripheral>& peripheral) {
  if (centralManager_ && peripheral && !isConnected(*peripheral)) centralManager_->connect(peripheral);
}

void DIZBluetoothLE::connectPeripheral(const std::shared_ptr<platform::Peripheral>& peripheral) {
  // Acts only in connect mode 0, and forgets every held connected peripheral before connecting.
  if (ZUZozevSettings::sharedInstance().getBleConnectMode() != 0) return;
  connectedPeripherals_.clear();
  connectPeripheralNoCheck(peripheral);
}

void DIZBluetoothLE::disconnectPeripheral(const std::shared_ptr<platform::Peripheral>& peripheral) {
  if (centralManager_ && peripheral) centralManager_->cancelPeripheralConnection(peripheral);
}

void DIZBluetoothLE::disconnectPeripheralExplicitley() {
  log("disconnecting peripheral explicitely");
  if (connectedPeripheral_ && isConnected(*connectedPeripheral_)) disconnectPeripheral(connectedPeripheral_);
}

void DIZBluetoothLE::disConnectMeshDevices() {
  // Iterates a copy so the set may change while connections are cancelled; nothing is cancelled
  // unless the connectivity layer reports a bridge connected.
  const PeripheralSet copy = connectedPeripherals_;
  for (const auto& [id, p] : copy)
    if (isConnected(*p) && connectivity_ && connectivity_->isBridgeConnected()) disconnectPeripheral(p);
  connecting_bridges_.clear();
}

void DIZBluetoothLE::removeDiscoveredPeripheralsExceptConnected() {
  // Rebuilds the list from the connected peripherals only.
  discoveredBridges_.clear();
  for (const auto& [id, p] : connectedPeripherals_)
    if (isConnected(*p)) discoveredBridges_.push_back(p);
}

void DIZBluetoothLE::subscribeToMeshSimNotifyChar(platform::Peripheral& peripheral,
                                                  const platform::Characteristic& characteristic) {
  peripheral.setNotifyValue(true, characteristic);
}

// --- Advertisements and candidates ---------------------------------------------

void DIZBluetoothLE::didDiscoverPeripheral(platform::CentralManager&,
                                           const std::shared_ptr<platform::Peripheral>& peripheral,
                                           const platform::AdvertisementData& data, int rssi) {
  assertMeshThread();
  auto& info = CBPeripheralInfo::of(*peripheral);
  // The RSSI is stored for every advertisement, mesh or not, before the library is asked.
  info.rssi = rssi;
  MeshAdvert advert;
  advert.advertisement = data;
  advert.peripheral = peripheral;
  const int answer = MeshServiceApi::sharedInstance().processMeshAdvert(advert, rssi);
  info.isBridgeService = answer == kAdvertKnownBridge;
  if (answer != kAdvertNewBridge && answer != kAdvertKnownBridge) return;

  postGatewayAcknowledgements(data);
  // With two bridges already held, the weaker may be cancelled before the newcomer becomes a
  // candidate.
  if (!containsPeripheral(connectedPeripherals_, *peripheral)) {
    if (connectedPeripherals_.size() == 2) applyTwoBridgeRule(rssi);
    insertPeripheral(connecting_bridges_, peripheral);
  }
  // Every accepted advertisement schedules its own evaluation; the first to run empties the
  // candidates, so later ones return early unless new candidates arrived.
  std::weak_ptr<bool> alive = alive_;
  platform::RunLoop::main().postAfter(kCandidateEvaluationDelay, [this, alive, data, rssi] {
    if (auto a = alive.lock(); a && *a) evaluateCandidates(data, rssi);
  });
}

void DIZBluetoothLE::postGatewayAcknowledgements(const platform::AdvertisementData& data) {
  if (!data.manufacturerData) return;
  // Matched on the bytes themselves: a match in the hexadecimal text could
  // start in the middle of a byte.
  const platform::Bytes& bytes = *data.manufacturerData;
  // Both notifications may fire for one advertisement, each carrying the hexadecimal text of the
  // whole manufacturer data.
  platform::Value::Map payload{{kManufacturerDataKey, hexadecimalString(bytes)}};
  auto& center = platform::NotificationCenter::defaultCenter();
  if (containsBytes(bytes, kGatewayAck)) center.post(kGatewayResponseNotification, payload);
  if (containsBytes(bytes, kDeleteGatewayAck)) center.post(kDeleteGatewayResponseNotification, payload);
}

void DIZBluetoothLE::applyTwoBridgeRule(int candidateRssi) {
  const auto one = connectedPeripherals_.begin()->second;
  const auto two = connectedPeripherals_.rbegin()->second;
  const float r = static_cast<float>(candidateRssi);
  // At most one bridge is cancelled, bridge one checked first. Averages of 0 never qualify. With
  // bridge one at -92 and a candidate at -80, -92 <= -80 and -92 <= -90, so bridge one is
  // cancelled; at -85 it is kept and bridge two is checked.
  if (briddgeOneRssiAvg_ <= r && briddgeOneRssiAvg_ <= kWeakBridgeRssi) {
    if (containsPeripheral(connectedPeripherals_, *one)) disconnectPeripheral(one);
  } else if (bridgeTwoRssiAvg_ <= r && bridgeTwoRssiAvg_ <= kWeakBridgeRssi) {
    if (containsPeripheral(connectedPeripherals_, *two)) disconnectPeripheral(two);
  }
}

void DIZBluetoothLE::evaluateCandidates(const platform::AdvertisementData& advertisement, int rssi) {
  if (connecting_bridges_.empty()) return;
  std::vector<std::shared_ptr<platform::Peripheral>> list;
  for (const auto& [id, p] : connecting_bridges_) list.push_back(p);
  std::vector<std::shared_ptr<platform::Peripheral>> chosen;
  // With three or more, a candidate is chosen when its RSSI beats the next one's in set order, a
  // missing RSSI counting as 0, and the last is never chosen. For -60, -70, -65 only the first is
  // chosen.
  if (list.size() < 3) {
    chosen = list;
  } else {
    auto rssiOf = [](const platform::Peripheral& p) { return CBPeripheralInfo::of(p).rssi.value_or(0); };
    for (size_t i = 0; i + 1 < list.size(); ++i)
      if (rssiOf(*list[i]) > rssiOf(*list[i + 1])) chosen.push_back(list[i]);
  }
  for (const auto& c : chosen) {
    // Every chosen candidate is handed over with the advertisement and RSSI that scheduled this
    // evaluation, not its own.
    DIZBridgeRoaming::sharedInstance().didDiscoverBridgeDevice(*this, c, advertisement, rssi);
    log("Scanned bridges :  " + std::to_string(connecting_bridges_.size()));
    if (std::find(discoveredBridges_.begin(), discoveredBridges_.end(), c) == discoveredBridges_.end())
      discoveredBridges_.push_back(c);
    CBPeripheralInfo::of(*c).localName = advertisement.localName;
    if (bleDelegate_) bleDelegate_->discoveredBridge();
  }
  // Emptied even for candidates not chosen, so they must be heard again to return.
  connecting_bridges_.clear();
}
