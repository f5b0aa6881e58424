/*
 * Carries out the base peripheral's outward calls, each doing nothing until a SimRadio has set
 * radio_. notify also needs a live link and a subscription to the characteristic. advertise sends
 * the current RSSI along with the data.
 */
#include "sim/radio/SimPeripheral.hpp"

#include "sim/radio/SimRadio.hpp"

namespace sim {

SimPeripheral::SimPeripheral(std::string identifier, std::string name)
    : identifier_(std::move(identifier)), name_(std::move(name)) {}

SimPeripheral::~SimPeripheral() = default;

void SimPeripheral::notify(const platform::BleUUID& service, const platform::BleUUID& characteristic,
                           const platform::Bytes& value) {
  if (radio_ && connected_ && isNotifying(characteristic)) radio_->deliverNotification(*this, service, characteristic, value);
}

void SimPeripheral::advertise(const platform::AdvertisementData& data) {
  if (radio_) radio_->hearAdvertisement(identifier_, name_, data, rssi_);
}

void SimPeripheral::dropLink() {
  if (radio_) radio_->dropLink(identifier_);
}

}  // namespace sim
