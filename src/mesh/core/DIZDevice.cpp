/*
 * Builds device records, including device 0 and the placeholder counted as associated, and tears
 * them down: the destructor stops the association retry timer and wipes all key material.
 * failRequest ends a timed-out request for its caller by clearing its scan subscription and stored
 * blocks before it runs the failure block.
 */
#include "mesh/core/DIZDevice.hpp"

#include "mesh/core/DAVEDE.hpp"
#include "mesh/core/MeshError.hpp"
#include "mesh/core/ZUZozevApi.hpp"
#include "platform/RunLoop.hpp"

DIZDevice::DIZDevice() = default;

DIZDevice::DIZDevice(platform::Bytes deviceHash, const std::optional<platform::Bytes>& authCode)
    : deviceHash_(std::move(deviceHash)) {
  saveAuthCode(authCode);
}

DIZDevice::~DIZDevice() {
  stopRetryTimer();
  initialiseKeys();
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
  // The length must be exactly 8: a 6-byte code gives 8 zero bytes and clears the flag that tells
  // the builder a code is in use.
  if (code && code->size() == 8) {
    authorisationCode_ = *code;
    isAuthCodeUsed_ = 1;
  } else {
    authorisationCode_.assign(8, 0);
    isAuthCodeUsed_ = 0;
  }
}

void DIZDevice::initialiseKeys() {
  ECMATH::cleanse({&privateKey_, &publicKeyX_, &publicKeyY_, &sharedSecretX_, &sharedSecretY_});
  myPublicKey_.clear();
  rxPublicKey_.clear();
}

bool DIZDevice::hasRetryTimer() const { return mtlResendTimer_ && mtlResendTimer_->isValid(); }

void DIZDevice::stopRetryTimer() {
  if (mtlResendTimer_) mtlResendTimer_->invalidate();
  mtlResendTimer_.reset();
}

void DIZDevice::failRequest(int requestId) {
  DAVEDE::sharedInstance().stopScan(DAVEDE::ScannerSubscriber{static_cast<long long>(requestId)});
  auto& base = ZUZozevApi::sharedInstance();
  ZUZozevApi::FailureBlock failure;
  // The failure block is copied before the erase, which would otherwise destroy the stored block
  // that is about to run.
  if (const auto* block = base.failureBlock(requestId)) failure = *block;
  base.failureBlocks().erase(requestId);
  base.successBlocks().erase(requestId);
  // The blocks are gone before the failure block runs: it may start anew.
  if (failure) failure(platform::Error(kMeshErrorDomain, kMeshErrorTimeout, {{kMeshRequestIdKey, requestId}}));
}
