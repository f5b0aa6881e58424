// The launcher: plays the phone's role for the application.
//   razad demo          the application on the demo home, real clock, commands on standard input;
//                       log lines go to the day's log file (--verbose: to standard error)
//   razad script FILE   the same with the commands of FILE on the test clock; exit 1 when one fails
//   razad crawl         walks every screen of the demo home on the test clock, prints the map; exit 1 on a finding
//   razad help          how to call it and the commands it takes
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "apps/razad/CommandInterpreter.hpp"
#include "apps/razad/Crawler.hpp"
#include "apps/razad/DemoRun.hpp"
#include "apps/razad/HomeFolderCheck.hpp"
#include "apps/razad/TemporaryHome.hpp"
#include "platform/FileManager.hpp"

namespace {

// Without RAZAD_HOME the run gets a fresh home folder of its own, removed at the end.
class FreshHome {
 public:
  FreshHome() {
    if (std::getenv("RAZAD_HOME")) return;
    home_.emplace("razad-home");
    if (home_->made()) platform::FileManager::setHome(home_->path());
  }
  // Whether the run has a home of its own that goes at its end.
  bool isFresh() const { return home_ && home_->made(); }

 private:
  std::optional<razad::TemporaryHome> home_;
};

constexpr const char* kUsage =
    "usage: razad demo             the application on the demo home, commands from standard input;\n"
    "                              log lines go to the day's log file, named at the start\n"
    "       razad demo --verbose   the same with the log lines on this terminal\n"
    "       razad script FILE      the same with the commands of FILE on a virtual clock; exit 1 when one fails\n"
    "       razad crawl            every screen of the demo home tapped on a virtual clock, with its map; exit 1\n"
    "                              on a finding (razad crawl --trace: each tap as it happens)\n"
    "       razad help             this text and the commands\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "help") == 0 || std::strcmp(argv[1], "--help") == 0)) {
    std::fputs(kUsage, stdout);
    std::fputs(razad::helpText().c_str(), stdout);
    return 0;
  }
  if ((argc == 2 || argc == 3) && std::strcmp(argv[1], "demo") == 0) {
    const bool verbose = argc == 3 && std::strcmp(argv[2], "--verbose") == 0;
    if (argc == 3 && !verbose) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    razad::checkResources();
    FreshHome home;
    if (!razad::checkHomeFolderWritable(std::cerr)) return 1;
    // A home of the run's own goes at its end; its day's log stays in the temporary folder.
    std::optional<std::string> logFolder;
    if (!verbose)
      logFolder = home.isFresh() ? std::filesystem::temp_directory_path().string() : platform::FileManager::logDir();
    return razad::runDemo(logFolder);
  }
  if (argc >= 2 && argc <= 3 && std::strcmp(argv[1], "crawl") == 0) {
    const bool trace = argc == 3 && std::strcmp(argv[2], "--trace") == 0;
    if (argc == 3 && !trace) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    razad::checkResources();
    return razad::runCrawl(std::cout, trace);
  }
  if (argc == 3 && std::strcmp(argv[1], "script") == 0) {
    std::ifstream script(argv[2]);
    if (!script) {
      std::fprintf(stderr, "razad: cannot read %s\n", argv[2]);
      return 2;
    }
    razad::checkResources();
    FreshHome home;
    if (!razad::checkHomeFolderWritable(std::cerr)) return 1;
    return razad::runDemoScript(script, std::cout, std::cerr);
  }
  std::fputs(kUsage, stderr);
  return 2;
}
