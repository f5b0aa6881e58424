/*
 * Runs bridge roaming as a resettable singleton. Its constructor listens for changes to the
 * connect-mode and listen-mode settings and starts a repeating one-second timer. The central
 * reports each bridge through didDiscoverBridgeDevice, connectedPeripheral and
 * disconnectedPeripheral, which move the peripheral between connectingBridges_ and
 * connectedBridges_ and post a refresh notification. On each tick, while fewer bridges are
 * connected than wanted, the timer turns scanning on and clears the sample windows. Otherwise it
 * measures: it slides the stored RSSI of two bridges through windows, hands both averages to the
 * central and scans again when one is weak.
 */
#include "mesh/app/DIZBridgeRoaming.hpp"

#include <limits>

#include "mesh/app/DIZBluetoothLE.hpp"
#include "mesh/app/ZUZozevSettings.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "mesh/core/MeshThread.hpp"
#include "platform/Singletons.hpp"

namespace {

// An empty window gives NaN. Every comparison with NaN is false, so in measure an empty window
// neither publishes averages nor switches scanning on.
float average(const std::deque<int>& samples) {
  if (samples.empty()) return std::numeric_limits<float>::quiet_NaN();
  float sum = 0.0f;
  // For example, samples {-80, -90, -100} sum to -270 and average -90.0.
  for (int s : samples) sum += static_cast<float>(s);
  return sum / static_cast<float>(samples.size());
}

bool isDisconnected(const platform::Peripheral& p) { return p.state() == platform::PeripheralState::Disconnected; }

}  // namespace

DIZBridgeRoaming& DIZBridgeRoaming::sharedInstance() { return platform::ResettableSingleton<DIZBridgeRoaming>::get(); }

DIZBridgeRoaming::DIZBridgeRoaming() {
  setupListeners();
  // The timer fires on the main run loop and captures this, so the destructor invalidates it
  // before the object goes away.
  timer_ = platform::Timer::scheduled(kTickInterval, true, [this](platform::Timer&) { timerThread(); });
}

DIZBridgeRoaming::~DIZBridgeRoaming() {
  if (timer_) timer_->invalidate();
  auto& center = platform::NotificationCenter::defaultCenter();
  // Both observers capture this, so they are removed here by the tokens saved in setupListeners.
  center.removeObserver(connectModeObserver_);
  center.removeObserver(listenModeObserver_);
}

void DIZBridgeRoaming::setupListeners() {
  auto& center = platform::NotificationCenter::defaultCenter();
  connectModeObserver_ = center.addObserver(ZUZozevSettings::kBridgeConnectionMode,
                                            [this](const platform::Notification& n) { bleConnectionModeChanged(n); });
  listenModeObserver_ = center.addObserver(ZUZozevSettings::kBridgeListenMode,
                                           [this](const platform::Notification& n) { bleListenModeChanged(n); });
}

void DIZBridgeRoaming::postRefresh() { platform::NotificationCenter::defaultCenter().post(kRefreshNotification); }

platform::Value::Map DIZBridgeRoaming::didDiscoverBridgeDevice(DIZBluetoothLE& central,
                                                               const std::shared_ptr<platform::Peripheral>& peripheral,
                                                               const platform::AdvertisementData&, int) {
  // The mode is read from the settings on every call, so a change applies to the next discovery.
  const auto mode = static_cast<uint64_t>(ZUZozevSettings::sharedInstance().getBleConnectMode());
  const uint64_t connected = connectedBridges_.size();
  // Checking connected < mode first keeps mode - connected from wrapping below. For example, with
  // mode 2, one bridge connected and one connecting, 1 >= 2 - 1 and the candidate is refused. Mode
  // 0 refuses every candidate.
  if (connected >= mode) return {};
  if (connectingBridges_.size() >= mode - connected) return {};
  if (containsPeripheral(connectedBridges_, *peripheral)) return {};
  // The peripheral joins connectingBridges_ only after the connect request; connectedPeripheral
  // later moves it to connectedBridges_.
  central.connectPeripheralNoCheck(peripheral);
  insertPeripheral(connectingBridges_, peripheral);
  postRefresh();
  return {};
}

void DIZBridgeRoaming::connectedPeripheral(const std::shared_ptr<platform::Peripheral>& peripheral) {
  insertPeripheral(connectedBridges_, peripheral);
  // Removing the peripheral from the connecting set keeps the two sets disjoint.
  connectingBridges_.erase(peripheral->identifier());
  postRefresh();
}

void DIZBridgeRoaming::disconnectedPeripheral(const std::shared_ptr<platform::Peripheral>& peripheral) {
  connectedBridges_.erase(peripheral->identifier());
  connectingBridges_.erase(peripheral->identifier());
  postRefresh();
}

void DIZBridgeRoaming::forgetDeadPeripherals() {
  // This drops links that went down without a disconnectedPeripheral call. Otherwise they would
  // keep counting against the connect mode.
  std::erase_if(connectedBridges_, [](const auto& entry) { return isDisconnected(*entry.second); });
  std::erase_if(connectingBridges_, [](const auto& entry) { return isDisconnected(*entry.second); });
}

