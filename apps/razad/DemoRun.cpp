#include "apps/razad/DemoRun.hpp"

#include <cstdio>
#include <exception>

#include "apps/razad/ApplicationEntry.hpp"
#include "apps/razad/InteractiveSession.hpp"
#include "apps/razad/PeerCommand.hpp"
#include "apps/razad/ScriptRun.hpp"
#include "platform/RunLoop.hpp"
#include "sim/home/DemoHome.hpp"

namespace razad {
namespace {

bool start(sim::DemoHome& home, std::ostream* err) {
  try {
    home.start();
    setPeerDirectory(&home.cloud().peers());
    return true;
  } catch (const std::exception& e) {
    if (err) {
      *err << "razad: the demo home cannot start: " << e.what() << "\n";
    } else {
      std::fprintf(stderr, "razad: the demo home cannot start: %s\n", e.what());
    }
    return false;
  }
}

}  // namespace

int runDemo() {
  platform::RunLoop::main().useRealClock();
  sim::DemoHome home;
  if (!start(home, nullptr)) return 2;
  std::printf("%s\n", home.welcome().c_str());
  std::fflush(stdout);
  const int status = runInteractive(makeApplicationDelegate());
  setPeerDirectory(nullptr);
  return status;
}

int runDemoScript(std::istream& script, std::ostream& out, std::ostream& err) {
  platform::RunLoop::main().useTestClock();
  sim::DemoHome home;
  if (!start(home, &err)) return 2;
  out << home.welcome() << "\n";
  const int status = runScript(script, out, err, makeApplicationDelegate());
  setPeerDirectory(nullptr);
  return status;
}

}  // namespace razad
