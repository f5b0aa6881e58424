// JSON that holds secrets is read as parseJson reads it (the same values in
// the same order, the same refusals), and reading it leaves no copy of its
// strings behind once the JSON is cleared.
#include <gtest/gtest.h>

#include <string>

#include "platform/Json.hpp"
#include "platform/SecretJson.hpp"
#include "platform/SecureClear.hpp"
#include "support/ProcessMemory.hpp"

namespace {

using razad_test::MaskedSecret;

TEST(SecretJsonTest, ReadsWhatParseJsonReads) {
  const std::string texts[] = {
      R"({"b":1,"a":"x","c":[true,null,-2,3.5,18446744073709551615,{"d":{}}],"e":[]})",
      R"({"name":"first","other":1,"name":"last"})",  // the first place, the last value
      "\xEF\xBB\xBF{\"text\":\"after a byte-order mark\"}",
      R"(  "a lone string"  )",
      "42",
      R"([[[["deep"]]]])",
      R"({"a":1,})",
      R"({"a":1} {"b":2})",
      R"(1,2)",
      R"(["unclosed")",
      "",
      "\xEF\xBB\xBF",
  };
  for (const std::string& text : texts) {
    std::string plainError, secretError;
    const auto plain = platform::parseJson(text, &plainError);
    auto secret = platform::parseSecretJson(text, &secretError);
    ASSERT_EQ(secret.has_value(), plain.has_value()) << text;
    if (plain) {
      EXPECT_EQ(secret->dump(), plain->dump()) << text;
      platform::clearJson(*secret);
    } else {
      EXPECT_EQ(secretError, plainError) << text;
    }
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

}  // namespace
