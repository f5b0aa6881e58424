// The transport's state, its bridges, its scanner subscriptions and the
// writes to the bridges. Sending with retries is in DAVEDERetries.cpp, the
// receive path in DAVEDEReceive.cpp.
#include "mesh/core/DAVEDE.hpp"

#include <algorithm>

#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/core/DIZMCP.hpp"
#include "mesh/core/MeshGatt.hpp"
#include "mesh/core/MeshLog.hpp"
#include "mesh/core/MeshMaspReceiver.hpp"
#include "mesh/core/MeshThread.hpp"
#include "platform/Dispatch.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"
#include "platform/ble/Peripheral.hpp"

namespace {

// Renders a subscriber for the scanner log: a request id as its number, any object subscriber as a
// fixed placeholder, so no addresses are printed.
std::string describe(const DAVEDE::ScannerSubscriber& s) {
  if (auto* id = std::get_if<long long>(&s)) return std::to_string(*id);
  return "<object>";
}

}  // namespace

DAVEDE& DAVEDE::sharedInstance() { return platform::ResettableSingleton<DAVEDE>::get(); }

// sequenceNumber_ reads sequenceStore_, and maspReceiver_ points into defaultMaspReceiver_. Both
// work only because the header declares each source member before the member that uses it, and
// members initialise in declaration order.
DAVEDE::DAVEDE()
    : sequenceNumber_(sequenceStore_.initialValue()),
      defaultMaspReceiver_(std::make_unique<MeshMaspReceiver>()),
      maspReceiver_(defaultMaspReceiver_.get()) {}

// Stops every pending retransmission timer, so none is left running once the transport is
// destroyed.
DAVEDE::~DAVEDE() {
  for (auto& record : mtlRetryObjects_)
    if (record->timer) record->timer->invalidate();
}

void DAVEDE::setMaspReceiver(DIZMASPReceiver* receiver) {
  // A null argument falls back to the built-in receiver, so maspReceiver_ is never null after
  // construction.
  maspReceiver_ = receiver ? receiver : defaultMaspReceiver_.get();
}

// The store is told to reserve from the new value as well. Otherwise a number could go out without
// having been reserved.
void DAVEDE::setSequenceNumber(uint32_t value) {
  sequenceNumber_ = value;
  sequenceStore_.reserveFrom(value);
}

// Post-increment with the store told first. For example, at 41 the store is told 41, 41 is
// returned and the next call yields 42. At the uint32 maximum the next value wraps to 0.
uint32_t DAVEDE::takeSequenceNumber() {
  uint32_t number = sequenceNumber_;
  sequenceStore_.willUse(number);
  sequenceNumber_ = number + 1;
  return number;
}

// Read from the device registry on every call, so a changed network key or IV applies to the next
// packet sealed.
std::optional<MCPKeys> DAVEDE::currentKeys() const {
  auto& registry = DIZDeviceManager::sharedInstance();
  return MCPKeys::make(registry.getReverseNetworkKeyHash(), registry.networkIv());
}

// Encrypt-then-MAC: the MAC is computed over the ciphertext and appended to it. A failure at any
// step, including missing keys, yields nullopt and nothing is sent. The TTL byte that sendMtl adds
// comes after this MAC.
std::optional<platform::Bytes> DAVEDE::seal(const platform::Bytes& packet) const {
  auto keys = currentKeys();
  if (!keys) return std::nullopt;
  auto sealed = DIZMCP::encryptMcpPayload(packet, *keys);
  if (!sealed) return std::nullopt;
  auto mac = DIZMCP::createMacForMCP(*sealed, *keys);
  if (!mac) return std::nullopt;
  sealed->insert(sealed->end(), mac->begin(), mac->end());
  return sealed;
}

// --- Bridges ---------------------------------------------------------------

bool DAVEDE::isBridgeService(const platform::Peripheral& peripheral) const {
  // Both flags restart for each mesh service, so one service must hold a characteristic from each
  // pair (char1 or comp, and char2 or cont). Mixed pairs such as char1 with cont also qualify.
  for (const auto& service : peripheral.services()) {
    if (!(service->uuid() == mesh_gatt::meshService())) continue;
    bool second = false, first = false;
    for (const auto& c : service->characteristics()) {
      if (c->uuid() == mesh_gatt::meshChar2() || c->uuid() == mesh_gatt::meshCharCont()) second = true;
      if (c->uuid() == mesh_gatt::meshChar1() || c->uuid() == mesh_gatt::meshCharComp()) first = true;
    }
    if (first && second) return true;
  }
  return false;
}

