// The launcher as a newcomer first meets it, each run a process of its own
// started as from a terminal: a wrong argument named before the usage, a
// disabled control called so, the prompt after every message, a web sign-in
// that waits said as in a script, screens and maps without log lines, the
// day's log still there after quit, and nothing of the run left in the
// temporary folder after quit, Ctrl-C or SIGTERM, even from a run blocked on
// its output or its input (what a killed run left goes at the next start).
// The first session README shows signs in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "apps/LauncherProcess.hpp"
#include "apps/LauncherSession.hpp"
#include "apps/razad/CommandInterpreter.hpp"
#include "platform/FileManager.hpp"
#include "support/AppTest.hpp"

namespace {

namespace fs = std::filesystem;
using razad_test::LauncherSession;

constexpr const char* kPrompt = "---- type a command: help lists them, quit ends the session\n";
// How long a run that cannot stop by itself has after a signal.
constexpr auto kGracePeriod = std::chrono::seconds(5);
using razad_test::logNamed;

std::string readFile(const std::string& path) {
  std::string text;
  platform::FileManager::readText(path, text);
  return text;
}

// The first line a run writes in the day's log, up to where it runs, and its
// last, by its process.
std::string firstLogLine(const std::string& run, int pid) {
  return " launcher: " + run + " starts (process " + std::to_string(pid) + ") ";
}
std::string lastLogLine(const std::string& run, int pid, const std::string& how) {
  return " launcher: " + run + " ends (process " + std::to_string(pid) + "): " + how + "\n";
}

// How many times `text` shows in `printed`.
size_t timesShown(const std::string& printed, const std::string& text) {
  size_t times = 0;
  for (size_t at = printed.find(text); at != std::string::npos; at = printed.find(text, at + 1)) ++times;
  return times;
}

class LauncherFirstRunTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    fs::create_directories(temporary());
  }
  // The launchers' TMPDIR.
  std::string temporary() const { return home() + "/tmp"; }
  LauncherSession::Options options(std::vector<std::string> arguments) const {
    return {std::move(arguments), temporary()};
  }
  // The folders of the temporary folder whose name starts with `prefix`.
  std::vector<std::string> left(const std::string& prefix) const {
    return razad_test::entriesStartingWith(temporary(), prefix);
  }
  // The same, once the folders that a stopped run's watcher hands to a shell
  // of their own (removed just after the process ends) are gone, or after 20 s.
  std::vector<std::string> leftOnceRemoved(const std::string& prefix) const {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto found = left(prefix);
    while (!found.empty() && std::chrono::steady_clock::now() < bound) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      found = left(prefix);
    }
    return found;
  }
  // A script file of the test's own.
  std::string scriptOf(const std::string& name, const std::string& commands) const {
    const std::string path = home() + "/" + name;
    std::ofstream(path) << commands;
    return path;
  }
};

struct WrongArguments {
  std::vector<std::string> arguments;
  const char* said;  // the first line, before the usage
};

TEST_F(LauncherFirstRunTest, AWrongArgumentIsNamedBeforeTheUsage) {
  const WrongArguments cases[] = {
      {{"demo", "--bogus"}, "razad: unknown option for demo: --bogus (it takes --verbose)\n"},
      {{"demo", "--verbose", "more"}, "razad: too many arguments for demo: more\n"},
      {{"crawl", "--fast"}, "razad: unknown option for crawl: --fast (it takes --trace or --verbose)\n"},
      {{"crawl", "--trace", "--trace"}, "razad: too many arguments for crawl: --trace\n"},
      {{"script", "a.txt", "--quiet"}, "razad: unknown option for script: --quiet (it takes --verbose)\n"},
      {{"-h"}, "razad: unknown command: -h\n"},
      {{}, "razad: no command given\n"},
      {{"script"}, "razad: script needs the FILE of commands to run\n"},
      {{"script", "a.txt", "b.txt"}, "razad: too many arguments for script: b.txt\n"},
      {{"help", "me"}, "razad: too many arguments for help: me\n"},
  };
  for (const auto& wrong : cases) {
    LauncherSession razad(options(wrong.arguments));
    const int status = razad.end();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << wrong.said << status;
    EXPECT_EQ(razad.printed().rfind(std::string(wrong.said) + "usage: razad demo", 0), 0u) << razad.printed();
  }
}

