#pragma once
// The record of one mesh device as the phone sees it: a device being
// associated, an associated device known by its id, or a placeholder for a
// device known only by its id. The device registry creates and keeps these
// records under several keys.
//
// This holds the record's identity and status. The association machine that
// drives the exchange with the device (associate() starting it,
// processMasp() taking its frames) is added with the association exchange;
// until then associate() records the request id and the status only.
#include <cstdint>
#include <optional>

#include "platform/Bytes.hpp"

class DIZDevice {
 public:
  // Association status values.
  enum Status : int { kIdle = 0, kAssociating = 1, kAssociated = 2, kCancelled = 7 };

  // A plain record: no hash, the authorisation code 8 zero bytes.
  DIZDevice();
  DIZDevice(platform::Bytes deviceHash, const std::optional<platform::Bytes>& authCode);
  // The record of device 0 (all devices).
  static DIZDevice device0();
  // A placeholder for a device known only by id; counts as associated.
  static DIZDevice notFoundDevice(uint16_t deviceId);

  virtual ~DIZDevice() = default;

  // Exactly 8 bytes are taken as the code; anything else gives 8 zero bytes.
  void saveAuthCode(const std::optional<platform::Bytes>& code);
  // Starts associating under `requestId`; only from state 0.
  virtual void associate(int requestId);
  // One received association frame (uncloaked).
  virtual void processMasp(const platform::Bytes& frame);

  std::optional<uint16_t> getNumber() const { return deviceIdNumber_; }
  void setDeviceIdNumber(std::optional<uint16_t> id) { deviceIdNumber_ = id; }
  bool isAssociated() const { return isAssociated_; }
  void setIsAssociated(bool associated) { isAssociated_ = associated; }
  int getAssociationStatus() const { return associationStatus_; }
  void setAssociationStatus(int status) { associationStatus_ = status; }
  int associationMachineState() const { return associationMachineState_; }
  bool isDisassociating() const { return isDisassociating_; }
  void setIsDisassociating(bool on) { isDisassociating_ = on; }
  bool isAuthCodeUsed() const { return isAuthCodeUsed_ != 0; }

  const platform::Bytes& deviceHash() const { return deviceHash_; }
  void setDeviceHash(platform::Bytes hash) { deviceHash_ = std::move(hash); }
  std::optional<int> meshRequestId() const { return meshRequestId_; }
  void setMeshRequestId(std::optional<int> id) { meshRequestId_ = id; }
  const platform::Bytes& authorisationCode() const { return authorisationCode_; }
  const platform::Bytes& rnd1() const { return rnd1_; }
  void setRnd1(platform::Bytes rnd) { rnd1_ = std::move(rnd); }

 protected:
  int associationMachineState_ = 0;
  int associationStatus_ = kIdle;

 private:
  platform::Bytes deviceHash_;
  platform::Bytes authorisationCode_ = platform::Bytes(8, 0);
  uint8_t isAuthCodeUsed_ = 0;
  std::optional<uint16_t> deviceIdNumber_;
  std::optional<int> meshRequestId_;
  platform::Bytes rnd1_;
  bool isAssociated_ = false;
  bool isDisassociating_ = false;
};