// Listen mode 0 turns notifications off on the cont/comp characteristics, and mode 2 disables the
// scanner. Every call first re-enables the scanner, so a later call without mode 2 switches it
// back on.
void DAVEDE::savePeripheral(const std::shared_ptr<platform::Peripheral>& peripheral, std::optional<int> listenMode) {
  assertMeshThread();
  if (!peripheral) return;
  isScannerEnabled_ = true;
  bool notify = true;
  if (listenMode && *listenMode == 0) notify = false;
  if (listenMode && *listenMode == 2) isScannerEnabled_ = false;

  Bridge bridge;
  bridge.peripheral = peripheral;
  bool found = false;
  for (const auto& service : peripheral->services()) {
    if (!(service->uuid() == mesh_gatt::meshService())) continue;
    for (const auto& c : service->characteristics()) {
      const auto& uuid = c->uuid();
      // The last matching characteristic decides the mode flags. If one service offers both kinds,
      // iteration order picks the write path. Notifications are only set on cont and comp.
      if (uuid == mesh_gatt::meshChar1() || uuid == mesh_gatt::meshChar2()) {
        (uuid == mesh_gatt::meshChar1() ? bridge.meshChar1 : bridge.meshChar2) = c;
        bridge.useBridgeChars1112 = true;
        bridge.useBridgeChars0304 = false;
        found = true;
      } else if (uuid == mesh_gatt::meshCharCont() || uuid == mesh_gatt::meshCharComp()) {
        (uuid == mesh_gatt::meshCharCont() ? bridge.meshCharCont : bridge.meshCharComp) = c;
        bridge.useBridgeChars0304 = true;
        bridge.useBridgeChars1112 = false;
        peripheral->setNotifyValue(notify, *c);
        found = true;
      }
    }
  }
  // A peripheral already present gets a fresh record in place, keeping one entry per peripheral. A
  // peripheral with no matching characteristic is not stored, but the scanner flag and
  // toggleScanner still apply.
  if (found) {
    auto it = std::find_if(bridges_.begin(), bridges_.end(),
                           [&](const Bridge& b) { return b.peripheral == peripheral; });
    if (it == bridges_.end())
      bridges_.push_back(std::move(bridge));
    else
      *it = std::move(bridge);
  }
  toggleScanner();
}

void DAVEDE::removePeripheral(const std::shared_ptr<platform::Peripheral>& peripheral) {
  std::erase_if(bridges_, [&](const Bridge& b) { return b.peripheral == peripheral; });
  // Also drops the first part stored under this peripheral's identifier.
  if (peripheral) firstParts_.erase(peripheral->identifier());
}

void DAVEDE::removeBridges() {
  assertMeshThread();
  // Resets the duplicate table to empty-optional rather than to an empty map, and clears its age
  // queue with it.
  meshPackets_.reset();
  meshPacketOrder_.clear();
  bridges_.clear();
  firstParts_.clear();
}

std::vector<std::shared_ptr<platform::Peripheral>> DAVEDE::bridges() const {
  std::vector<std::shared_ptr<platform::Peripheral>> list;
  for (const auto& b : bridges_) list.push_back(b.peripheral);
  return list;
}

void DAVEDE::bridgeNotFoundAlert() {
  if (!mtlDelegate_) return;
  // The delegate may go away before the block runs: check it is still ours.
  MtlDelegate* delegate = mtlDelegate_;
  // Posted asynchronously, so sendMtl carries on and removes the lost peripheral before the
  // delegate hears of it.
  platform::DispatchQueue::main().async([delegate] {
    auto& transport = DAVEDE::sharedInstance();
    if (transport.mtlDelegate() == delegate) delegate->bridgeNotFound();
  });
}

// --- Writing ----------------------------------------------------------------