// A script that is not there, and a folder given as one, are refused alike:
// named, exit 2, nothing run.
TEST_F(LauncherFirstRunTest, AScriptThatIsAFolderIsRefusedAsAMissingOneIs) {
  const std::string missing = home() + "/no-such-script.txt";
  // A name holding an escape is printed with it shown, not sent to the
  // terminal.
  const std::string escaped = home() + "/no-\x1B[2J-script.txt";
  const std::pair<std::string, std::string> cases[] = {
      {missing, "razad: cannot read " + missing + "\n"},
      {escaped, "razad: cannot read " + home() + "/no-\\x1B[2J-script.txt\n"},
      {temporary(), "razad: cannot read " + temporary() + ": it is a folder\n"},
  };
  for (const auto& [path, said] : cases) {
    LauncherSession razad(options({"script", path}));
    const int status = razad.end();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << path << " " << status;
    EXPECT_EQ(razad.printed(), said);
  }
}

// Every line typed in a demo is answered, then the prompt comes again: what
// went wrong ("! ..."), or the screen when it changed, or what the command
// did where the screen does not show it, and an empty line with the prompt
// alone. One row for each command `help` lists, on the demo's first screen,
// where Login stays disabled until both fields hold text.
struct Answered {
  const char* line;
  std::string answer;  // what comes before the prompt
};

TEST_F(LauncherFirstRunTest, EveryLineTypedIsAnsweredAndThePromptComesAgain) {
  const std::string loginScreen = "[b3 Don't have account? Register]\n";  // its last line
  const Answered rows[] = {
      {"", ""},
      {"# a note", ""},
      {"peer gateway back", "gateway: back, answering again\n"},
      {"peer BRIDGE-1 quiet", "BRIDGE-1: quiet, answering nothing\n"},
      {"wait 0.2", "waited 0.2 s\n"},
      {"expect Mobile number", "on the screen: Mobile number\n"},
      {"expect Welcome", "! expected to see: Welcome\n"},
      {"wifi HomeNet", "wifi: the phone is on HomeNet; location allowed\n"},
      {"screen", loginScreen},
      {"type f1 9", "Enter valid mobile number\n"},
      {"erase f1", loginScreen},
      {"tap Login", "! Login is disabled\n"},
      {"select Nothing here", "! nothing on the screen is called Nothing here\n"},
      {"toggle b1", "! b1 is not a switch\n"},
      {"slide b1 3", "! b1 is not a slider\n"},
      {"swipe b1 left", "! b1 does not swipe\n"},
      {"back", "! there is no back button\n"},
      {"edge", "! there is no screen to go back to\n"},
      {"tab 2", "! no such tab: 2\n"},
      {"open NoSuchScene", "! the storyboard has no scene NoSuchScene\n"},
      {"link http://127.0.0.1/nothing", loginScreen},
      {"signin cancel", "! no web sign-in is open\n"},
      {"help", "quoted if need be.\n"},
  };
  for (const auto& command : razad::kCommands) {
    const std::string word = std::string(command.usage).substr(0, std::string(command.usage).find(' '));
    bool tried = word == "quit";
    for (const auto& row : rows) tried = tried || std::string(row.line).rfind(word + " ", 0) == 0 || row.line == word;
    EXPECT_TRUE(tried) << word << " has no row";
  }

  LauncherSession razad(options({"demo"}));
  ASSERT_TRUE(razad.waitFor(kPrompt)) << razad.printed();
  for (const auto& row : rows) {
    razad.type(row.line);
    // The answer, then the prompt.
    EXPECT_TRUE(razad.waitFor(row.answer, std::chrono::seconds(30))) << row.line << "\n" << razad.printed();
    EXPECT_TRUE(razad.waitFor(kPrompt, std::chrono::seconds(30))) << row.line << "\n" << razad.printed();
  }
  razad.type("quit");
  const int status = razad.end();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << razad.printed();
}

// A link that opens a web sign-in (the voice assistant's linking request) is
// answered in a demo as in a script: with what the sheet, which the screen
// does not show, waits for. On the real clock the cloud's answer that opens
// the sheet comes after the link's own work on the main queue.
TEST_F(LauncherFirstRunTest, ALinkThatOpensAWebSignInSaysWhatItWaitsFor) {
  LauncherSession razad(options({"demo"}));
  ASSERT_TRUE(razad.waitFor(kPrompt)) << razad.printed();
  for (const char* line : {"type f1 9000000001", "type f2 demo-home-1", "tap Login"}) razad.type(line);
  ASSERT_TRUE(razad.waitFor("Demo Home")) << razad.printed();
  razad.type("link https://www.razad-ezed.example/alexa/link?client_id=demo-skill");
  EXPECT_TRUE(razad.waitFor("web sign-in: waiting for signin allow|cancel\n", std::chrono::seconds(30)))
      << razad.printed();
  razad.type("quit");
  const int status = razad.end();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << razad.printed();
}

