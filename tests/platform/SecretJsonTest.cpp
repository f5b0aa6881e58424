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
      // Inside strings: escapes, surrogates and UTF-8, well formed or not.
      {"escapes and characters", R"(["\"\\\/\b\f\n\r\t", "\u00e9\ud83d\ude00", "é€😀"])",
       R"(["\"\\/\b\f\n\r\t","é😀","é€😀"])"},
      {"a lone high surrogate", R"(["\ud83d"])", malformed},
      {"a high surrogate before another unit", R"(["\ud83d\u0041"])", malformed},
      {"a lone low surrogate", R"(["\ude00"])", malformed},
      {"a short unit", R"(["\u12"])", malformed},
      {"a unit of no hex digits", R"(["\uzzzz"])", malformed},
      {"a bad escape", R"(["\q"])", malformed},
      {"a backslash at the end", "[\"\\", malformed},
      {"a control character", "[\"a\x1F\"]", malformed},
      {"an overlong character", "[\"\xC0\xAF\"]", malformed},
      {"a surrogate in UTF-8", "[\"\xED\xA0\x80\"]", malformed},
      {"a character cut short", "[\"\xE2\x82\"]", malformed},
      {"a character past the last", "[\"\xF4\x90\x80\x80\"]", malformed},
      {"a lone continuation byte", "[\"\x80\"]", malformed},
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

// A text that is refused (a token or sign-in reply cut short or garbled)
// leaves no copy of its secret: neither the reader's buffers nor the words
// of its refusal hold it, wherever the fault lies, in the secret's string
// itself too (what stands before the fault is looked for then).
TEST(SecretJsonTest, ARefusedTextLeavesNoCopyOfItsSecret) {
  const MaskedSecret secret = razad_test::randomHexSecret(24);  // 48 characters
  struct Layout {
    std::string name, before, after;
    size_t kept;  // the secret's characters before the fault
  };
  const Layout layouts[] = {
      {"a literal after it", R"({"access_token":")", R"(" nope})", 48},
      {"no comma after it", R"({"access_token":")", R"(" "token_type":"bearer"})", 48},
      {"cut short after it", R"({"access_token":")", R"(",)", 48},
      {"cut short in it", R"({"access_token":")", "", 48},
      {"a bad number after it", R"({"access_token":")", R"(","expires_in":1.})", 48},
      {"a control character in it", R"({"access_token":")", "", 40},
      {"a bad escape in it", R"({"access_token":")", "", 40},
      {"malformed UTF-8 in it", R"({"access_token":")", "", 40},
  };
  for (const Layout& layout : layouts) {
    std::string text;
    text.reserve(layout.before.size() + secret.size() + layout.after.size() + 8);
    text += layout.before;
    for (char c : secret.masked()) text.push_back(static_cast<char>(c ^ MaskedSecret::kMask));
    if (layout.name == "a control character in it") text[layout.before.size() + layout.kept] = '\x01';
    if (layout.name == "a bad escape in it") text.insert(layout.before.size() + layout.kept, "\\q");
    if (layout.name == "malformed UTF-8 in it") text.insert(layout.before.size() + layout.kept, "\xC3(");
    text += layout.after;
    std::string error;
    auto json = platform::parseSecretJson(text, &error);
    platform::clearText(text);
    EXPECT_FALSE(json) << layout.name;
    EXPECT_EQ(error, "malformed JSON") << layout.name;
    if (json) platform::clearJson(*json);
    EXPECT_EQ(razad_test::countInProcessMemory(secret.part(0, layout.kept)), 0u) << layout.name;
  }
}

}  // namespace
