#include "mesh/core/DIZDevice.hpp"

DIZDevice::DIZDevice() = default;

DIZDevice::DIZDevice(platform::Bytes deviceHash, const std::optional<platform::Bytes>& authCode)
    : deviceHash_(std::move(deviceHash)) {
  saveAuthCode(authCode);
}

DIZDevice DIZDevice::device0() {
  DIZDevice d;
  d.deviceIdNumber_ = 0;
  return d;
}

DIZDevice DIZDevice::notFoundDevice(uint16_t deviceId) {
  DIZDevice d;
  d.deviceIdNumber_ = deviceId;
  d.isAssociated_ = true;
  return d;
}

void DIZDevice::saveAuthCode(const std::optional<platform::Bytes>& code) {
  if (code && code->size() == 8) {
    authorisationCode_ = *code;
    isAuthCodeUsed_ = 1;
  } else {
    authorisationCode_.assign(8, 0);
    isAuthCodeUsed_ = 0;
  }
}

void DIZDevice::associate(int requestId) {
  if (associationMachineState_ != 0) return;
  meshRequestId_ = requestId;
  associationStatus_ = kAssociating;
}

void DIZDevice::processMasp(const platform::Bytes&) {}