// A demo on a home of its own: the log it named at its start is still there
// after quit, and said so at its end, the run's first and last lines in it;
// its home and its cloud's folder are not.
TEST_F(LauncherFirstRunTest, TheLogADemoNamedOutlivesItAndNothingElseOfItStays) {
  LauncherSession razad(options({"demo"}));
  ASSERT_TRUE(razad.waitFor(kPrompt)) << razad.printed();
  const int pid = razad.pid();
  razad.type("quit");
  const int status = razad.end();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << razad.printed();
  const std::string log = logNamed(razad.printed());
  ASSERT_FALSE(log.empty()) << razad.printed();
  EXPECT_EQ(fs::path(log).parent_path(), fs::path(temporary()));
  EXPECT_NE(razad.printed().find("The log of this run stays in " + log + ".\n"), std::string::npos)
      << razad.printed();
  const std::string logged = readFile(log);
  EXPECT_NE(logged.find(firstLogLine("razad demo", pid) + "on the home " + temporary() + "/razad-home-"),
            std::string::npos)
      << logged;
  EXPECT_NE(logged.find(lastLogLine("razad demo", pid, "exit status 0")), std::string::npos) << logged;
  EXPECT_EQ(left("razad-home-"), std::vector<std::string>{});
  EXPECT_EQ(left("razad-cloud-"), std::vector<std::string>{});
}

// Started from a terminal, whose environment binds libraries lazily, a demo
// runs with every symbol bound at load: no first call into a library saves
// the vector registers, and a secret copied last, on a stack. It starts
// itself again in the same process.
TEST_F(LauncherFirstRunTest, ADemoRunsWithEverySymbolBoundAtLoad) {
  LauncherSession razad(options({"demo"}));
  ASSERT_TRUE(razad.waitFor(kPrompt)) << razad.printed();
  std::string environment = readFile("/proc/" + std::to_string(razad.pid()) + "/environ");
  std::replace(environment.begin(), environment.end(), '\0', '\n');
  EXPECT_NE(("\n" + environment).find("\nLD_BIND_NOW=1\n"), std::string::npos) << environment;
  razad.type("quit");
  const int status = razad.end();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << razad.printed();
}

// Ctrl-C and SIGTERM end a demo as quit does, then as the signal would: it
// says once which signal stops it; its home and its cloud's folder go, its
// log stays. The two runs share the temporary folder's day's log, each with
// its first line and, after it, its last.
TEST_F(LauncherFirstRunTest, CtrlCAndSigtermLeaveNothingButTheLog) {
  struct Stop {
    int number;
    const char* said;
    const char* how;  // as the log's last line says it
  };
  const Stop stops[] = {
      {SIGINT, "razad: stopping on Ctrl-C (SIGINT); a second Ctrl-C ends it at once\n", "stopped on Ctrl-C (SIGINT)"},
      {SIGTERM, "razad: stopping on SIGTERM; a second SIGTERM ends it at once\n", "stopped on SIGTERM"},
  };
  std::vector<std::pair<std::string, size_t>> ends;  // each run's day's log and where its last line is
  for (const auto& [number, said, how] : stops) {
    LauncherSession razad(options({"demo"}));
    ASSERT_TRUE(razad.waitFor(kPrompt)) << razad.printed();
    const int pid = razad.pid();
    EXPECT_EQ(left("razad-home-").size(), 1u);
    EXPECT_EQ(left("razad-cloud-").size(), 1u);
    razad.signal(number);
    const int status = razad.end();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number) << number << ": " << status << razad.printed();
    EXPECT_NE(razad.printed().find(said), std::string::npos) << razad.printed();
    EXPECT_EQ(timesShown(razad.printed(), "razad: stop"), 1u) << "said by the run and not by the watcher\n"
                                                               << razad.printed();
    EXPECT_EQ(left("razad-home-"), std::vector<std::string>{}) << number;
    EXPECT_EQ(left("razad-cloud-"), std::vector<std::string>{}) << number;
    const std::string log = logNamed(razad.printed());
    ASSERT_TRUE(fs::exists(log)) << number << razad.printed();
    const std::string logged = readFile(log);
    const size_t first = logged.find(firstLogLine("razad demo", pid));
    const size_t last = logged.find(lastLogLine("razad demo", pid, how));
    EXPECT_NE(first, std::string::npos) << logged;
    EXPECT_NE(last, std::string::npos) << logged;
    EXPECT_LT(first, last) << logged;
    if (!ends.empty() && ends.back().first == log) {
      EXPECT_LT(ends.back().second, first) << "one run after the other";
    }
    ends.emplace_back(log, last);
  }
}

