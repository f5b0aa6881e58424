// Live status, self-diagnostics carried as JSON text, device frames and
// device messages.
#include <gtest/gtest.h>

#include "app/model/Parser.hpp"
#include "platform/Json.hpp"

using platform::Json;
using platform::parseJson;

namespace {

// Builds a status reply with fixed deviceId, connState, state and uuid, and stores embeddedText
// under key as a JSON string, so the parser has to parse that text a second time.
Json statusWith(const std::string& key, const std::string& embeddedText) {
  Json status = *parseJson(R"({"deviceId": "32768", "connState": 1, "state": 2, "uuid": "gw"})");
  status[key] = embeddedText;
  return status;
}

// JSON text carried inside a reply is outside JSON too: nesting past the
// parser's limit leaves the embedded record absent, and nothing overflows.
TEST(ParserLiveStatus, HostilyDeepEmbeddedJsonIsLeftOut) {
  Parser parser;
  // 200,000 opening brackets followed by as many closing ones; the second text wraps the same
  // nesting inside an object under "frame".
  const std::string hostile = std::string(200'000, '[') + std::string(200'000, ']');
  const std::string deepObject = "{\"frame\":" + std::string(200'000, '[') + std::string(200'000, ']') + "}";
  EXPECT_FALSE(parser.dictionaryFromJsonText(hostile));
  EXPECT_FALSE(parser.dictionaryFromJsonText(deepObject));
  // Only payload is lost to the deep text; the other keys of the same status, such as deviceId
  // "32768", are still read.
  const auto status = parser.parseLiveStatus(statusWith("payload", deepObject));
  EXPECT_FALSE(status.payload);
  EXPECT_EQ(status.deviceId, "32768");
}

TEST(ParserLiveStatus, ReadsEachStatusOfTheReply) {
  Parser parser;
  // Each value of the top-level object becomes one status record; "a" gives the first and "b" the
  // second here.
  auto reply = *parseJson(R"({
    "a": {"deviceId": "32768", "connState": 1, "receivedTime": 1700000000, "firmwareVersion": "1.2",
          "diagTime": 1700000000.5, "userUid": "u", "deviceMetaUid": "meta", "connectedTime": 5},
    "b": {"deviceId": "11:22:33:44:55:66", "connState": "1"}})");
  auto list = parser.parseLiveStatusList(reply);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].deviceId, "32768");
  EXPECT_EQ(list[0].connState, 1);
  // receivedTime is an integer, while diagTime is a real and keeps its .5.
  EXPECT_EQ(list[0].receivedTime, 1700000000);
  EXPECT_EQ(list[0].diagTime, 1700000000.5);
  EXPECT_EQ(list[0].firmwareVersion, "1.2");
  // Both stay empty because neither "payload" nor "diagPayload" appears in this status.
  EXPECT_FALSE(list[0].payload);
  EXPECT_FALSE(list[0].diagPayload);
  EXPECT_EQ(list[1].deviceId, "11:22:33:44:55:66");
  EXPECT_FALSE(list[1].connState);  // the text "1" is not a number
}

TEST(ParserLiveStatus, NonObjectValuesYieldConnectedRecordsWithNothingElse) {
  Parser parser;
  // A value that is no object still yields a record, with connState 1 and every other checked
  // field empty; an empty object yields no records.
  auto list = parser.parseLiveStatusList(*parseJson(R"({"a": 1, "b": 2.5})"));
  ASSERT_EQ(list.size(), 2u);
  for (const auto& r : list) {
    EXPECT_EQ(r.connState, 1);
    EXPECT_FALSE(r.deviceId || r.state || r.uuid || r.payload || r.diagPayload);
  }
  EXPECT_TRUE(parser.parseLiveStatusList(Json::object()).empty());
}

TEST(ParserLiveStatus, GatewayOffReadsFromNumbersAndDecimalTexts) {
  Parser parser;
  // GWOOS accepts a JSON integer or text made only of decimal digits with an optional leading
  // minus; "7x", "", " 7" with its leading space, 1.5, true and a missing key all leave it empty.
  const std::pair<const char*, std::optional<int64_t>> cases[] = {
      {R"({"GWOOS": 0})", 0}, {R"({"GWOOS": "7"})", 7},   {R"({"GWOOS": "-7"})", -7},
      {R"({"GWOOS": "7x"})", {}}, {R"({"GWOOS": ""})", {}}, {R"({"GWOOS": " 7"})", {}},
      {R"({"GWOOS": 1.5})", {}}, {R"({"GWOOS": true})", {}}, {R"({})", {}},
  };
  for (const auto& [diagText, gwoos] : cases) {
    SCOPED_TRACE(diagText);
    auto status = parser.parseLiveStatus(statusWith("diagPayload", diagText));
    ASSERT_TRUE(status.diagPayload);  // present even when its keys are not
    EXPECT_EQ(status.diagPayload->GWOOS, gwoos);
  }
  // The other diagnostic keys are read by kind: US, MP and BAS as integers, BLEFWV as text.
  auto diag = parser.parseLiveStatus(statusWith("diagPayload", R"({"US": 1, "MP": 0, "BAS": 3, "BLEFWV": "4.1"})"))
                  .diagPayload;
  EXPECT_EQ(diag->US, 1);
  EXPECT_EQ(diag->MP, 0);
  EXPECT_EQ(diag->BAS, 3);
  EXPECT_EQ(diag->BLEFWV, "4.1");
}