void DAVEDE::writeToBridge(const Bridge& bridge, const platform::Bytes& packet) {
  using platform::ByteView;
  using WriteType = platform::Peripheral::WriteType;
  // With 20-byte parts, char1/char2 mode works as follows. A 25-byte packet sends 20 bytes to
  // char1 and 5 to char2, and a 15-byte packet goes to char1 alone. In cont/comp mode comp always
  // receives the final part: a 25-byte packet sends 20 bytes to cont, then 5 to comp. A packet
  // longer than 20 bytes with no cont characteristic is not written at all.
  auto& p = *bridge.peripheral;
  const size_t n = packet.size();
  const size_t part = mesh_gatt::kPartLength;
  if (bridge.useBridgeChars1112) {
    if (!bridge.meshChar1) return;
    // A packet of 20 bytes or more goes in two parts; the second may be empty.
    p.writeValue(ByteView(packet.data(), std::min(n, part)), *bridge.meshChar1, WriteType::WithoutResponse);
    if (n >= part && bridge.meshChar2)
      p.writeValue(ByteView(packet.data() + part, n - part), *bridge.meshChar2, WriteType::WithoutResponse);
  } else if (bridge.useBridgeChars0304) {
    if (!bridge.meshCharComp) return;
    if (n <= part) {
      p.writeValue(ByteView(packet), *bridge.meshCharComp, WriteType::WithoutResponse);
    } else if (bridge.meshCharCont) {
      p.writeValue(ByteView(packet.data(), part), *bridge.meshCharCont, WriteType::WithoutResponse);
      p.writeValue(ByteView(packet.data() + part, n - part), *bridge.meshCharComp, WriteType::WithoutResponse);
    }
  }
}

bool DAVEDE::sendMtl(const platform::Bytes& sealed, std::optional<int> requestId) {
  assertMeshThread();
  // The sealed frame, without its TTL, is remembered before writing, so the table holds this
  // frame's code as one the phone sent.
  saveOutgoingPacket(sealed);
  platform::Bytes packet;
  packet.reserve(sealed.size() + 1);
  packet = sealed;
  packet.push_back(ttlValue_);

  bool written = false;
  std::vector<std::shared_ptr<platform::Peripheral>> lost;
  // Disconnected bridges are collected and removed after the loop, because erasing from bridges_
  // inside this range-for would invalidate its iterators. Each one raises its own alert.
  for (const auto& bridge : bridges_) {
    if (bridge.peripheral->state() != platform::PeripheralState::Connected) {
      bridgeNotFoundAlert();
      lost.push_back(bridge.peripheral);
      continue;
    }
    lastSent_ = packet;
    writeToBridge(bridge, packet);
    written = true;
    // Called once per written bridge, but startScan ignores repeats, so the request id is
    // subscribed only once.
    if (requestId) startScan(ScannerSubscriber{static_cast<long long>(*requestId)});
  }
  for (const auto& p : lost) removePeripheral(p);
  return written;
}

// --- Scanner subscriptions ---------------------------------------------------

void DAVEDE::reportScanner(bool enabled) { DIZDeviceManager::sharedInstance().setScannerEnabled(enabled); }

// The first subscriber turns the scanner state on. If the scanner is disabled, nothing is
// reported, but the state still becomes true so toggleScanner can report it later. For example,
// adding id 7 to an empty list sets the state and reports on, and adding 7 again changes nothing.
void DAVEDE::startScan(std::optional<ScannerSubscriber> subscriber) {
  if (!subscriber) return;
  if (std::find(scannerSubcribers_.begin(), scannerSubcribers_.end(), *subscriber) == scannerSubcribers_.end())
    scannerSubcribers_.push_back(*subscriber);
  if (!scannerSubcribers_.empty() && !scannerState_) {
    scannerState_ = true;
    if (isScannerEnabled_) reportScanner(true);
  }
  MESH_LOG("Scanner State=" + std::to_string(scannerState_) + " subscribers=" +
           std::to_string(scannerSubcribers_.size()) + " (+" + describe(*subscriber) + ")");
}

void DAVEDE::stopScan(std::optional<ScannerSubscriber> subscriber) {
  if (!subscriber) return;
  // Removes every equal entry. Removing an unknown subscriber leaves the state untouched.
  std::erase(scannerSubcribers_, *subscriber);
  if (scannerSubcribers_.empty() && scannerState_) {
    if (isScannerEnabled_) reportScanner(false);
    scannerState_ = false;
  }
  MESH_LOG("Scanner State=" + std::to_string(scannerState_) + " subscribers=" +
           std::to_string(scannerSubcribers_.size()) + " (-" + describe(*subscriber) + ")");
}

// Reports the effective state: the subscription state while enabled, otherwise off. savePeripheral
// calls it after changing the enable flag.
void DAVEDE::toggleScanner() { reportScanner(isScannerEnabled_ ? scannerState_ : false); }

std::vector<DAVEDE::ScannerSubscriber> DAVEDE::scannerSubcribers() const {
  return scannerSubcribers_;
}
