// The launcher: plays the phone's role for the application.
//   razad demo          the application on the demo home, real clock, commands on standard input;
//                       log lines go to the day's log file (--verbose: to standard error)
//   razad script FILE   the same with the commands of FILE on the test clock; exit 1 when one fails
//   razad crawl         walks every screen of the demo home on the test clock, prints the map; exit 1 on a finding
//   razad help          how to call it and the commands it takes
// A wrong argument is named before the usage (exit 2). Ctrl-C and SIGTERM end
// a run as quit does (SignalStop).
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
#include "apps/razad/SignalStop.hpp"
#include "apps/razad/TemporaryHome.hpp"
#include "platform/FileManager.hpp"

namespace {

// Without RAZAD_HOME the run gets a fresh home folder of its own, removed at
// its end, Ctrl-C and SIGTERM included.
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
    "                              log lines go to the day's log file, named at its start and end\n"
    "       razad demo --verbose   the same with the log lines on this terminal\n"
    "       razad script FILE      the same with the commands of FILE on a virtual clock; exit 1 when one fails\n"
    "       razad crawl            every screen of the demo home tapped on a virtual clock, with its map; exit 1\n"
    "                              on a finding (razad crawl --trace: each tap as it happens)\n"
    "       razad help             this text and the commands\n";

// Says which argument is wrong, then how to call the launcher; the exit status.
int wrongArguments(const std::string& what) {
  std::fprintf(stderr, "razad: %s\n", what.c_str());
  std::fputs(kUsage, stderr);
  return 2;
}

// What is wrong with the words after a command that takes `option` or
// nothing (empty when nothing is).
std::string unexpectedOption(int argc, char** argv, const char* option) {
  if (argc > 3) return std::string("too many arguments for ") + argv[1] + ": " + argv[3];
  if (argc == 3 && std::strcmp(argv[2], option) != 0)
    return std::string("unknown option for ") + argv[1] + ": " + argv[2] + " (it takes " + option + ")";
  return {};
}

int demo(bool verbose) {
  // Without its resources the demo could only fail later, its sign-in long
  // after these lines have scrolled away: they are its last words.
  if (!razad::checkResources()) return 2;
  FreshHome home;
  if (!razad::checkHomeFolderWritable(std::cerr)) return 1;
  // A home of the run's own goes at its end; its day's log stays in the temporary folder.
  std::optional<std::string> logFolder;
  if (!verbose)
    logFolder = home.isFresh() ? std::filesystem::temp_directory_path().string() : platform::FileManager::logDir();
  return razad::runDemo(logFolder);
}

int script(const char* path) {
  std::ifstream script(path);
  if (!script) {
    std::fprintf(stderr, "razad: cannot read %s\n", path);
    return 2;
  }
  razad::checkResources();
  FreshHome home;
  if (!razad::checkHomeFolderWritable(std::cerr)) return 1;
  return razad::runDemoScript(script, std::cout, std::cerr);
}

int run(int argc, char** argv) {
  if (argc < 2) return wrongArguments("no command given");
  const std::string command = argv[1];
  if (command == "help" || command == "--help") {
    if (argc > 2) return wrongArguments("too many arguments for " + command + ": " + argv[2]);
    std::fputs(kUsage, stdout);
    std::fputs(razad::helpText().c_str(), stdout);
    return 0;
  }
  if (command == "demo") {
    if (auto wrong = unexpectedOption(argc, argv, "--verbose"); !wrong.empty()) return wrongArguments(wrong);
    return demo(argc == 3);
  }
  if (command == "crawl") {
    if (auto wrong = unexpectedOption(argc, argv, "--trace"); !wrong.empty()) return wrongArguments(wrong);
    razad::checkResources();
    return razad::runCrawl(std::cout, argc == 3);
  }
  if (command == "script") {
    if (argc < 3) return wrongArguments("script needs the FILE of commands to run");
    if (argc > 3) return wrongArguments(std::string("too many arguments for script: ") + argv[3]);
    return script(argv[2]);
  }
  return wrongArguments("unknown command: " + command);
}

}  // namespace

int main(int argc, char** argv) {
  razad::stopOnSignals();
  const int status = run(argc, argv);  // the run's objects have gone
  razad::endAsSignalled();
  return status;
}
