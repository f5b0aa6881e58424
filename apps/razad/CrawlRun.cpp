// `razad crawl`: every road of the demo home, each on a fresh home folder.
#include "apps/razad/Crawler.hpp"
#include "apps/razad/DiagnosticsFile.hpp"
#include "apps/razad/PrintableText.hpp"
#include "apps/razad/SignalStop.hpp"
#include "apps/razad/TemporaryHome.hpp"
#include "platform/Dispatch.hpp"
#include "platform/FileManager.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Settings.hpp"
#include "platform/Singletons.hpp"

namespace razad {
namespace {

// A fresh home folder and fresh singletons for one road, removed after it;
// the log lines keep going to `log`, when given.
class RoadHome {
 public:
  explicit RoadHome(DiagnosticsFile* log) : home_("razad-crawl"), log_(log) {
    platform::drainAllQueues();
    if (home_.made()) platform::FileManager::setHome(home_.path());
    platform::Settings::reset();
    resetSingletons();
  }
  ~RoadHome() {
    platform::drainAllQueues();
    resetSingletons();
  }
  RoadHome(const RoadHome&) = delete;
  RoadHome& operator=(const RoadHome&) = delete;

 private:
  void resetSingletons() {
    platform::Singletons::resetAll();
    if (log_) log_->attach();
    platform::RunLoop::main().reset();
  }

  TemporaryHome home_;  // removed after the resets above
  DiagnosticsFile* log_;
};

}  // namespace

int runCrawl(std::ostream& out, bool trace, DiagnosticsFile* log) {
  int status = 0;
  size_t findings = 0;
  const auto& roads = demoRoads();
  for (size_t i = 0; i < roads.size(); ++i) {
    const CrawlRoad& road = roads[i];
    if (stopRequested()) break;  // Ctrl-C or SIGTERM
    // Before the seconds the road takes to start and walk, what it does.
    out << "== " << road.name << " (road " << i + 1 << " of " << roads.size()
        << "): starting the demo home on a fresh home folder, signing in, tapping every screen" << std::endl;
    RoadHome home(log);
    CrawlOptions options;
    if (trace) options.trace = &out;
    const CrawlReport report = crawlDemoHome(road, options);
    out << "== " << report.road << ": " << report.screens.size() << " screens, " << report.taps << " taps, "
        << static_cast<int>(report.virtualSeconds) << " s" << (report.bounded ? " (stopped at a bound)" : "") << "\n"
        << printable(report.map());
    for (const auto& f : report.findings) out << "finding: " << printable(f.text()) << "\n";
    if (!report.findings.empty()) status = 1;
    findings += report.findings.size();
  }
  out << "crawl: " << findings << " finding" << (findings == 1 ? "" : "s") << " on " << roads.size()
      << " roads\n";
  return status;
}

}  // namespace razad
