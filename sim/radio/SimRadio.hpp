#pragma once
// The simulated radio under the phone's Bluetooth central. Simulated
// peripherals (bridges) are added to it; it connects the central to them,
// carries writes, subscriptions and notifications, and lets the central hear
// advertisements while it scans. Every event reaches the central on the main
// run loop, `latency` seconds after its cause (0 by default: the next turn of
// the loop), in the order its causes happened; on the test clock nothing
// sleeps.
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>

#include "platform/ble/BleRadio.hpp"
#include "sim/radio/SimPeripheral.hpp"

namespace sim {

class SimRadio final : public platform::BleRadio, public std::enable_shared_from_this<SimRadio> {
 public:
  static std::shared_ptr<SimRadio> create();
  ~SimRadio() override;

  void add(const std::shared_ptr<SimPeripheral>& peripheral);
  void remove(const std::string& identifier);
  std::shared_ptr<SimPeripheral> find(const std::string& identifier) const;

  // Powers the radio on or off; the central hears the new state.
  void setState(platform::CentralManagerState state);
  void setLatency(double seconds) { latency_ = seconds; }
  bool isScanning() const { return scanning_; }
  size_t scanStarts() const { return scanStarts_; }

  // Called by peripherals and simulated mesh nodes.
  void hearAdvertisement(const std::string& identifier, const std::string& name, const platform::AdvertisementData& data,
                         int rssi);
  void deliverNotification(SimPeripheral& peripheral, const platform::BleUUID& service,
                           const platform::BleUUID& characteristic, const platform::Bytes& value);
  void dropLink(const std::string& identifier);
  // A peripheral out of range (walked away from, or switched off) is not
  // heard, cannot be connected and loses its link; back in range it is heard
  // again. Peripherals start in range.
  void setInRange(const std::string& identifier, bool inRange);
  bool isInRange(const std::string& identifier) const { return outOfRange_.count(identifier) == 0; }

  // platform::BleRadio
  void attach(platform::BleRadioListener* listener) override;
  void detach(platform::BleRadioListener* listener) override;
  platform::CentralManagerState state() const override { return state_; }
  void startScan() override;
  void stopScan() override;
  void connect(const std::string& peripheralId) override;
  void cancelConnection(const std::string& peripheralId) override;
  void discoverServices(const std::string& peripheralId) override;
  void writeWithoutResponse(const std::string& peripheralId, const platform::BleUUID& service,
                            const platform::BleUUID& characteristic, platform::ByteView value) override;
  void setNotify(const std::string& peripheralId, const platform::BleUUID& service,
                 const platform::BleUUID& characteristic, bool enabled) override;
  void readRSSI(const std::string& peripheralId) override;

 private:
  SimRadio() = default;
  // Runs `event` for the listener attached when it comes due.
  void deliver(std::function<void(platform::BleRadioListener&)> event);
  void endLink(SimPeripheral& peripheral);

  platform::BleRadioListener* listener_ = nullptr;
  platform::CentralManagerState state_ = platform::CentralManagerState::PoweredOn;
  double latency_ = 0;
  bool scanning_ = false;
  size_t scanStarts_ = 0;
  std::map<std::string, std::shared_ptr<SimPeripheral>> peripherals_;
  std::set<std::string> outOfRange_;
};

}  // namespace sim
