#pragma once
// The outcome of a SmartConfig run for one device: its MAC (12 lower-case
// hexadecimal digits) and address bytes; or, when no device answered, one
// failure result (isSuc false), cancelled when the run was interrupted.
// A value copied between threads; never changed once handed out.
#include <optional>
#include <string>

#include "platform/Bytes.hpp"

struct SmartConfigResult {
  bool isSuc = false;
  std::optional<std::string> bssid;
  bool isCancelled = false;
  platform::Bytes ipAddrData;

  // The address as text: dotted for four bytes, the IPv6 form otherwise
  // (empty when it is neither).
  std::string addressText() const;
  // "[isSuc: YES,isCancelled: NO,bssid: ...,inetAddress: ...]".
  std::string description() const;
};
