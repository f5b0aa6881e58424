#pragma once
// The time-out of one beacon payload transfer: a passive record the beacon
// model fills, keeps with its one-shot timer, and reads when the timer fires.
#include <memory>
#include <optional>

namespace platform {
class Timer;
}

struct PayloadTimeout {
  int deviceId = 0;
  int payloadId = 0;
  std::optional<int> meshRequestId;
  std::shared_ptr<platform::Timer> timer;
};
