// `razad crawl`: every road of the demo home, each on a fresh home folder.
#include "apps/razad/Crawler.hpp"
#include "apps/razad/SignalStop.hpp"
#include "apps/razad/TemporaryHome.hpp"
#include "platform/Dispatch.hpp"
#include "platform/FileManager.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Settings.hpp"
#include "platform/Singletons.hpp"

namespace razad {
namespace {

// A fresh home folder and fresh singletons for one road, removed after it.
class RoadHome {
 public:
  RoadHome() : home_("razad-crawl") {
    platform::drainAllQueues();
    if (home_.made()) platform::FileManager::setHome(home_.path());
    platform::Settings::reset();
    platform::Singletons::resetAll();
    platform::RunLoop::main().reset();
  }
  ~RoadHome() {
    platform::drainAllQueues();
    platform::Singletons::resetAll();
    platform::RunLoop::main().reset();
  }
  RoadHome(const RoadHome&) = delete;
  RoadHome& operator=(const RoadHome&) = delete;

 private:
  TemporaryHome home_;  // removed after the resets above
};

}  // namespace

int runCrawl(std::ostream& out, bool trace) {
  int status = 0;
  size_t findings = 0;
  for (const auto& road : demoRoads()) {
    if (stopRequested()) break;  // Ctrl-C or SIGTERM
    RoadHome home;
    CrawlOptions options;
    if (trace) {
      options.trace = &out;
      out << "== " << road.name << "\n";
    }
    const CrawlReport report = crawlDemoHome(road, options);
    out << "== " << report.road << ": " << report.screens.size() << " screens, " << report.taps << " taps, "
        << static_cast<int>(report.virtualSeconds) << " s" << (report.bounded ? " (stopped at a bound)" : "") << "\n"
        << report.map();
    for (const auto& f : report.findings) out << "finding: " << f.text() << "\n";
    if (!report.findings.empty()) status = 1;
    findings += report.findings.size();
  }
  out << "crawl: " << findings << " finding" << (findings == 1 ? "" : "s") << " on " << demoRoads().size()
      << " roads\n";
  return status;
}

}  // namespace razad