// Runs that cannot stop by themselves: one blocked writing to a pipe that
// nobody reads (its screens fill it), one reading its script from a FIFO
// that is held open and never written. One SIGTERM ends each once the grace
// period is over, a second at once; none leaves its home or its cloud's
// folder. The one blocked on its input says on standard error that it
// stopped, and why (the one blocked on its output has no room left to say
// it); each has its last line in the day's log.
TEST_F(LauncherFirstRunTest, ARunBlockedOnItsOutputOrItsInputEndsAtSigtermAndLeavesNothing) {
  std::string screens;
  for (int i = 0; i < 1000; ++i) screens += "screen\n";
  const std::string manyScreens = scriptOf("screens.txt", screens);
  const std::string fifo = home() + "/commands";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);  // held open, never written
  ASSERT_GE(writer, 0);

  struct Blocked {
    const char* what;
    std::string script;
    int signals;
  };
  const Blocked cases[] = {{"output full", manyScreens, 1}, {"output full", manyScreens, 2},
                           {"input empty", fifo, 1},        {"input empty", fifo, 2}};
  std::vector<std::unique_ptr<LauncherSession>> runs;
  std::vector<int> pids;
  for (const auto& blocked : cases) {
    runs.push_back(std::make_unique<LauncherSession>(options({"script", blocked.script})));
    pids.push_back(runs.back()->pid());
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    if (cases[i].script == fifo) {
      ASSERT_TRUE(runs[i]->waitFor("----\n")) << runs[i]->printed();  // its first screen; then it reads
    } else {
      ASSERT_TRUE(runs[i]->waitUntilOutputFull());
    }
  }

  // Nothing of the output is read before the end: that would unblock it.
  using Clock = std::chrono::steady_clock;
  std::vector<int> ended(runs.size());
  std::vector<Clock::duration> took(runs.size());  // from the last signal to the end
  {
    std::vector<std::jthread> ends;
    for (size_t i = 0; i < runs.size(); ++i) {
      for (int n = 0; n < cases[i].signals; ++n) runs[i]->signal(SIGTERM);
      ends.emplace_back([&, i, signalled = Clock::now()] {
        ended[i] = runs[i]->waitForEndUnread(std::chrono::seconds(30));
        took[i] = Clock::now() - signalled;
      });
    }
  }
  ::close(writer);
  for (size_t i = 0; i < runs.size(); ++i) {
    const auto& blocked = cases[i];
    const int status = runs[i]->end();
    std::printf("%s, %d SIGTERM: ended %.2f s after the last\n", blocked.what, blocked.signals,
                std::chrono::duration<double>(took[i]).count());
    EXPECT_TRUE(ended[i]) << blocked.what << ", " << blocked.signals << " SIGTERM: still running after 30 s";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
        << blocked.what << ", " << blocked.signals << " SIGTERM: status " << status;
    if (blocked.signals == 2) {
      EXPECT_LT(took[i], kGracePeriod) << blocked.what << ": the second did not end it at once";
    }
    const std::string how = blocked.signals == 1 ? "stopped on SIGTERM; the run did not stop by itself within 5 s"
                                                 : "stopped on SIGTERM; a second signal ended it at once";
    if (blocked.script == fifo) {
      EXPECT_NE(runs[i]->printed().find("\nrazad: " + how + "\n"), std::string::npos) << runs[i]->printed();
      EXPECT_EQ(timesShown(runs[i]->printed(), "razad: stop"), 1u) << runs[i]->printed();
    }
    const std::string logged = readFile(logNamed(runs[i]->printed()));
    const std::string run = "razad script " + blocked.script;
    EXPECT_NE(logged.find(firstLogLine(run, pids[i])), std::string::npos) << blocked.what << "\n" << logged;
    // A pipe full by its count of pages may still take a short write into its
    // last one: the run on a full output may get as far as its next look at
    // its input, and stop by itself.
    std::string last = lastLogLine(run, pids[i], how);
    if (blocked.script != fifo) last = last.substr(0, last.find(';'));
    EXPECT_NE(logged.find(last), std::string::npos) << blocked.what << "\n" << logged;
  }
  EXPECT_EQ(leftOnceRemoved("razad-home-"), std::vector<std::string>{});
  EXPECT_EQ(leftOnceRemoved("razad-cloud-"), std::vector<std::string>{});
}

