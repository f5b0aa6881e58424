// Reply bodies read as text and as JSON: UTF-8 as it stands, ISO-8859-1
// decoded where the reply declares it or the bytes are not UTF-8, and a
// reply's secrets left nowhere once its body and its JSON are cleared.
#include <gtest/gtest.h>

#include <string>

#include "cloud/ReplyText.hpp"
#include "platform/Json.hpp"
#include "platform/SecretJson.hpp"
#include "platform/SecureClear.hpp"
#include "support/ProcessMemory.hpp"

namespace {

using platform::Bytes;
using platform::Headers;
using razad_test::MaskedSecret;

Headers typed(const std::string& contentType) { return Headers{{"Content-Type", contentType}}; }

TEST(ReplyTextTest, ABodyIsReadAsUtf8OrDecodedFromIso8859_1) {
  struct Row {
    std::string name, body;
    Headers headers;
    std::string text;  // UTF-8
  };
  const Row rows[] = {
      {"UTF-8", "{\"name\":\"Caf\xC3\xA9\"}", typed("application/json; charset=utf-8"), "{\"name\":\"Caf\xC3\xA9\"}"},
      {"no type", "{\"name\":\"Caf\xC3\xA9\"}", {}, "{\"name\":\"Caf\xC3\xA9\"}"},
      {"declared ISO-8859-1", "{\"name\":\"Caf\xC3\xA9\"}", typed("application/json; Charset=ISO-8859-1"),
       "{\"name\":\"Caf\xC3\x83\xC2\xA9\"}"},
      {"declared latin1", "{\"name\":\"Caf\xE9\"}", typed("text/plain;charset=latin1"), "{\"name\":\"Caf\xC3\xA9\"}"},
      {"not UTF-8", "{\"name\":\"Caf\xE9\"}", typed("application/json"), "{\"name\":\"Caf\xC3\xA9\"}"},
  };
  for (const Row& row : rows) {
    const Bytes body = platform::bytesOf(row.body);
    EXPECT_EQ(replyText(body, row.headers), row.text) << row.name;
    auto json = parseSecretReply(body, row.headers);
    ASSERT_TRUE(json) << row.name;
    EXPECT_EQ(json->dump(), row.text) << row.name;
    platform::clearJson(*json);
  }
  EXPECT_FALSE(parseSecretReply(platform::bytesOf("{\"name\":"), {}));
}

// A body decoded from ISO-8859-1 grows as it is decoded (two bytes for one
// past ASCII): made at its full size at once, it leaves no partial copy of a
// secret before those bytes.
TEST(ReplyTextTest, AReplyDecodedFromIso8859_1LeavesNoCopyOfItsSecret) {
  const MaskedSecret secret = razad_test::randomHexSecret(24);
  const std::string after = ",\"name\":\"" + std::string(200, '\xE9') + "\"}";
  Bytes body;
  body.reserve(16 + secret.size() + after.size());
  for (char c : std::string("{\"salt\":\"")) body.push_back(static_cast<uint8_t>(c));
  for (char c : secret.masked()) body.push_back(static_cast<uint8_t>(c ^ MaskedSecret::kMask));
  body.push_back('"');
  for (char c : after) body.push_back(static_cast<uint8_t>(c));

  for (const Headers& headers : {typed("application/json; charset=iso-8859-1"), Headers{}}) {
    auto json = parseSecretReply(body, headers);
    ASSERT_TRUE(json);
    EXPECT_EQ(razad_test::countInProcessMemory(secret), 2u);  // the body's and the JSON's
    platform::clearJson(*json);
    EXPECT_EQ(razad_test::countInProcessMemory(secret), 1u);
  }
  platform::clearBytes(body);
  EXPECT_EQ(razad_test::countInProcessMemory(secret), 0u);
}

}  // namespace
