#pragma once
// What the mesh library reports to the application. Every method is
// optional: the defaults do nothing. Where the library acts differently for a
// delegate that does not take a report (the scanner wish), the delegate says
// so through respondsToSetScannerEnabled().
#include <cstdint>
#include <optional>

#include "platform/Bytes.hpp"

class MeshServiceApiDelegate {
 public:
  virtual ~MeshServiceApiDelegate() = default;

  virtual void didAssociateDevice(uint16_t /*deviceId*/, const platform::Bytes& /*deviceHash*/,
                                  const platform::Bytes& /*dhmKey*/, std::optional<int> /*meshRequestId*/) {}
  virtual void isAssociatingDevice(const platform::Bytes& /*deviceHash*/, int /*stepsCompleted*/, int /*totalSteps*/,
                                   std::optional<int> /*meshRequestId*/) {}
  // `uuid`: the device UUID's 16 bytes.
  virtual void didDiscoverDevice(const platform::Bytes& /*uuid*/, std::optional<int> /*rssi*/) {}
  virtual void setScannerEnabled(bool /*enabled*/) {}
  virtual bool respondsToSetScannerEnabled() const { return false; }
  virtual void didUpdateAppearance(const platform::Bytes& /*deviceHash*/, uint32_t /*appearance*/,
                                   const platform::Bytes& /*shortName*/) {}
  virtual void didTimeoutMessage(std::optional<int> /*meshRequestId*/) {}
  virtual void didNotifyAuthenticationState(int /*state*/) {}
  virtual void didRequestKeyIvStatus(uint16_t /*deviceId*/, const platform::Bytes& /*signature*/) {}
  virtual void didReceiveNetworkSecurityUpdateStatus(uint16_t /*deviceId*/, uint32_t /*status*/,
                                                     std::optional<int> /*meshRequestId*/) {}
  virtual void didGetPublicNetworkkey(const platform::Bytes& /*key*/) {}
};
