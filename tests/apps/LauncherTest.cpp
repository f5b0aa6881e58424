// The launcher's commands and scripted runs, on the test clock.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "apps/LauncherFixtureApp.hpp"
#include "apps/razad/CommandInterpreter.hpp"
#include "apps/razad/PeerCommand.hpp"
#include "apps/razad/ScriptRun.hpp"
#include "platform/Dispatch.hpp"
#include "platform/RunLoop.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Storyboard.hpp"
#include "sim/cloud/PeerDirectory.hpp"
#include "support/AppTest.hpp"

namespace {

class LauncherTest : public razad_test::AppTest {
 protected:
  int run(const std::string& script) {
    std::istringstream in(script);
    out.str("");
    err.str("");
    return razad::runScript(in, out, err, std::make_shared<razad_test::LauncherFixtureDelegate>());
  }
  std::ostringstream out, err;
};

TEST_F(LauncherTest, TheFixtureScriptPasses) {
  std::ifstream file(std::string(RAZAD_SOURCE_DIR) + "/tests/apps/fixture_script.txt");
  std::stringstream script;
  script << file.rdbuf();
  ASSERT_FALSE(script.str().empty());
  EXPECT_EQ(run(script.str()), 0) << err.str();
  EXPECT_NE(out.str().find("> tap Say hello\n"), std::string::npos);
  EXPECT_NE(out.str().find("{f1 Your name: Ada}"), std::string::npos) << out.str();
}

TEST_F(LauncherTest, AFailingExpectStopsTheRunWithAnError) {
  EXPECT_EQ(run("expect Razad Ezed\nexpect Something else\nquit\n"), 1);
  EXPECT_EQ(err.str().rfind("line 2: expected to see: Something else\n", 0), 0u) << err.str();
  EXPECT_EQ(out.str().find("> quit"), std::string::npos);
}

TEST_F(LauncherTest, CommandsThatCannotBeCarriedOutFailTheRun) {
  for (const char* bad : {"fly away", "tap Nothing here", "toggle b1", "slide l1 lots", "type s1 hello",
                          "back", "tab 9", "swipe b1 left", "wait soon", "peer gateway", "peer gateway quiet"}) {
    platform::ui::Application::shared().launch(std::make_shared<razad_test::LauncherFixtureDelegate>());
    razad::CommandInterpreter interpreter(razad::CommandInterpreter::Clock::Test);
    const auto result = interpreter.execute(bad);
    EXPECT_FALSE(result.ok) << bad;
    EXPECT_FALSE(result.message.empty()) << bad;
  }
  EXPECT_EQ(run("# comment only\n\nquit\nexpect never read\n"), 0);
}

// A newcomer's way in: help names every command the interpreter takes, each
// with its line, and a command it does not know points there.
TEST_F(LauncherTest, HelpListsEveryCommandAndAnUnknownOnePointsToIt) {
  platform::ui::Application::shared().launch(std::make_shared<razad_test::LauncherFixtureDelegate>());
  razad::CommandInterpreter interpreter(razad::CommandInterpreter::Clock::Test);
  const auto help = interpreter.execute("help");
  EXPECT_TRUE(help.ok);
  for (const auto& command : razad::kCommands) {
    EXPECT_NE(help.message.find(std::string(command.usage) + "  "), std::string::npos) << command.usage;
    EXPECT_NE(help.message.find(command.what), std::string::npos) << command.usage;
    const std::string word = std::string(command.usage).substr(0, std::string(command.usage).find(' '));
    EXPECT_EQ(interpreter.execute(word).message.find("unknown command"), std::string::npos) << word;
  }
  const auto unknown = interpreter.execute("fly away");
  EXPECT_FALSE(unknown.ok);
  EXPECT_EQ(unknown.message, "unknown command: fly (type help for the list)");

  EXPECT_EQ(run("help\nquit\n"), 0);
  EXPECT_NE(out.str().find("> help\n" + razad::helpText()), std::string::npos) << out.str();
}

// A script shows each command's answer under it, as a session does: the
// screen when it changed, else what the command did; what it changed off the
// screen (a peer, the phone's Wi-Fi) comes before any screen.
TEST_F(LauncherTest, AScriptShowsEachCommandsAnswerUnderIt) {
  sim::PeerDirectory peers;
  std::string switched;
  peers.add("gateway", [&](bool quiet) { switched += quiet ? "quiet " : "back "; });
  razad::setPeerDirectory(&peers);
  const std::pair<std::string, std::string> answered[] = {
      {"expect Say hello", "on the screen: Say hello\n"},
      {"wait 1.5", "waited 1.5 s\n"},
      {"peer gateway quiet", "gateway: quiet, answering nothing\n"},
      {"peer gateway back", "gateway: back, answering again\n"},
      {"wifi HomeNet 02:00:00:00:00:01", "wifi: the phone is on HomeNet (02:00:00:00:00:01); location allowed\n"},
      {"wifi Other", "wifi: the phone is on Other\n"},
      {"erase f1 0", "== Razad Ezed ==\n"},  // the field takes the focus: the screen
      {"erase f1 0", "nothing changed on the screen\n"},
      {"type f1 Ada", "== Razad Ezed ==\n"},
  };
  std::string script;
  for (const auto& [line, answer] : answered) script += line + "\n";
  EXPECT_EQ(run(script), 0) << err.str();
  razad::setPeerDirectory(nullptr);
  size_t at = 0;
  for (const auto& [line, answer] : answered) {
    at = out.str().find("> " + line + "\n" + answer, at);
    EXPECT_NE(at, std::string::npos) << line << "\n" << out.str();
  }
  EXPECT_EQ(switched, "quiet back ");
}

// A name may hold control characters (one from the cloud, one a script
// types): the launcher prints each as an escape, on the screen, in the
// command it echoes and in what went wrong, so none reaches the terminal.
TEST_F(LauncherTest, ControlCharactersArePrintedEscaped) {
  const std::string name = "\x1B[2JAda\x07\x7F\rB\tC\xC2\x9B" "1m";
  const std::string shown = "\\x1B[2JAda\\x07\\x7F\\x0DB\\x09C\\u009B1m";
  EXPECT_EQ(run("type f1 " + name + "\ntap Say hello\nexpect \"Hello, " + shown + "!\"\ntap \"" + name + "\"\n"), 1);
  const std::string printed = out.str() + err.str();
  EXPECT_NE(out.str().find("> type f1 " + shown + "\n"), std::string::npos) << printed;
  EXPECT_NE(out.str().find("{f1 Your name: " + shown + "|}"), std::string::npos) << printed;
  EXPECT_NE(out.str().find("Hello, " + shown + "!"), std::string::npos) << printed;
  EXPECT_EQ(err.str().rfind("line 4: nothing on the screen is called " + shown + "\n", 0), 0u) << printed;
  for (const char c : {'\x1B', '\x07', '\x7F', '\r', '\t'}) EXPECT_EQ(printed.find(c), std::string::npos) << int(c);
  EXPECT_EQ(printed.find("\xC2\x9B"), std::string::npos);
}

// A count past the text's length erases all of it at once, however large.
TEST_F(LauncherTest, EraseWithACountPastTheTextTakesAllOfIt) {
  platform::ui::Application::shared().launch(std::make_shared<razad_test::LauncherFixtureDelegate>());
  razad::CommandInterpreter interpreter(razad::CommandInterpreter::Clock::Test);
  for (const char* count : {"4", "1e12", "1e30", "1e300"}) {
    ASSERT_TRUE(interpreter.execute("type f1 Bob").ok);
    const auto erased = interpreter.execute(std::string("erase f1 ") + count);
    EXPECT_TRUE(erased.ok) << count << ": " << erased.message;
    EXPECT_NE(interpreter.screen().find("{f1 Your name: _|}"), std::string::npos) << count << interpreter.screen();
  }
}

TEST_F(LauncherTest, WaitMovesTheTestClock) {
  platform::ui::Application::shared().launch(std::make_shared<razad_test::LauncherFixtureDelegate>());
  razad::CommandInterpreter interpreter(razad::CommandInterpreter::Clock::Test);
  bool fired = false;
  platform::RunLoop::main().postAfter(30, [&] { fired = true; });
  EXPECT_TRUE(interpreter.execute("wait 29").ok);
  EXPECT_FALSE(fired);
  EXPECT_TRUE(interpreter.execute("wait 1").ok);
  EXPECT_TRUE(fired);
  EXPECT_TRUE(interpreter.execute("erase f1").ok);
  EXPECT_TRUE(interpreter.execute("type f1 Bob").ok);
  EXPECT_TRUE(interpreter.execute("erase f1 1").ok);
  EXPECT_NE(interpreter.screen().find("{f1 Your name: Bo|}"), std::string::npos) << interpreter.screen();
}

// A wait takes a finite number of seconds, 0 or more: infinity, a number
// too large for a double and "not a number" are refused with what a wait
// needs, on either clock, and the test clock stands still.
TEST_F(LauncherTest, AWaitOfNoFiniteNumberOfSecondsIsRefused) {
  platform::ui::Application::shared().launch(std::make_shared<razad_test::LauncherFixtureDelegate>());
  const char* bad[] = {"wait inf", "wait 1e400", "wait nan", "wait -inf", "wait -1", "wait infinity"};
  for (auto clock : {razad::CommandInterpreter::Clock::Real, razad::CommandInterpreter::Clock::Test}) {
    razad::CommandInterpreter interpreter(clock);
    const double before = platform::RunLoop::main().now();
    for (const char* line : bad) {
      const auto result = interpreter.execute(line);
      ASSERT_FALSE(result.ok) << line << " answered " << result.answer;  // a test clock would never stop
      EXPECT_EQ(result.message, "wait needs a finite number of seconds, 0 or more") << line;
      EXPECT_EQ(result.waitSeconds, 0) << line;
    }
    EXPECT_EQ(platform::RunLoop::main().now(), before);
    const auto zero = interpreter.execute("wait 0");
    EXPECT_TRUE(zero.ok);
    EXPECT_EQ(zero.answer, "waited 0 s");
  }
  // A wait the test clock takes in steps, and the rest of the last one.
  razad::CommandInterpreter interpreter(razad::CommandInterpreter::Clock::Test);
  const double before = platform::RunLoop::main().now();
  EXPECT_TRUE(interpreter.execute("wait 12.34").ok);
  EXPECT_NEAR(platform::RunLoop::main().now() - before, 12.34, 1e-6);
}

// A wait of more than an hour is refused on either clock with what a wait
// takes, and the test clock stands still; an hour itself is taken.
TEST_F(LauncherTest, AWaitOfMoreThanAnHourIsRefused) {
  platform::ui::Application::shared().launch(std::make_shared<razad_test::LauncherFixtureDelegate>());
  // The real clock first: it answers at once, where a test clock taking
  // such a wait would not end.
  for (auto clock : {razad::CommandInterpreter::Clock::Real, razad::CommandInterpreter::Clock::Test}) {
    razad::CommandInterpreter interpreter(clock);
    const double before = platform::RunLoop::main().now();
    for (const char* line : {"wait 3600.5", "wait 86400", "wait 1e7", "wait 1e12"}) {
      const auto result = interpreter.execute(line);
      ASSERT_FALSE(result.ok) << line << " answered " << result.answer;
      EXPECT_EQ(result.message, "wait takes an hour at most (3600 seconds)") << line;
      EXPECT_EQ(result.waitSeconds, 0) << line;
    }
    EXPECT_EQ(platform::RunLoop::main().now(), before);
    const auto hour = interpreter.execute("wait 3600");
    EXPECT_TRUE(hour.ok) << hour.message;
    if (clock == razad::CommandInterpreter::Clock::Real) {
      EXPECT_EQ(hour.waitSeconds, 3600);
    } else {
      EXPECT_NEAR(platform::RunLoop::main().now() - before, 3600, 1e-6);
    }
  }
}

// Where nothing falls due the test clock passes over its steps in moves, so
// a long stretch (three years here; hours of single steps) passes at once.
// What falls due still fires at its time, and the work it hands to another
// queue is done within its step (at once when the worker is quick, else at
// the step's end), before the next item fires, as with single steps; the
// stretch ends at its time.
TEST_F(LauncherTest, ALongStretchWithNothingDuePassesInMoves) {
  platform::ui::Application::shared().launch(std::make_shared<razad_test::LauncherFixtureDelegate>());
  razad::CommandInterpreter interpreter(razad::CommandInterpreter::Clock::Test);
  auto& loop = platform::RunLoop::main();
  const double start = loop.now();
  std::vector<std::pair<std::string, double>> ran;
  auto record = [&](const char* what) { ran.emplace_back(what, loop.now() - start); };
  loop.postAfter(5e7 + 0.05, [&] {
    record("due");
    platform::DispatchQueue::global().async(
        [&] { platform::DispatchQueue::main().async([&] { record("its work"); }); });
  });
  loop.postAfter(5e7 + 0.25, [&] { record("next"); });
  interpreter.advanceTestClock(1e8);
  // What ran, and the earliest and latest moment each may run at.
  struct Expected {
    const char* what;
    double from, to;
  };
  const Expected expected[] = {
      {"due", 5e7 + 0.05, 5e7 + 0.05}, {"its work", 5e7 + 0.05, 5e7 + 0.1}, {"next", 5e7 + 0.25, 5e7 + 0.25}};
  ASSERT_EQ(ran.size(), std::size(expected));
  for (size_t i = 0; i < ran.size(); ++i) {
    EXPECT_EQ(ran[i].first, expected[i].what) << i;
    EXPECT_GE(ran[i].second, expected[i].from - 1e-6) << ran[i].first;
    EXPECT_LE(ran[i].second, expected[i].to + 1e-6) << ran[i].first;
  }
  EXPECT_NEAR(loop.now() - start, 1e8, 1e-6);
}

}  // namespace

namespace {

// `open` shows a storyboard scene by identifier: pushed on the navigation the
// person looks at, or as the window's root when there is none.
TEST_F(LauncherTest, OpenShowsAStoryboardSceneByIdentifier) {
  platform::ui::Storyboard::registerScene("Main", "LauncherOpenedScene", [] {
    auto scene = std::make_shared<platform::ui::ViewController>();
    scene->setTitle("Opened by name");
    return scene;
  });
  platform::ui::Application::shared().launch(std::make_shared<razad_test::LauncherFixtureDelegate>());
  razad::CommandInterpreter interpreter(razad::CommandInterpreter::Clock::Test);
  EXPECT_TRUE(interpreter.execute("open LauncherOpenedScene").ok);
  EXPECT_NE(interpreter.screen().find("Opened by name"), std::string::npos) << interpreter.screen();
  EXPECT_TRUE(interpreter.execute("back").ok);
  const auto missing = interpreter.execute("open NoSuchScene");
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.message.find("NoSuchScene"), std::string::npos);
  platform::ui::Storyboard::unregisterScene("Main", "LauncherOpenedScene");
}

}  // namespace
