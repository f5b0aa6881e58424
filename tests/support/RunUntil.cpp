#include "support/RunUntil.hpp"

#include <iomanip>
#include <sstream>
#include <thread>

#include "platform/RunLoop.hpp"

namespace razad_test {
namespace {

// The pause between rounds: short, so a reply is seen at once, and a real
// pause, so the threads being waited for get the core on a busy machine.
constexpr auto kPause = std::chrono::milliseconds(1);

}  // namespace

::testing::AssertionResult runUntil(const std::function<bool()>& condition, const std::string& what,
                                    WaitBound bound) {
  auto& loop = platform::RunLoop::main();
  const auto start = std::chrono::steady_clock::now();
  for (int round = 1;; ++round) {
    loop.drain();
    if (condition()) return ::testing::AssertionSuccess();
    const auto waited = std::chrono::steady_clock::now() - start;
    if (waited >= bound.time || round >= bound.rounds) {
      std::ostringstream seconds;
      seconds << std::fixed << std::setprecision(1) << std::chrono::duration<double>(waited).count();
      return ::testing::AssertionFailure() << "waited " << seconds.str() << " s (" << round << " rounds) for "
                                           << what;
    }
    std::this_thread::sleep_for(kPause);
  }
}

}  // namespace razad_test
