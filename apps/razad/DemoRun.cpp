#include "apps/razad/DemoRun.hpp"

#include <cstdio>
#include <exception>
#include <optional>
#include <sstream>

#include "apps/razad/ApplicationEntry.hpp"
#include "apps/razad/Crawler.hpp"
#include "apps/razad/InteractiveSession.hpp"
#include "apps/razad/PeerCommand.hpp"
#include "apps/razad/ScriptRun.hpp"
#include "apps/razad/SignalStop.hpp"
#include "platform/FileManager.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Settings.hpp"
#include "sim/home/DemoHome.hpp"
#include "sim/home/DemoImages.hpp"
#include "startup/ApplicationResources.hpp"
#include "sim/wifi/SmartConfigLoopback.hpp"

namespace razad {
namespace {

// The demo home's gateway waiting in SmartConfig mode, on loopback.
std::unique_ptr<sim::SimSmartConfigDevice> startSmartConfigGateway() {
  sim::pointSmartConfigAtLoopback();
  sim::SimWifiDevice gateway;
  gateway.mac = {0x02, 0x00, 0x00, 0x00, 0x90, 0x00};
  gateway.address = {192, 168, 1, 41};
  return sim::startSmartConfigDevice({false, {gateway}});
}

// A run's demo home with what it keeps beside it: its cloud's folder, removed
// even when a signal ends the run, and the gateway waiting in SmartConfig
// mode. The folder is named for removal on a signal until the home, whose
// end removes it, is gone: a signal's end in between leaves nothing either.
struct RunHome {
  std::optional<RemovedOnSignal> cloudFolder;
  sim::DemoHome home;
  std::unique_ptr<sim::SimSmartConfigDevice> gateway;
};

// Starts the demo home and points the peer commands at it; false (said on
// `err`, else on standard error) when it cannot start.
bool start(RunHome& run, std::ostream* err) {
  try {
    run.home.start();
    run.cloudFolder.emplace(run.home.cloud().certificateFolder());
    setPeerDirectory(&run.home.cloud().peers());
    run.gateway = startSmartConfigGateway();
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

bool checkResources() {
  bool complete = checkApplicationResources();
  if (!platform::FileManager::exists(platform::Settings::resourcePath(sim::kDemoImagesResource))) {
    platform::Settings::reportMissingResource(sim::kDemoImagesResource);
    complete = false;
  }
  return complete;
}

int runDemo() {
  platform::RunLoop::main().useRealClock();
  RunHome run;
  if (!start(run, nullptr)) return 2;
  std::printf("%s\n", run.home.welcome().c_str());
  std::fflush(stdout);
  const int status = runInteractive(makeApplicationDelegate());
  setPeerDirectory(nullptr);
  return status;
}

int runDemoScript(std::istream& script, std::ostream& out, std::ostream& err) {
  platform::RunLoop::main().useTestClock();
  RunHome run;
  if (!start(run, &err)) return 2;
  out << run.home.welcome() << "\n";
  const int status = runScript(script, out, err, makeApplicationDelegate());
  setPeerDirectory(nullptr);
  return status;
}

CrawlReport crawlDemoHome(const CrawlRoad& road, const CrawlOptions& options) {
  platform::RunLoop::main().useTestClock();
  RunHome run;
  std::ostringstream err;
  if (!start(run, &err)) {
    CrawlReport report;
    report.road = road.name;
    report.findings.push_back({"stuck", "start", "", err.str()});
    return report;
  }
  CrawlReport report = crawlApplication(road, options);
  setPeerDirectory(nullptr);
  return report;
}

}  // namespace razad
