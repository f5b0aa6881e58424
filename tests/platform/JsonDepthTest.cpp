// Outside JSON is bounded in depth at its one parser entry, before anything
// recursive (the DOM's readers, valueFromJson, dump) sees it; each reader of
// outside JSON in the platform layer turns the refusal into a clear message.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/FileManager.hpp"
#include "platform/Json.hpp"
#include "platform/Keychain.hpp"
#include "platform/Log.hpp"
#include "platform/Settings.hpp"
#include "platform/UserDefaults.hpp"
#include "support/AppTest.hpp"

namespace {

// Far past kMaxJsonDepth, as a hostile file would nest, so the refusal has to come before anything
// recursive sees the text.
constexpr size_t kHostileDepth = 200'000;

// Depth 3 gives "[[[]]]".
std::string nestedArrays(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

std::string repeated(const std::string& piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// Depth 2 gives {"a":{"a":1}}: each level is one object holding the next.
std::string nestedObjects(size_t depth) {
  return repeated("{\"a\":", depth) + "1" + std::string(depth, '}');
}

class JsonDepthTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Every log line is kept as "channel: message" under mutex_. lines() takes the same lock to
    // copy them, so lines written from any thread can be read here.
    platform::Log::setSink([this](std::string_view channel, std::string_view message) {
      std::lock_guard lock(mutex_);
      lines_.push_back(std::string(channel) + ": " + std::string(message));
    });
  }
  std::vector<std::string> lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

TEST_F(JsonDepthTest, TheParserRefusesNestingPastTheLimitWithAReason) {
  struct Case {
    std::string name, text;
    bool accepted;
  };
  // Exactly kMaxJsonDepth levels are accepted and one more is refused. Brackets inside a string,
  // even after an escaped quote, do not count. Depth is the current nesting, not a sum over
  // siblings, so 62 levels holding two sibling arrays pass. 200,000 shallow siblings pass too.
  const Case cases[] = {
      {"arrays at the limit", nestedArrays(platform::kMaxJsonDepth), true},
      {"objects at the limit", nestedObjects(platform::kMaxJsonDepth), true},
      {"arrays one past", nestedArrays(platform::kMaxJsonDepth + 1), false},
      {"objects one past", nestedObjects(platform::kMaxJsonDepth + 1), false},
      {"hostile arrays", nestedArrays(kHostileDepth), false},
      {"hostile objects", nestedObjects(kHostileDepth), false},
      {"unclosed hostile arrays", std::string(kHostileDepth, '['), false},
      {"brackets inside a text", "[\"" + std::string(kHostileDepth, '[') + "\"]", true},
      {"an escaped quote keeps the text open", "[\"\\\"" + std::string(kHostileDepth, '{') + "\"]", true},
      {"siblings do not add up", "[" + std::string(60, '[') + "[1],[2]" + std::string(60, ']') + "]", true},
      {"many shallow siblings", "[" + repeated("[],", kHostileDepth) + "[]]", true},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto json = platform::parseJson(c.text, &error);
    EXPECT_EQ(json.has_value(), c.accepted) << c.name;
    // The exact reason is checked only for the hostile cases; the one-past cases only have to be
    // refused. The message names 64 levels.
    if (!c.accepted && c.name.find("hostile") != std::string::npos) {
      EXPECT_EQ(error, "JSON nested deeper than 64 levels") << c.name;
    }
    if (json) {
      // Anything accepted must also survive dump, which is recursive.
      EXPECT_FALSE(json->dump().empty()) << c.name;
    }
  }
  std::string error;
  // Malformed text gives a different message from too-deep text, so a reader can tell the two
  // apart.
  EXPECT_FALSE(platform::parseJson("[1,", &error));
  EXPECT_EQ(error, "malformed JSON");
}

// Preferences, the keychain file and a settings file: a hostile file is
// refused whole and said so in the log; the process carries on.
TEST_F(JsonDepthTest, EveryFileReaderRefusesAHostileFileAndSaysWhy) {
  const std::string hostile = nestedArrays(kHostileDepth);
  const std::string reason = ": JSON nested deeper than 64 levels";

  write(platform::FileManager::libraryDir() + "/Preferences.json", hostile);
  platform::UserDefaults::standard().reload();
  EXPECT_FALSE(platform::UserDefaults::standard().contains("anything"));

  write(platform::FileManager::libraryDir() + "/keychain.json", hostile);
  platform::Keychain::shared().reload();
  EXPECT_FALSE(platform::Keychain::shared().contains("anything"));

  const std::string dir = razad_test::makeTempDir();
  write(dir + "/Settings.json", hostile);
  // Pointing resources.dir at the folder makes Settings read its hostile Settings.json. The lookup
  // then falls back to the default, since that file's settings are ignored.
  platform::Settings::set("resources.dir", dir);
  EXPECT_EQ(platform::Settings::string("anything", "fallback"), "fallback");
  razad_test::removeTree(dir);

  const auto logged = lines();
  // Each reader logs, under its own channel, the file's path, the parser's reason and what it did
  // instead.
  for (const std::string& expected :
       {"UserDefaults: " + platform::FileManager::libraryDir() + "/Preferences.json" + reason + "; starting empty",
        "Keychain: " + platform::FileManager::libraryDir() + "/keychain.json" + reason + "; starting empty",
        "Settings: " + dir + "/Settings.json" + reason + "; its settings are ignored"}) {
    EXPECT_NE(std::find(logged.begin(), logged.end(), expected), logged.end()) << expected;
  }
}

}  // namespace
