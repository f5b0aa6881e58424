// The gateway session's byte-level pieces: the nonce, AES-128-CCM against
// frozen vectors of an independent implementation, Base64, the inner URL and
// the handshake's seeds and labels.
#include <gtest/gtest.h>

#include <fstream>

#include "mesh/client_restful/impl/RIVOzavBase64.hpp"
#include "mesh/client_restful/impl/RIVOzavGatewayCrypto.hpp"
#include "mesh/client_restful/impl/RIVOzavGatewaySessionChannel.hpp"
#include "platform/Json.hpp"

namespace {

namespace gw = rivozav_gateway;
using platform::Bytes;

// A malformed hex string records a test failure that names the text instead of stopping the test.
Bytes hex(const std::string& text) {
  Bytes out;
  EXPECT_TRUE(platform::fromHex(text, out)) << text;
  return out;
}

// The 12-byte nonce is the sequence number's three low bytes, least significant first, then the
// 9-byte IV: 258 is 0x000102, written 02 01 00, and bits from 2^24 up are dropped, so 2^24+5
// begins 05 00 00.
TEST(GatewayCrypto, NonceIsTheLowThreeBytesLeastSignificantFirstThenTheIV) {
  const Bytes iv = hex("101112131415161718");
  EXPECT_EQ(platform::toHex(gw::nonce(1, iv)), "010000101112131415161718");
  EXPECT_EQ(platform::toHex(gw::nonce(258, iv)), "020100101112131415161718");
  EXPECT_EQ(platform::toHex(gw::nonce((int64_t{1} << 24) + 5, iv)).substr(0, 6), "050000");
}

// The vector file must hold one key, one IV and exactly three cases; each case is checked through
// the sequence-number wrappers and again through raw CCM with the case's stated nonce.
TEST(GatewayCrypto, SealsAndOpensTheFrozenVectors) {
  std::ifstream file(std::string(RAZAD_VECTORS_DIR) + "/mesh_client_restful/session_ccm.json");
  ASSERT_TRUE(file);
  const auto doc = platform::Json::parse(file);
  const Bytes key = hex(doc["key"]), iv = hex(doc["iv"]);
  ASSERT_EQ(doc["cases"].size(), 3u);
  for (const auto& c : doc["cases"]) {
    const int64_t n = c["sequence"];
    EXPECT_EQ(platform::toHex(gw::nonce(n, iv)), c["nonce"].get<std::string>());
    const Bytes plain = hex(c["plain"]), sealed = hex(c["sealed"]);
    EXPECT_EQ(gw::seal(key, n, iv, plain), sealed) << n;
    EXPECT_EQ(gw::open(key, n, iv, sealed), plain) << n;
    EXPECT_EQ(gw::aesCcmEncrypt(plain, key, hex(c["nonce"]), gw::kTagLength), sealed) << n;
    EXPECT_EQ(gw::aesCcmDecrypt(sealed, key, hex(c["nonce"]), gw::kTagLength), plain) << n;
    // One flipped tag bit, or opening with the next sequence number and so a different nonce, must
    // each fail authentication.
    Bytes broken = sealed;
    broken.back() ^= 1;
    EXPECT_FALSE(gw::open(key, n, iv, broken)) << n;
    EXPECT_FALSE(gw::open(key, n + 1, iv, sealed)) << n;
  }
  // Edge inputs give an empty result: sealed data shorter than the tag, a 1-byte key, a 33-byte
  // nonce, and a 2-byte input to raw decryption.
  EXPECT_FALSE(gw::open(key, 1, iv, hex("010203")));  // shorter than the tag
  EXPECT_FALSE(gw::seal(hex("00"), 1, iv, hex("00")));  // no 16-byte key
  EXPECT_FALSE(gw::aesCcmEncrypt(hex("00"), key, Bytes(33, 0), gw::kTagLength));  // nonce too long
  EXPECT_FALSE(gw::aesCcmDecrypt(hex("0102"), key, gw::nonce(1, iv), gw::kTagLength));
}

// Decoding refuses a length that is not a multiple of four, padding before the end, spaces,
// characters outside the alphabet and joined padded blocks; AA== is the only listed text accepted,
// and empty text decodes to no bytes.
TEST(GatewayCrypto, Base64IsStrict) {
  EXPECT_EQ(rivozavBase64Encode(Bytes{0, 1}), "AAE=");
  EXPECT_EQ(rivozavBase64Decode("AAE="), (Bytes{0, 1}));
  EXPECT_EQ(rivozavBase64Decode(""), Bytes{});
  for (const char* bad : {"AAE", "A=AE", "AA E", "AAE=AAE=", "****", "AA=="})
    EXPECT_EQ(rivozavBase64Decode(bad).has_value(), std::string(bad) == "AA==") << bad;
}

// innerURL drops scheme and host, then a leading /cgi-bin/zuzozev or /zuzozev only where it ends
// at a slash; encoded text and a later /zuzozev stay, /zuzozevx is kept, and an empty path becomes
// /.
TEST(GatewayCrypto, InnerURLKeepsTheEncodedPathAndStripsOnlyTheLeadingPrefixes) {
  struct Case {
    const char* url;
    const char* inner;
  };
  const Case cases[] = {
      {"http://g:81/cgi-bin/zuzozev/cnc/tenants/T/sites/S/meshes/M/devices/0/models/power/messages/set_state"
       "?mesh_type=1",
       "/cnc/tenants/T/sites/S/meshes/M/devices/0/models/power/messages/set_state?mesh_type=1"},
      {"http://g/zuzozev/cnc/x?a=1", "/cnc/x?a=1"},
      {"http://g/zuzozev/cnc/x", "/cnc/x"},
      {"http://g/cnc/a%2F..%2Fb/zuzozev", "/cnc/a%2F..%2Fb/zuzozev"},
      {"http://g/zuzozevx/cnc", "/zuzozevx/cnc"},
      {"http://g", "/"},
  };
  for (const Case& c : cases) EXPECT_EQ(RIVOzavGatewaySessionChannel::innerURL(c.url), c.inner) << c.url;
}

// A non-JSON content type gets a Base64 body and a JSON one gets the body as text; headers become
// a list of one-entry objects, and with neither body nor headers both keys are left out, as the
// exact dump shows.
TEST(GatewayCrypto, InnerRequestCarriesBodyAndHeaderFields) {
  platform::URLRequest request;
  request.url = "http://g/zuzozev/cnc/x";
  request.method = "PUT";
  request.body = {0, 1};
  request.headers["Content-Type"] = "application/octet-stream";
  auto inner = RIVOzavGatewaySessionChannel::innerRequest(request);
  EXPECT_EQ(inner["body"], "AAE=");
  EXPECT_EQ(inner["header"], platform::Json::parse(R"([{"Content-Type":"application/octet-stream"}])"));
  request.headers["Content-Type"] = "application/json";
  request.body = platform::bytesOf(R"({"a":1})");
  EXPECT_EQ(RIVOzavGatewaySessionChannel::innerRequest(request)["body"], R"({"a":1})");
  request.body.clear();
  request.headers.clear();
  EXPECT_EQ(RIVOzavGatewaySessionChannel::innerRequest(request).dump(), R"({"url":"/cnc/x","method":"PUT"})");
}

// A seed is the first 16 characters of a version-4 UUID's text, so dashes sit at 8 and 13 and the
// version digit at 14; two calls should differ.
TEST(GatewayCrypto, ClientSeedsAreSixteenCharactersOfARandomUuidText) {
  const std::string a = gw::makeClientSeed(), b = gw::makeClientSeed();
  ASSERT_EQ(a.size(), 16u);
  EXPECT_NE(a, b);
  EXPECT_EQ(a[8], '-');
  EXPECT_EQ(a[13], '-');
  EXPECT_EQ(a[14], '4');  // version 4: from the random source
}

// Labels are indexed from 1 to 6, and each has the fixed length listed at its position.
TEST(GatewayCrypto, LabelsDefaultToPlaceholdersOfTheStatedLengths) {
  const size_t lengths[] = {11, 22, 18, 17, 17, 13};
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(gw::label(i).size(), lengths[i - 1]) << i;
}

// Bytes come out in the order their hex pairs appear in the text; one digit short or a dash out of
// place is refused.
TEST(GatewayCrypto, UuidTextParsesInTextOrder) {
  auto id = gw::parseUuid("00112233-4455-6677-8899-AABBCCDDEEFF");
  ASSERT_TRUE(id);
  EXPECT_EQ(platform::toHex(*id), "00112233445566778899aabbccddeeff");
  EXPECT_FALSE(gw::parseUuid("00112233-4455-6677-8899-AABBCCDDEEF"));
  EXPECT_FALSE(gw::parseUuid("0011223344556677-8899-AABBCCDDEEFF-"));
}

}  // namespace
