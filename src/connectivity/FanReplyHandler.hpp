#pragma once
// The fan set-up layer (above this one) reads fan replies; it registers this
// hook with FanReplySeam::set() at start-up. Until it does, fan replies are
// dropped.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Bytes.hpp"
#include "platform/Seam.hpp"

class FanReplyHandler {
 public:
  virtual ~FanReplyHandler() = default;
  // One reply frame (A5 or A7 first) of a mesh fan (`deviceId`) or a Wi-Fi
  // fan (`identifier`, its hardware uid).
  virtual void handleFanReply(const platform::Bytes& frame, int64_t deviceId,
                              const std::optional<std::string>& identifier) = 0;
};
using FanReplySeam = platform::Seam<FanReplyHandler>;
