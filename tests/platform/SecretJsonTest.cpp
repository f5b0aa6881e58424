// JSON that holds secrets is read as parseJson reads it (the same values in
// the same order, the same refusals for the same reasons), and reading it
// leaves no copy of its strings behind once the JSON is cleared.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/Json.hpp"
#include "platform/SecretJson.hpp"
#include "platform/SecureClear.hpp"
#include "support/ProcessMemory.hpp"

namespace {

using razad_test::MaskedSecret;

std::string nestedArrays(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

std::string nestedObjects(size_t depth) {
  std::string text;
  for (size_t level = 0; level < depth; ++level) text += "{\"a\":";
  return text + "1" + std::string(depth, '}');
}

// What a reader made of a text: the JSON it read, or why it refused it.
std::string answer(const std::optional<platform::Json>& json, const std::string& error) {
  return json ? json->dump() : "refused: " + error;
}

// Each row's answer is both readers' answer. A refusal names the first fault
// the parse meets: a text malformed before it nests past the limit is
// malformed, one that nests past the limit first is too deep.
TEST(SecretJsonTest, ReadsAndRefusesWhatParseJsonDoesForTheSameReason) {
  using namespace std::string_literals;
  constexpr size_t kLimit = platform::kMaxJsonDepth;
  const std::string malformed = "refused: malformed JSON";
  const std::string tooDeep = "refused: JSON nested deeper than 64 levels";
  struct Row {
    std::string name, text, answer;
  };
  const Row rows[] = {
      {"members keep their order", R"({"b":1,"a":"x","c":[true,null,-2,3.5,18446744073709551615,{"d":{}}],"e":[]})",
       R"({"b":1,"a":"x","c":[true,null,-2,3.5,18446744073709551615,{"d":{}}],"e":[]})"},
      {"a name given twice: the first place, the last value", R"({"name":"first","other":1,"name":"last"})",
       R"({"name":"last","other":1})"},
      {"after a byte-order mark", "\xEF\xBB\xBF{\"text\":\"after a byte-order mark\"}",
       R"({"text":"after a byte-order mark"})"},
      {"a lone string", R"(  "a lone string"  )", R"("a lone string")"},
      {"a lone number", "42", "42"},
      {"nested arrays around a string", R"([[[["deep"]]]])", R"([[[["deep"]]]])"},
      {"arrays at the limit", nestedArrays(kLimit), nestedArrays(kLimit)},
      {"objects at the limit", nestedObjects(kLimit), nestedObjects(kLimit)},
      {"brackets inside a string", "[\"" + std::string(kLimit + 1, '[') + "\"]",
       "[\"" + std::string(kLimit + 1, '[') + "\"]"},
      {"arrays one past the limit", nestedArrays(kLimit + 1), tooDeep},
      {"objects one past the limit", nestedObjects(kLimit + 1), tooDeep},
      {"unclosed past the limit", std::string(kLimit + 1, '['), tooDeep},
      {"past the limit, then malformed", std::string(kLimit + 1, '[') + "}", tooDeep},
      {"malformed, then past the limit", "[1,," + nestedArrays(kLimit + 1) + "]", malformed},
      {"a second value past the limit", "1," + nestedArrays(kLimit + 1), malformed},
      {"a third value past the limit", R"({"a":1},"x",)" + nestedObjects(kLimit + 1), malformed},
      {"a trailing comma", R"({"a":1,})", malformed},
      {"two values", R"({"a":1} {"b":2})", malformed},
      {"two values apart by a comma", "1,2", malformed},
      {"a second string", R"(1,"x")", malformed},
      {"unclosed", R"(["unclosed")", malformed},
      {"nothing", "", malformed},
      {"a byte-order mark alone", "\xEF\xBB\xBF", malformed},
      // A NUL ends the text: what follows it is not read.
      {"a NUL after the value", "{\"a\":1}\0"s, R"({"a":1})"},
      {"a NUL, then more", "{\"a\":1}\0\0,{\"b\":2"s, R"({"a":1})"},
      {"a NUL after a number", "42\0x"s, "42"},
      {"a NUL before the object closes", "{\"a\":1\0}"s, malformed},
      {"a NUL inside a string", "[\"a\0b\"]"s, malformed},
      {"a NUL alone", "\0"s, malformed},
  };
  for (const Row& row : rows) {
    std::string plainError, secretError;
    const auto plain = platform::parseJson(row.text, &plainError);
    auto secret = platform::parseSecretJson(row.text, &secretError);
    EXPECT_EQ(answer(plain, plainError), row.answer) << "parseJson: " << row.name;
    EXPECT_EQ(answer(secret, secretError), row.answer) << "parseSecretJson: " << row.name;
    if (secret) platform::clearJson(*secret);
  }
}

// An object grows as its members are read: each growth would copy the
// members before it.
TEST(SecretJsonTest, AnObjectOfManyMembersLeavesNoCopyOnceCleared) {
  const MaskedSecret secret = razad_test::randomHexSecret(24);
  std::string text;
  text.reserve(1024);  // grown, the test's own text would leave copies
  text += "{\"secret\":\"";
  for (char c : secret.masked()) text.push_back(static_cast<char>(c ^ MaskedSecret::kMask));
  text += "\"";
  for (int member = 0; member < 40; ++member) text += ",\"m" + std::to_string(member) + "\":" + std::to_string(member);
  text += "}";
  auto json = platform::parseSecretJson(text);
  platform::clearText(text);
  ASSERT_TRUE(json);
  EXPECT_EQ(razad_test::countInProcessMemory(secret), 1u);  // the JSON's own
  platform::clearJson(*json);
  EXPECT_EQ(razad_test::countInProcessMemory(secret), 0u);
}

// The lexer's buffers keep what they read from where a string or a number
// starts until the next one starts: a secret followed by a long stretch of
// other values, white space or names grows them while they hold it, however
// the stretch lies in the text and whatever escapes come before it.
TEST(SecretJsonTest, ASecretBeforeALongStretchLeavesNoCopyOnceCleared) {
  const MaskedSecret secret = razad_test::randomHexSecret(24);
  const auto nulls = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += ",null";
    return text;
  };
  struct Layout {
    std::string name, before, after;  // the text around the secret's characters
  };
  const Layout layouts[] = {
      {"values to the end", R"([")", "\"" + nulls(300) + "]"},
      {"values, then a string", R"([1,"a",")", "\"" + nulls(300) + R"(,"b"])"},
      {"white space in an object", R"({"a":1,"b":"x","secret":")", "\"" + std::string(2000, ' ') + R"(,"c":2})"},
      {"after escaped quotes and backslashes", R"(["\"","\\\"\u0022",")", "\"" + nulls(300) + "]"},
      {"a few values after an escaped quote", R"(["\"",")", "\"" + nulls(8) + R"(,"b"])"},
  };
  for (const Layout& layout : layouts) {
    std::string text;
    text.reserve(layout.before.size() + secret.size() + layout.after.size());
    text += layout.before;
    for (char c : secret.masked()) text.push_back(static_cast<char>(c ^ MaskedSecret::kMask));
    text += layout.after;
    auto json = platform::parseSecretJson(text);
    platform::clearText(text);
    ASSERT_TRUE(json) << layout.name;
    EXPECT_EQ(razad_test::countInProcessMemory(secret), 1u) << layout.name;  // the JSON's own
    platform::clearJson(*json);
    EXPECT_EQ(razad_test::countInProcessMemory(secret), 0u) << layout.name;
  }
}

}  // namespace
