// The launcher as a newcomer first meets it, each run a process of its own
// started as from a terminal: a wrong argument named before the usage, a
// disabled control called so, the prompt after every message, the demo's log
// still there after quit, and nothing of the run left in the temporary folder
// after quit, Ctrl-C or SIGTERM (a killed run's cloud folder goes at the next
// start). The first session README shows signs in.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/LauncherSession.hpp"
#include "support/AppTest.hpp"

namespace {

namespace fs = std::filesystem;
using razad_test::LauncherSession;

constexpr const char* kPrompt = "---- type a command: help lists them, quit ends the session\n";
constexpr const char* kLogNamed = "Log lines go to ";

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
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(temporary()))
      if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path().string());
    return found;
  }
  // The path a demo named for its log, from its first words.
  static std::string logNamed(const std::string& printed) {
    const size_t at = printed.find(kLogNamed);
    if (at == std::string::npos) return {};
    const size_t from = at + std::string(kLogNamed).size();
    return printed.substr(from, printed.find(" (", from) - from);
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
      {{"crawl", "--fast"}, "razad: unknown option for crawl: --fast (it takes --trace)\n"},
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

// The demo's first screen: Login stays disabled until both fields hold text,
// and a tap on it says so; after every message the prompt comes again.
TEST_F(LauncherFirstRunTest, ADisabledControlIsCalledSoAndThePromptFollowsEveryMessage) {
  LauncherSession razad(options({"demo"}));
  ASSERT_TRUE(razad.waitFor(kPrompt)) << razad.printed();
  razad.type("tap Login");
  EXPECT_TRUE(razad.waitFor(std::string("! Login is disabled\n") + kPrompt)) << razad.printed();
  razad.type("tap Nothing here");
  EXPECT_TRUE(razad.waitFor(std::string("! nothing on the screen is called Nothing here\n") + kPrompt))
      << razad.printed();
  razad.type("help");
  EXPECT_TRUE(razad.waitFor(std::string("list these commands\n")));
  EXPECT_TRUE(razad.waitFor(std::string("quoted if need be.\n") + kPrompt)) << razad.printed();
  razad.type("quit");
  const int status = razad.end();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << razad.printed();
}

// A demo on a home of its own: the log it named at its start is still there
// after quit, and said so at its end; its home and its cloud's folder are not.
TEST_F(LauncherFirstRunTest, TheLogADemoNamedOutlivesItAndNothingElseOfItStays) {
  LauncherSession razad(options({"demo"}));
  ASSERT_TRUE(razad.waitFor(kPrompt)) << razad.printed();
  razad.type("quit");
  const int status = razad.end();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << razad.printed();
  const std::string log = logNamed(razad.printed());
  ASSERT_FALSE(log.empty()) << razad.printed();
  EXPECT_EQ(fs::path(log).parent_path(), fs::path(temporary()));
  EXPECT_NE(razad.printed().find("The log of this run stays in " + log + ".\n"), std::string::npos)
      << razad.printed();
  std::ifstream file(log);
  std::stringstream lines;
  lines << file.rdbuf();
  EXPECT_FALSE(lines.str().empty()) << log;
  EXPECT_EQ(left("razad-home-"), std::vector<std::string>{});
  EXPECT_EQ(left("razad-cloud-"), std::vector<std::string>{});
}

// Ctrl-C and SIGTERM end a demo as quit does, then as the signal would: its
// home and its cloud's folder go, its log stays.
TEST_F(LauncherFirstRunTest, CtrlCAndSigtermLeaveNothingButTheLog) {
  for (const int number : {SIGINT, SIGTERM}) {
    LauncherSession razad(options({"demo"}));
    ASSERT_TRUE(razad.waitFor(kPrompt)) << razad.printed();
    EXPECT_EQ(left("razad-home-").size(), 1u);
    EXPECT_EQ(left("razad-cloud-").size(), 1u);
    razad.signal(number);
    const int status = razad.end();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number) << number << ": " << status << razad.printed();
    EXPECT_EQ(left("razad-home-"), std::vector<std::string>{}) << number;
    EXPECT_EQ(left("razad-cloud-"), std::vector<std::string>{}) << number;
    EXPECT_TRUE(fs::exists(logNamed(razad.printed()))) << number << razad.printed();
  }
}

// A run that cannot stop at once (a crawl in the middle of its walk), given a
// second signal, still takes its home and its cloud's folder with it.
TEST_F(LauncherFirstRunTest, ARunThatCannotStopAtOnceStillLeavesNothing) {
  LauncherSession razad(options({"crawl", "--trace"}));
  ASSERT_TRUE(razad.waitFor("] -> ")) << razad.printed();
  razad.signal(SIGTERM);
  ASSERT_TRUE(razad.waitFor("razad: stopping; a second Ctrl-C ends it at once\n")) << razad.printed();
  razad.signal(SIGTERM);
  const int status = razad.end();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(left("razad-crawl-"), std::vector<std::string>{});
  EXPECT_EQ(left("razad-cloud-"), std::vector<std::string>{});
}

// A run killed outright leaves its cloud's folder; the next start removes it.
TEST_F(LauncherFirstRunTest, TheCloudFolderOfAKilledRunGoesAtTheNextStart) {
  {
    LauncherSession killed(options({"demo"}));
    ASSERT_TRUE(killed.waitFor(kPrompt)) << killed.printed();
    killed.signal(SIGKILL);
    killed.end();
  }
  ASSERT_EQ(left("razad-cloud-").size(), 1u);
  const std::string script = home() + "/quit.txt";
  std::ofstream(script) << "quit\n";
  LauncherSession next(options({"script", script}));
  const int status = next.end();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << next.printed();
  EXPECT_EQ(left("razad-cloud-"), std::vector<std::string>{});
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
