// The launcher: plays the phone's role for the application.
//   razad demo          the application on the demo home, real clock, commands on standard input
//   razad script FILE   the same with the commands of FILE on the test clock; exit 1 when one fails
//   razad crawl         walks every screen of the demo home on the test clock, prints the map; exit 1 on a finding
//   razad help          how to call it and the commands it takes
// What a run prints is for a person: the screens, the map, the findings. The
// log lines of the library code go to the day's log file, named at the start
// and at the end, where its first line names the run and its last says how it
// ended (RunLog); with --verbose they show on standard error instead.
// A wrong argument is named before the usage (exit 2); a home or temporary
// folder that cannot be written is named (exit 1). Ctrl-C and SIGTERM end a
// run as quit does (SignalStop).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "apps/razad/CommandInterpreter.hpp"
#include "apps/razad/Crawler.hpp"
#include "apps/razad/DemoRun.hpp"
#include "apps/razad/HomeFolderCheck.hpp"
#include "apps/razad/PrintableText.hpp"
#include "apps/razad/RunLog.hpp"
#include "apps/razad/SignalStop.hpp"
#include "apps/razad/TemporaryHome.hpp"
#include "platform/BindAtLoad.hpp"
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
  // Where the run's day's log goes: a home of the run's own goes at its end,
  // so its log stays in the temporary folder.
  std::string logFolder() const {
    std::error_code ec;
    return home_ && home_->made() ? std::filesystem::temp_directory_path(ec).string()
                                  : platform::FileManager::logDir();
  }

 private:
  std::optional<razad::TemporaryHome> home_;
};

constexpr const char* kUsage =
    "usage: razad demo             the application on the demo home, commands from standard input\n"
    "       razad script FILE      the same with the commands of FILE on a virtual clock; exit 1 when one fails\n"
    "       razad crawl            every screen of the demo home tapped on a virtual clock, with its map; exit 1\n"
    "                              on a finding (razad crawl --trace: each tap as it happens)\n"
    "       razad help             this text and the commands\n"
    "Log lines go to the day's log file, named at the start and end of a run; --verbose after demo, script FILE\n"
    "or crawl shows them here instead.\n";

// Says which argument is wrong, then how to call the launcher; the exit status.
int wrongArguments(const std::string& what) {
  std::fprintf(stderr, "razad: %s\n", what.c_str());
  std::fputs(kUsage, stderr);
  return 2;
}

// The words after a command: its options and the others.
struct Arguments {
  std::vector<std::string> words;
  std::set<std::string> options;
  bool has(const char* option) const { return options.count(option) != 0; }
};

// Reads the words after the command, which takes each of `options` once and
// at most `places` other words; what is wrong (empty when nothing is).
std::string readArguments(int argc, char** argv, const std::vector<std::string>& options, size_t places,
                          Arguments& into) {
  const std::string command = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string word = argv[i];
    const bool option = !options.empty() && word.size() > 1 && word[0] == '-';
    if (option && std::find(options.begin(), options.end(), word) == options.end()) {
      std::string takes = options.front();
      for (size_t o = 1; o < options.size(); ++o) takes += " or " + options[o];
      return "unknown option for " + command + ": " + word + " (it takes " + takes + ")";
    }
    if (option ? !into.options.insert(word).second : into.words.size() == places)
      return "too many arguments for " + command + ": " + word;
    if (!option) into.words.push_back(word);
  }
  return {};
}

// A path as the day's log names it: absolute, as given when it cannot be
// made so, so that the line still says where when read from another folder.
std::string absolutePath(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.string();
}

// Where a demo or a script runs, as its log's first line says.
std::string onTheHome() { return "on the home " + absolutePath(platform::FileManager::home()); }

int demo(bool verbose) {
  // Without its resources the demo could only fail later, its sign-in long
  // after these lines have scrolled away: they are its last words.
  if (!razad::checkResources()) return 2;
  if (!razad::checkTemporaryFolderWritable(std::cerr)) return 1;
  FreshHome home;
  if (!razad::checkHomeFolderWritable(std::cerr)) return 1;
  razad::RunLog log(verbose, home.logFolder(), "demo", "razad demo", onTheHome());
  return log.ended(razad::runDemo());
}

int script(const std::string& path, bool verbose) {
  // A folder opens as a stream that reads nothing: it is refused as a file
  // that is not there is, and never run as an empty script.
  // The name is printed as the launcher prints any text: a control
  // character in it is shown, never sent to the terminal.
  const std::string named = razad::printable(path);
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    std::fprintf(stderr, "razad: cannot read %s: it is a folder\n", named.c_str());
    return 2;
  }
  std::ifstream script(path);
  if (!script) {
    std::fprintf(stderr, "razad: cannot read %s\n", named.c_str());
    return 2;
  }
  razad::checkResources();
  if (!razad::checkTemporaryFolderWritable(std::cerr)) return 1;
  FreshHome home;
  if (!razad::checkHomeFolderWritable(std::cerr)) return 1;
  razad::RunLog log(verbose, home.logFolder(), "script FILE", "razad script " + razad::printable(absolutePath(path)),
                    onTheHome());
  return log.ended(razad::runDemoScript(script, std::cout, std::cerr));
}

int crawl(bool trace, bool verbose) {
  razad::checkResources();
  if (!razad::checkTemporaryFolderWritable(std::cerr)) return 1;
  std::error_code ec;
  const std::string temporary = std::filesystem::temp_directory_path(ec).string();
  razad::RunLog log(verbose, temporary, "crawl", trace ? "razad crawl --trace" : "razad crawl",
                    "with each road on a fresh home in " + temporary);
  return log.ended(razad::runCrawl(std::cout, trace, log.file()));
}

int run(int argc, char** argv) {
  if (argc < 2) return wrongArguments("no command given");
  const std::string command = argv[1];
  Arguments arguments;
  if (command == "help" || command == "--help") {
    if (auto wrong = readArguments(argc, argv, {}, 0, arguments); !wrong.empty()) return wrongArguments(wrong);
    std::fputs(kUsage, stdout);
    std::fputs(razad::helpText().c_str(), stdout);
    return 0;
  }
  if (command == "demo") {
    if (auto wrong = readArguments(argc, argv, {"--verbose"}, 0, arguments); !wrong.empty())
      return wrongArguments(wrong);
    return demo(arguments.has("--verbose"));
  }
  if (command == "crawl") {
    if (auto wrong = readArguments(argc, argv, {"--trace", "--verbose"}, 0, arguments); !wrong.empty())
      return wrongArguments(wrong);
    return crawl(arguments.has("--trace"), arguments.has("--verbose"));
  }
  if (command == "script") {
    if (auto wrong = readArguments(argc, argv, {"--verbose"}, 1, arguments); !wrong.empty())
      return wrongArguments(wrong);
    if (arguments.words.empty()) return wrongArguments("script needs the FILE of commands to run");
    return script(arguments.words.front(), arguments.has("--verbose"));
  }
  return wrongArguments("unknown command: " + command);
}

}  // namespace

int main(int argc, char** argv) {
  // No secret the run copies is left on a stack by the binding of a
  // library's symbol (platform/BindAtLoad.hpp).
  platform::bindEverySymbolAtLoad(argv);
  razad::stopOnSignals();
  const int status = run(argc, argv);  // the run's objects have gone
  razad::endAsSignalled();
  return status;
}
