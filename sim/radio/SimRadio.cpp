/*
 * Implements the simulated radio. A map of peripherals keyed by identifier, a set of out-of-range
 * identifiers, a power state and a scan flag decide whether each central request succeeds.
 * Requests change a peripheral's link state (connected_, notifying_) at once, then queue the
 * matching listener callback through deliver, so the central hears the result on a later run-loop
 * turn. endLink is the shared teardown for power-off, detach, cancel and dropped links; of these,
 * only cancelConnection and dropLink also announce a disconnect. Each peripheral holds a raw back
 * pointer to the radio, which add sets and which remove and the destructor clear.
 */
#include "sim/radio/SimRadio.hpp"

#include "platform/RunLoop.hpp"

namespace sim {

// The constructor is private, so create is the only way to make a radio. The radio must be owned
// by a shared_ptr, or weak_from_this in deliver yields nothing and every event is dropped.
std::shared_ptr<SimRadio> SimRadio::create() { return std::shared_ptr<SimRadio>(new SimRadio()); }

SimRadio::~SimRadio() {
  // Leaves no remaining peripheral pointing at the destroyed radio.
  for (auto& [id, p] : peripherals_) p->radio_ = nullptr;
}

void SimRadio::add(const std::shared_ptr<SimPeripheral>& peripheral) {
  peripheral->radio_ = this;
  // Adding an identifier that is already present replaces its map entry.
  peripherals_[peripheral->identifier()] = peripheral;
}

void SimRadio::remove(const std::string& identifier) {
  auto it = peripherals_.find(identifier);
  if (it == peripherals_.end()) return;
  auto peripheral = it->second;
  // A connected peripheral is dropped first, so the central hears an unrequested disconnect.
  // dropLink looks the peripheral up by identifier, so this must come before the erase.
  if (peripheral->connected_) dropLink(identifier);
  peripheral->radio_ = nullptr;
  peripherals_.erase(it);
}

std::shared_ptr<SimPeripheral> SimRadio::find(const std::string& identifier) const {
  auto it = peripherals_.find(identifier);
  return it == peripherals_.end() ? nullptr : it->second;
}

void SimRadio::deliver(std::function<void(platform::BleRadioListener&)> event) {
  std::weak_ptr<SimRadio> weak = weak_from_this();
  // The task holds only a weak reference. If the radio is gone, or no listener is attached, when
  // the event comes due, the event is discarded. The listener is read when the event runs, not
  // when it is posted.
  auto run = [weak, event = std::move(event)] {
    auto self = weak.lock();
    if (self && self->listener_) event(*self->listener_);
  };
  // With latency 0 the event runs on the next turn of the main loop; otherwise it runs latency_
  // seconds later.
  if (latency_ > 0)
    platform::RunLoop::main().postAfter(latency_, std::move(run));
  else
    platform::RunLoop::main().post(std::move(run));
}

void SimRadio::setState(platform::CentralManagerState state) {
  // Setting the current state again is ignored, so the central hears one event per real change.
  if (state == state_) return;
  state_ = state;
  // Any state other than PoweredOn stops scanning and ends every link. Peripherals get
  // didDisconnect, but the central gets only the state event, never radioDidDisconnect.
  if (state != platform::CentralManagerState::PoweredOn) {
    scanning_ = false;
    for (auto& [id, p] : peripherals_)
      if (p->connected_) endLink(*p);
  }
  deliver([state](platform::BleRadioListener& l) { l.radioDidUpdateState(state); });
}

void SimRadio::endLink(SimPeripheral& peripheral) {
  peripheral.connected_ = false;
  peripheral.notifying_.clear();
  peripheral.didDisconnect();
}

void SimRadio::attach(platform::BleRadioListener* listener) {
  // Attaching a different listener first detaches the old one, which stops scanning and ends every
  // link. Attaching the same pointer again changes nothing.
  if (listener_ && listener_ != listener) detach(listener_);
  listener_ = listener;
}

void SimRadio::detach(platform::BleRadioListener* listener) {
  // Detaching a listener that is not the attached one does nothing.
  if (listener_ != listener) return;
  listener_ = nullptr;
  scanning_ = false;
  for (auto& [id, p] : peripherals_)
    if (p->connected_) endLink(*p);
}

void SimRadio::startScan() {
  if (state_ != platform::CentralManagerState::PoweredOn) return;
  // scanStarts_ counts only changes from not scanning to scanning, so repeated starts count once.
  // A start while powered off neither scans nor counts.
  if (!scanning_) ++scanStarts_;
  scanning_ = true;
}

void SimRadio::stopScan() { scanning_ = false; }

void SimRadio::hearAdvertisement(const std::string& identifier, const std::string& name,
                                 const platform::AdvertisementData& data, int rssi) {
  // Scanning, power and range are checked when the advertisement is sent, not when it is
  // delivered.
  if (!scanning_ || state_ != platform::CentralManagerState::PoweredOn || !isInRange(identifier)) return;
  deliver([=](platform::BleRadioListener& l) { l.radioDidReceiveAdvertisement(identifier, name, data, rssi); });
}

void SimRadio::connect(const std::string& peripheralId) {
  auto peripheral = find(peripheralId);
  // An unknown, unconnectable, out-of-range or powered-off target fails asynchronously, through
  // the listener.
  if (!peripheral || !peripheral->connectable() || !isInRange(peripheralId) || state_ != platform::CentralManagerState::PoweredOn) {
    deliver([peripheralId](platform::BleRadioListener& l) { l.radioDidFailToConnect(peripheralId); });
    return;
  }
  // Connecting an already connected peripheral sends no second didConnect and no event.
  if (peripheral->connected_) return;
  peripheral->connected_ = true;
  // The peripheral hears didConnect synchronously, before the central's radioDidConnect comes on a
  // later turn.
  peripheral->didConnect();
  deliver([peripheralId](platform::BleRadioListener& l) { l.radioDidConnect(peripheralId); });
}

void SimRadio::cancelConnection(const std::string& peripheralId) {
  auto peripheral = find(peripheralId);
  if (peripheral && peripheral->connected_) endLink(*peripheral);
  // The requested disconnect (true) is reported even when the peripheral was unknown or not
  // connected.
  deliver([peripheralId](platform::BleRadioListener& l) { l.radioDidDisconnect(peripheralId, true); });
}

void SimRadio::dropLink(const std::string& identifier) {
  auto peripheral = find(identifier);
  if (!peripheral || !peripheral->connected_) return;
  endLink(*peripheral);
  // false marks this disconnect as not requested by the central.
  deliver([identifier](platform::BleRadioListener& l) { l.radioDidDisconnect(identifier, false); });
}

void SimRadio::setInRange(const std::string& identifier, bool inRange) {
  if (inRange) {
    outOfRange_.erase(identifier);
    return;
  }
  // Going out of range also drops any live link. Coming back into range does not reconnect.
  outOfRange_.insert(identifier);
  dropLink(identifier);
}

void SimRadio::discoverServices(const std::string& peripheralId) {
  auto peripheral = find(peripheralId);
  bool ok = peripheral && peripheral->connected_;
  // A request for a peripheral that is not connected reports failure with an empty service list.
  auto services = ok ? peripheral->gatt() : std::vector<platform::GattServiceInfo>{};
  deliver([=](platform::BleRadioListener& l) { l.radioDidDiscoverServices(peripheralId, services, ok); });
}

void SimRadio::writeWithoutResponse(const std::string& peripheralId, const platform::BleUUID& service,
                                    const platform::BleUUID& characteristic, platform::ByteView value) {
  auto it = peripherals_.find(peripheralId);
  // Writes produce no event. A write to an unknown or unconnected peripheral is dropped; a
  // connected peripheral's didWrite runs synchronously.
  if (it == peripherals_.end() || !it->second->connected_) return;
  it->second->didWrite(service, characteristic, value);
}

void SimRadio::setNotify(const std::string& peripheralId, const platform::BleUUID& service,
                         const platform::BleUUID& characteristic, bool enabled) {
  auto peripheral = find(peripheralId);
  bool ok = peripheral && peripheral->connected_;
  // Subscriptions are keyed by characteristic alone. The service only travels in the event.
  if (ok) {
    if (enabled)
      peripheral->notifying_.insert(characteristic);
    else
      peripheral->notifying_.erase(characteristic);
  }
  deliver([=](platform::BleRadioListener& l) {
    l.radioDidUpdateNotificationState(peripheralId, service, characteristic, enabled, ok);
  });
}

void SimRadio::deliverNotification(SimPeripheral& peripheral, const platform::BleUUID& service,
                                   const platform::BleUUID& characteristic, const platform::Bytes& value) {
  // The identifier is copied out, so the queued event holds no reference to the peripheral.
  std::string id = peripheral.identifier();
  deliver([=](platform::BleRadioListener& l) { l.radioDidUpdateValue(id, service, characteristic, value); });
}

void SimRadio::readRSSI(const std::string& peripheralId) {
  auto peripheral = find(peripheralId);
  bool ok = peripheral && peripheral->connected_;
  // A failed read reports RSSI 0 with ok false.
  int rssi = ok ? peripheral->rssi() : 0;
  deliver([=](platform::BleRadioListener& l) { l.radioDidReadRSSI(peripheralId, rssi, ok); });
}

}  // namespace sim
