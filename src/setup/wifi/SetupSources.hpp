#pragma once
// The outside sources the Wi-Fi device set-up draws on, injectable for tests:
// the wall clock (seconds since 1970), fresh random UUIDs (lower-case text)
// and uniform random digits. Defaults: the system clock and the platform's
// random bytes. A process-wide instance (reset between tests); main thread.
#include <functional>
#include <string>

struct SetupSources {
  static SetupSources& shared();
  SetupSources();

  std::function<double()> now;
  std::function<std::string()> newUuid;
  // A digit drawn uniformly from `low` to `high` (both included).
  std::function<int(int low, int high)> randomDigit;
};
