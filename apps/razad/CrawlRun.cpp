// `razad crawl`: every road of the demo home, each on a fresh home folder.
#include <stdlib.h>

#include <filesystem>

#include "apps/razad/Crawler.hpp"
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
  RoadHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "razad-crawl-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
    platform::drainAllQueues();
    if (!path_.empty()) platform::FileManager::setHome(path_);
    platform::Settings::reset();
    platform::Singletons::resetAll();
    platform::RunLoop::main().reset();
  }
  ~RoadHome() {
    platform::drainAllQueues();
    platform::Singletons::resetAll();
    platform::RunLoop::main().reset();
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  RoadHome(const RoadHome&) = delete;
  RoadHome& operator=(const RoadHome&) = delete;

 private:
  std::string path_;
};

}  // namespace

int runCrawl(std::ostream& out, bool trace) {
  int status = 0;
  size_t findings = 0;
  for (const auto& road : demoRoads()) {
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
