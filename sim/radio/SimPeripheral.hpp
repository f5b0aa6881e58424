#pragma once
// A simulated Bluetooth peripheral on the SimRadio: its identity, its GATT
// layout and what happens when the phone connects, writes or subscribes.
// Subclasses (bridges) override the hooks; the base keeps the link and
// subscription state and sends notifications through the radio.
#include <set>
#include <string>
#include <vector>

#include "platform/Bytes.hpp"
#include "platform/ble/AdvertisementData.hpp"
#include "platform/ble/BleRadio.hpp"

namespace sim {

class SimRadio;

class SimPeripheral {
 public:
  SimPeripheral(std::string identifier, std::string name);
  virtual ~SimPeripheral();
  SimPeripheral(const SimPeripheral&) = delete;
  SimPeripheral& operator=(const SimPeripheral&) = delete;

  const std::string& identifier() const { return identifier_; }
  const std::string& name() const { return name_; }
  int rssi() const { return rssi_; }
  void setRssi(int rssi) { rssi_ = rssi; }
  // A peripheral that does not accept connections makes connects fail.
  bool connectable() const { return connectable_; }
  void setConnectable(bool on) { connectable_ = on; }
  bool isConnected() const { return connected_; }
  bool isNotifying(const platform::BleUUID& characteristic) const { return notifying_.count(characteristic) != 0; }

  virtual std::vector<platform::GattServiceInfo> gatt() const = 0;
  virtual void didConnect() {}
  virtual void didDisconnect() {}
  virtual void didWrite(const platform::BleUUID& service, const platform::BleUUID& characteristic,
                        platform::ByteView value) = 0;

 protected:
  // Sends a value to the phone, when it is connected and subscribed.
  void notify(const platform::BleUUID& service, const platform::BleUUID& characteristic, const platform::Bytes& value);
  // Heard by the phone when it scans.
  void advertise(const platform::AdvertisementData& data);
  // The peripheral ends the link (as a bridge that resets or goes out of range).
  void dropLink();
  SimRadio* radio() const { return radio_; }

 private:
  friend class SimRadio;
  std::string identifier_;
  std::string name_;
  int rssi_ = -60;
  bool connectable_ = true;
  bool connected_ = false;
  std::set<platform::BleUUID> notifying_;
  SimRadio* radio_ = nullptr;
};

}  // namespace sim
