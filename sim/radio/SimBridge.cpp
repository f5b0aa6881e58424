/*
 * Plays a mesh bridge: it joins the phone's writes into whole packets, puts them on the shared air
 * and notifies what it hears there back to the phone. The destructor stops both timers and leaves
 * the air, so neither reaches a destroyed bridge.
 */
#include "sim/radio/SimBridge.hpp"

#include "mesh/core/MeshGatt.hpp"
#include "platform/ble/Characteristic.hpp"

namespace sim {
namespace {

using platform::kPropertyNotify;
using platform::kPropertyWriteWithoutResponse;

// The first pair only takes writes; the second pair also notifies, since answers reach the phone
// there.
constexpr uint8_t kWritable = kPropertyWriteWithoutResponse;
constexpr uint8_t kWritableNotify = kPropertyWriteWithoutResponse | kPropertyNotify;

}  // namespace

SimBridge::SimBridge(std::string identifier, std::string name, std::shared_ptr<SimMeshAir> air, Pairs pairs)
    : SimPeripheral(std::move(identifier), std::move(name)), air_(std::move(air)), pairs_(pairs) {
  if (air_) air_->join(this);
}

SimBridge::~SimBridge() {
  stopAdvertising();
  if (walkTimer_) walkTimer_->invalidate();
  if (air_) air_->leave(this);
}

// Stopping first makes a repeat call replace the timer rather than add one; each advert rereads
// the name, connectability and manufacturer data.
void SimBridge::startAdvertising(double intervalSeconds) {
  stopAdvertising();
  auto advertiseOnce = [this] {
    platform::AdvertisementData data;
    data.localName = name();
    data.serviceUUIDs = std::vector<platform::BleUUID>{mesh_gatt::meshService()};
    data.isConnectable = connectable();
    data.manufacturerData = manufacturerData_;
    advertise(data);
  };
  advertiseOnce();
  advertTimer_ = platform::Timer::scheduled(intervalSeconds, true, [advertiseOnce](platform::Timer&) { advertiseOnce(); });
}

// Any earlier walk stops. {-80, -70, -60} sets -80 now, -70 at 1 s and -60 at 2 s; at 3 s the
// timer ends itself and -60 stays. An empty list leaves the signal as it is.
void SimBridge::walk(std::vector<int> rssiPerSecond) {
  if (walkTimer_) walkTimer_->invalidate();
  walk_ = std::move(rssiPerSecond);
  walkStep_ = 0;
  if (walk_.empty()) return;
  setRssi(walk_[walkStep_++]);
  walkTimer_ = platform::Timer::scheduled(1.0, true, [this](platform::Timer& t) {
    if (walkStep_ >= walk_.size()) {
      t.invalidate();
      return;
    }
    setRssi(walk_[walkStep_++]);
  });
}

void SimBridge::stopAdvertising() {
  if (advertTimer_) advertTimer_->invalidate();
  advertTimer_.reset();
}

std::vector<platform::GattServiceInfo> SimBridge::gatt() const {
  platform::GattServiceInfo mesh{mesh_gatt::meshService(), {}};
  std::vector<platform::GattCharacteristicInfo> first = {{mesh_gatt::meshChar1(), kWritable},
                                                         {mesh_gatt::meshChar2(), kWritable}};
  std::vector<platform::GattCharacteristicInfo> second = {{mesh_gatt::meshCharCont(), kWritableNotify},
                                                          {mesh_gatt::meshCharComp(), kWritableNotify}};
  auto append = [&](const auto& list) { mesh.characteristics.insert(mesh.characteristics.end(), list.begin(), list.end()); };
  // BothSecondListedFirst lists cont and comp before the first pair.
  switch (pairs_) {
    case Pairs::Both: append(first); append(second); break;
    case Pairs::FirstOnly: append(first); break;
    case Pairs::SecondOnly: append(second); break;
    case Pairs::BothSecondListedFirst: append(second); append(first); break;
  }
  // A device-information service beside the mesh service, as real bridges have.
  platform::GattServiceInfo info{platform::BleUUID("180A"), {{platform::BleUUID("2A29"), platform::kPropertyRead}}};
  return {info, mesh};
}

void SimBridge::didConnect() {
  // A part left from an earlier link must not be joined to this link's writes.
  pendingFirstPart_.reset();
  pendingContPart_.reset();
}

void SimBridge::didDisconnect() {
  pendingFirstPart_.reset();
  pendingContPart_.reset();
}

void SimBridge::didWrite(const platform::BleUUID&, const platform::BleUUID& characteristic, platform::ByteView value) {
  ++writeCount_;
  if (recordWrites_) writes_.push_back(Write{characteristic, platform::Bytes(value.begin(), value.end())});
  if (characteristic == mesh_gatt::meshChar1()) {
    // A part of 20 bytes is the start of a longer packet; the rest follows.
    if (value.size() < mesh_gatt::kPartLength)
      packetFromPhone(platform::Bytes(value.begin(), value.end()));
    else
      pendingFirstPart_ = platform::Bytes(value.begin(), value.end());
  } else if (characteristic == mesh_gatt::meshChar2()) {
    // Without a held first part this write is dropped; with one, the two are joined, e.g. 20 + 6
    // bytes become one 26-byte packet.
    if (pendingFirstPart_) {
      platform::Bytes packet = std::move(*pendingFirstPart_);
      pendingFirstPart_.reset();
      packet.insert(packet.end(), value.begin(), value.end());
      packetFromPhone(std::move(packet));
    }
  } else if (characteristic == mesh_gatt::meshCharCont()) {
    pendingContPart_ = platform::Bytes(value.begin(), value.end());
  } else if (characteristic == mesh_gatt::meshCharComp()) {
    // A comp write with no cont part waiting is a whole packet by itself.
    platform::Bytes packet = pendingContPart_ ? std::move(*pendingContPart_) : platform::Bytes{};
    pendingContPart_.reset();
    packet.insert(packet.end(), value.begin(), value.end());
    packetFromPhone(std::move(packet));
  }
  // -1 is off; every write counts down and the one reaching 0 drops the link, e.g. a count of 2
  // drops after the second write; the count then stays 0.
  if (disconnectAfterWrites_ > 0 && --disconnectAfterWrites_ == 0) dropLink();
}

void SimBridge::packetFromPhone(platform::Bytes packet) {
  // The air delivers to every member but this bridge.
  if (recordWrites_) fromPhone_.push_back(packet);
  if (air_) air_->transmit(this, packet);
}

void SimBridge::receiveFromAir(const platform::Bytes& packet) { notifyPacket(packet); }

void SimBridge::notifyPacket(const platform::Bytes& packet) {
  // Without a link the packet is dropped and not counted.
  if (!isConnected()) return;
  ++toPhone_;
  const auto& service = mesh_gatt::meshService();
  // A packet of exactly kPartLength goes whole on comp; a 26-byte one goes as 20 bytes on cont,
  // then 6 on comp.
  if (packet.size() > mesh_gatt::kPartLength) {
    notify(service, mesh_gatt::meshCharCont(),
           platform::Bytes(packet.begin(), packet.begin() + mesh_gatt::kPartLength));
    notify(service, mesh_gatt::meshCharComp(), platform::Bytes(packet.begin() + mesh_gatt::kPartLength, packet.end()));
  } else {
    notify(service, mesh_gatt::meshCharComp(), packet);
  }
}

}  // namespace sim