void DIZBridgeRoaming::timerThread() {
  assertMeshThread();
  // A tick that finds the flag set does nothing but clear it.
  if (tickBusy_) {
    tickBusy_ = false;
    return;
  }
  tickBusy_ = true;
  const auto mode = static_cast<uint64_t>(ZUZozevSettings::sharedInstance().getBleConnectMode());
  // With mode 0 only the connected count is refreshed, and the scanner is left as it is.
  if (mode != 0) {
    forgetDeadPeripherals();
    auto& central = DIZBluetoothLE::sharedInstance();
    if (connectedBridges_.size() < mode) {
      central.setScanner(true, this);
      // The windows are emptied so that measuring starts from fresh samples once enough bridges
      // connect.
      firstPeriperalRSSIAvg_.clear();
      secondPeripheralRSSIAvg_.clear();
      bridgeOneAvg_ = bridgeTwoAvg_ = 0.0f;
    } else {
      measure(central);
    }
  }
  numberOfConnectedBridges_ = connectedBridges_.size();
  tickBusy_ = false;
}

void DIZBridgeRoaming::measure(DIZBluetoothLE& central) {
  // Scanning stops while measuring, though the weak-signal check below may restart it on the same
  // tick.
  central.setScanner(false, this);
  bridgeOneAvg_ = bridgeTwoAvg_ = 0.0f;
  // Reads answer later through didReadRSSI, so this tick samples the values stored by earlier
  // reads.
  for (const auto& [id, p] : connectedBridges_) p->readRSSI();
  // The pair is replaced only when two bridges are connected: the first and last entries in the
  // set's order. With one bridge the earlier pair stays.
  if (connectedBridges_.size() >= 2) {
    bridgeOnePeripheral_ = connectedBridges_.begin()->second;
    bridgeTwoPeripheral_ = connectedBridges_.rbegin()->second;
  }
  // The latest value known: from the previous read or an advertisement.
  if (bridgeOnePeripheral_)
    if (auto rssi = CBPeripheralInfo::of(*bridgeOnePeripheral_).rssi) firstPeriperalRSSIAvg_.push_back(*rssi);
  if (bridgeTwoPeripheral_)
    if (auto rssi = CBPeripheralInfo::of(*bridgeTwoPeripheral_).rssi) secondPeripheralRSSIAvg_.push_back(*rssi);
  bridgeOneAvg_ = average(firstPeriperalRSSIAvg_);
  bridgeTwoAvg_ = average(secondPeripheralRSSIAvg_);
  // Averages are published only when both are negative. A NaN (empty window) or a 0 blocks it; for
  // example, -70 with NaN publishes nothing.
  if (bridgeOneAvg_ < 0.0f && bridgeTwoAvg_ < 0.0f) {
    central.setBriddgeOneRssiAvg(bridgeOneAvg_);
    central.setBridgeTwoRssiAvg(bridgeTwoAvg_);
  }
  // Once a window holds ten samples, the oldest is dropped after the check. The next push
  // therefore fills it back to ten, and the window slides. For example, an average of -92 is at or
  // below -90 and turns scanning on.
  if (firstPeriperalRSSIAvg_.size() >= kWindowSamples || secondPeripheralRSSIAvg_.size() >= kWindowSamples) {
    if (bridgeOneAvg_ <= kWeakRssi || bridgeTwoAvg_ <= kWeakRssi) central.setScanner(true, this);
    if (!firstPeriperalRSSIAvg_.empty()) firstPeriperalRSSIAvg_.pop_front();
    if (!secondPeripheralRSSIAvg_.empty()) secondPeripheralRSSIAvg_.pop_front();
  }
}

void DIZBridgeRoaming::bleConnectionModeChanged(const platform::Notification& notification) {
  auto it = notification.userInfo.find(ZUZozevSettings::kBridgeConnectionMode);
  if (it == notification.userInfo.end()) return;
  // A missing value ends here without change. A negative or unreadable value becomes 0, which
  // disconnects every bridge. Lowering the mode from 2 to 1 drops the first bridge in the set's
  // order.
  const auto mode = static_cast<size_t>(std::max<int64_t>(0, it->second.intOr(0)));
  auto& central = DIZBluetoothLE::sharedInstance();
  while (connectedBridges_.size() > mode) {
    auto p = connectedBridges_.begin()->second;
    central.disconnectPeripheral(p);
    // The entry is erased at once so the loop ends without waiting for the disconnect callback.
    // That callback's later erase then finds nothing.
    connectedBridges_.erase(connectedBridges_.begin());
  }
}

void DIZBridgeRoaming::bleListenModeChanged(const platform::Notification& notification) {
  auto it = notification.userInfo.find(ZUZozevSettings::kBridgeListenMode);
  if (it == notification.userInfo.end()) return;
  // Any nonzero setting becomes 1 and is pushed to every connected bridge.
  const int enabled = it->second.intOr(0) != 0 ? 1 : 0;
  for (const auto& [id, p] : connectedBridges_) MeshServiceApi::sharedInstance().connectBridge(p, enabled);
}