TEST(ParserLiveStatus, EmbeddedTextThatIsNoObjectLeavesTheRecordAbsent) {
  Parser parser;
  // Invalid JSON, an array, a number, a string and the empty text: none of them parses to an
  // object.
  for (const char* text : {"not json", "[1, 2]", "5", "\"text\"", ""}) {
    SCOPED_TRACE(text);
    auto status = parser.parseLiveStatus(statusWith("payload", text));
    EXPECT_FALSE(status.payload);
    EXPECT_EQ(status.state, 2);  // the other fields are still read
    EXPECT_EQ(status.uuid, "gw");
  }
  // An object where the text belongs is ignored.
  Json status = *parseJson(R"({"payload": {"OC": 1}, "diagPayload": {"MP": 1}})");
  // The same status is parsed twice, once for each field checked.
  EXPECT_FALSE(parser.parseLiveStatus(status).payload);
  EXPECT_FALSE(parser.parseLiveStatus(status).diagPayload);
}

TEST(ParserLiveStatus, PayloadReadsDidAndSidBothWays) {
  Parser parser;
  // A numeric SID fills SID and leaves FSID empty; the numeric DID 5 becomes the text "5"; the
  // empty text under "P1" is kept as "", not dropped.
  Payload p = parser.parsePayload(*parseJson(
      R"({"OC": 1, "DT": 1, "SID": 32768, "DID": 5, "MAC": "aa", "PL": "7e10", "TS": 1700000000, "P1": "",
          "DTB": 1})"));
  EXPECT_EQ(p.OC, 1);
  EXPECT_EQ(p.SID, 32768);
  EXPECT_FALSE(p.FSID);
  EXPECT_EQ(p.DID, "5");
  EXPECT_EQ(p.PL, "7e10");
  EXPECT_EQ(p.TS, 1700000000.0);
  EXPECT_EQ(p.P1, "");
  EXPECT_EQ(p.DTB, 1);

  // A text SID goes to FSID instead, a text DID is kept as written, leading zeros and all, and the
  // text "1" does not fill the real TS.
  Payload q = parser.parsePayload(*parseJson(R"({"SID": "11:22:33:44:55:66", "DID": "0005", "TS": "1"})"));
  EXPECT_FALSE(q.SID);
  EXPECT_EQ(q.FSID, "11:22:33:44:55:66");
  EXPECT_EQ(q.DID, "0005");
  EXPECT_FALSE(q.TS);
  // A fractional DID gives no text at all.
  EXPECT_FALSE(parser.parsePayload(*parseJson(R"({"DID": 5.5})")).DID);
}

TEST(ParserLiveStatus, DeviceMessagesReadIdsAsTextOrNumber) {
  Parser parser;
  // Each id goes to its text field when the value is text and to its number field when it is a
  // number: "aa:bb" to sourceId, 32768 to destinationIdNumber.
  auto text = *parseJson(R"({"opCode": 15, "sourceId": "aa:bb", "destinationId": 32768, "provision1": "p1"})");
  IotDeviceMessage m = parser.parseDeviceResponse(&text);
  EXPECT_EQ(m.opCode, 15);
  EXPECT_EQ(m.sourceId, "aa:bb");
  EXPECT_FALSE(m.sourceIdNumber);
  EXPECT_EQ(m.destinationIdNumber, 32768);
  EXPECT_FALSE(m.destinationId);
  EXPECT_EQ(m.provision1, "p1");

  // From a notification's user information.
  platform::Value::Map userInfo{{"opCode", 17}, {"sourceId", 36864}};
  // A platform::Value::Map, as in a notification's user information, is read by the same rules:
  // the number 36864 fills sourceIdNumber.
  IotDeviceMessage n = parser.parseDeviceResponse(&userInfo);
  EXPECT_EQ(n.opCode, 17);
  EXPECT_EQ(n.sourceIdNumber, 36864);
  EXPECT_FALSE(n.sourceId);

  Json empty = Json::object();
  IotDeviceMessage none = parser.parseDeviceResponse(&empty);
  EXPECT_FALSE(none.opCode || none.sourceId || none.payload);
  // The cast makes nullptr name the Parser::Object pointer form of the call; a null object gives
  // no opCode.
  EXPECT_FALSE(parser.parseDeviceResponse(static_cast<const Parser::Object*>(nullptr)).opCode);
}

TEST(ParserLiveStatus, JsonTextGivesAnObjectOrNothing) {
  Parser parser;
  // Only text that parses to an object gives a result; a number, a broken object and an absent
  // text give nothing.
  EXPECT_TRUE(parser.dictionaryFromJsonText(std::string(R"({"a": 1})")));
  EXPECT_FALSE(parser.dictionaryFromJsonText(std::string("7")));
  EXPECT_FALSE(parser.dictionaryFromJsonText(std::string("{")));
  EXPECT_FALSE(parser.dictionaryFromJsonText(std::nullopt));
}

}  // namespace