// A script and a home named relative to where the launcher was started: the
// run's first line in the day's log names both absolute, so that it still
// says where the run was when the log is read from another folder.
TEST_F(LauncherFirstRunTest, TheFirstLogLineNamesARelativeScriptAndHomeAbsolute) {
  const fs::path started = fs::canonical(home()) / "started-here";
  fs::create_directories(started);
  std::ofstream(started / "quit.txt") << "quit\n";
  LauncherSession::Options run = options({"script", "quit.txt"});
  run.home = "home";
  run.workingFolder = started.string();
  LauncherSession razad(run);
  const int pid = razad.pid();
  const int status = razad.end();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << razad.printed();
  const fs::path log = started / logNamed(razad.printed());  // named as the launcher found it
  const std::string logged = readFile(log.string());
  EXPECT_NE(logged.find(firstLogLine("razad script " + (started / "quit.txt").string(), pid) + "on the home " +
                        (started / "home").string() + "\n"),
            std::string::npos)
      << logged;
}

// A run killed outright leaves its home (the demo account's keychain in it)
// and its cloud's folder, and one killed while it made a folder leaves it
// half made: the next start removes them, and never the folders of a run
// that still lives.
TEST_F(LauncherFirstRunTest, WhatKilledRunsLeftGoesAtTheNextStartButNotWhatALiveOneHolds) {
  LauncherSession living(options({"demo"}));
  ASSERT_TRUE(living.waitFor(kPrompt)) << living.printed();
  const auto livingHome = left("razad-home-");
  const auto livingCloud = left("razad-cloud-");
  ASSERT_EQ(livingHome.size(), 1u);
  ASSERT_EQ(livingCloud.size(), 1u);
  {
    LauncherSession killed(options({"demo"}));
    ASSERT_TRUE(killed.waitFor(kPrompt)) << killed.printed();
    killed.signal(SIGKILL);
    killed.end();
  }
  ASSERT_EQ(left("razad-home-").size(), 2u);
  ASSERT_EQ(left("razad-cloud-").size(), 2u);
  // Killed before its owner file was locked and given its name.
  const fs::path halfMade = fs::path(temporary()) / "razad-cloud-halfmade";
  fs::create_directories(halfMade);
  std::ofstream(halfMade / ".owner-new");

  LauncherSession next(options({"script", scriptOf("quit.txt", "quit\n")}));
  const int status = next.end();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << next.printed();
  EXPECT_EQ(left("razad-home-"), livingHome);
  EXPECT_EQ(left("razad-cloud-"), livingCloud);
  living.type("quit");
  living.end();
}

// The lines of a day's log as standard error shows them ("channel: message"),
// and the channel of its first line of library code (after the launcher's
// own).
struct Logged {
  std::set<std::string> lines;
  std::string firstChannel;
};

Logged logged(const std::string& log) {
  Logged found;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    // "HH:mm:ss.SSS channel: message"; the further lines of a message have no time.
    if (line.size() < 14 || line[2] != ':' || line[8] != '.' || line[12] != ' ') continue;
    const std::string shown = line.substr(13);
    const std::string channel = shown.substr(0, shown.find(": "));
    if (found.firstChannel.empty() && channel != "launcher") found.firstChannel = channel;
    found.lines.insert(shown);
  }
  return found;
}

// What a crawl and a script print is for a person: the screens, the map and
// the findings, and a crawl's line as each road starts, before the seconds it
// takes to set it up; every log line goes to the day's log, named at the
// start and at the end, with the run's first and last lines; with --verbose
// the log lines show among them. A crawl is stopped by SIGTERM once it walks:
// traced (its taps, not log lines), so that the signal finds it tapping,
// where it looks for a stop at every tap, and not setting up its first road,
// which on a busy machine may outlast the grace period.
TEST_F(LauncherFirstRunTest, ScreensAndMapsShowWithoutLogLinesUnlessVerbose) {
  constexpr const char* kFirstRoad =
      "== homeowner (road 1 of 3): starting the demo home on a fresh home folder, signing in, tapping every screen\n";
  const std::string signIn = scriptOf("sign_in.txt", "type f1 9000000001\ntype f2 demo-home-1\ntap Login\nwait 5\n");
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"script", signIn}, {"crawl", "--trace"}}) {
    const bool crawl = command.front() == "crawl";
    // Each run in a temporary folder of its own, for a day's log of its own.
    auto optionsIn = [&](const std::string& name, std::vector<std::string> arguments) {
      const std::string folder = temporary() + "/" + name;
      fs::create_directories(folder);
      return LauncherSession::Options{std::move(arguments), folder};
    };

    LauncherSession quiet(optionsIn(command.front() + "-quiet", command));
    ASSERT_TRUE(quiet.waitFor(" --verbose shows them here).\n")) << quiet.printed();
    const std::string log = logNamed(quiet.printed());
    const int pid = quiet.pid();
    if (crawl) {
      ASSERT_TRUE(quiet.waitFor(kFirstRoad, std::chrono::seconds(60))) << quiet.printed();
      ASSERT_TRUE(quiet.waitFor("] -> ", std::chrono::seconds(300))) << quiet.printed();
      quiet.signal(SIGTERM);
    }
    quiet.end();
    const std::string quietText = readFile(log);
    const std::string run = crawl ? "razad crawl --trace" : "razad script " + signIn;
    const std::string where = crawl ? "with each road on a fresh home in " + temporary() + "/crawl-quiet\n"
                                    : "on the home " + temporary() + "/script-quiet/razad-home-";
    EXPECT_NE(quietText.find(firstLogLine(run, pid) + where), std::string::npos) << quietText;
    EXPECT_NE(quietText.find(lastLogLine(run, pid, crawl ? "stopped on SIGTERM" : "exit status 0")), std::string::npos)
        << quietText;
    const Logged quietLog = logged(quietText);
    ASSERT_FALSE(quietLog.lines.empty()) << command.front() << ": nothing in " << log;
    EXPECT_NE(quiet.printed().find(crawl ? "\ncrawl: " : "> tap Login\n"), std::string::npos) << quiet.printed();
    EXPECT_NE(quiet.printed().find("The log of this run stays in " + log + ".\n"), std::string::npos)
        << quiet.printed();
    std::istringstream printed(quiet.printed());
    for (std::string line; std::getline(printed, line);)
      EXPECT_FALSE(quietLog.lines.count(line)) << command.front() << " printed a log line: " << line;

    // The verbose crawl is not traced: it is stopped at its first log line.
    const std::vector<std::string> verboseCommand =
        crawl ? std::vector<std::string>{"crawl", "--verbose"} : std::vector<std::string>{"script", signIn, "--verbose"};
    LauncherSession verbose(optionsIn(command.front() + "-verbose", verboseCommand));
    if (crawl) {
      EXPECT_TRUE(verbose.waitFor(kFirstRoad)) << verbose.printed();
      EXPECT_TRUE(verbose.waitFor(quietLog.firstChannel + ": ")) << verbose.printed();
      verbose.signal(SIGTERM);
    }
    verbose.end();
    EXPECT_EQ(verbose.printed().find("Log lines go to "), std::string::npos) << verbose.printed();
    EXPECT_NE(verbose.printed().find(quietLog.firstChannel + ": "), std::string::npos)
        << command.front() << " --verbose shows no log line:\n" << verbose.printed();
  }
}

// The commands of README's first session, as a newcomer types them, sign the
// demo homeowner in.
TEST_F(LauncherFirstRunTest, ReadmesFirstSessionSignsIn) {
  std::ifstream readme(RAZAD_SOURCE_DIR "/README.md");
  std::string line;
  while (std::getline(readme, line) && line.find("first session") == std::string::npos) {
  }
  std::vector<std::string> commands;
  while (std::getline(readme, line) && (commands.empty() || !line.empty())) {
    if (line.rfind("    ", 0) == 0) commands.push_back(line.substr(4));
  }
  ASSERT_EQ(commands.size(), 3u);
  const std::string script = home() + "/first_session.txt";
  std::ofstream(script) << commands[0] << "\n" << commands[1] << "\n" << commands[2] << "\nwait 5\nexpect Demo Home\n";
  LauncherSession razad(options({"script", script}));
  const int status = razad.end();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << razad.printed();
}

}  // namespace
