// The user, installer authorisations and the small error and command replies.
#include <gtest/gtest.h>

#include "app/model/Parser.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
#include "mesh/app/MeshStoreSeams.hpp"
#include "platform/Json.hpp"
#include "support/AppTest.hpp"

using platform::Json;
using platform::parseJson;

namespace {

// Fixture for the shared Parser: after the base AppTest setup it registers the mesh store seams,
// so any parse that hands a place over reaches the DIZDatabaseManager whose insert count these
// tests read.
class ParserAccountTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    registerMeshStoreSeams();
  }
  // Every test here works on the one instance Parser::shared() returns, not on a fresh Parser.
  Parser& parser() { return Parser::shared(); }
};

TEST_F(ParserAccountTest, AUserReadsItsOwnKeysOnly) {
  // The validation code is read from the key with a leading space, " validationCode", and
  // "contactNumber" fills phoneNumber; the second reply below spells the key without the space and
  // gets nothing.
  auto user = parser().parseUser(*parseJson(R"({
    "contactNumber": "+91 99", "firstName": "Asha", "lastName": "Rao", "countryCode": "IN",
    " validationCode": "1234", "uuid": "u-1", "password": "ab12", "roles": "OWNER", "createdTime": 5,
    "email": "a@example.com", "status": "ACTIVE", "timezone": "UTC"})"));
  EXPECT_EQ(user->phoneNumber, "+91 99");
  EXPECT_EQ(user->firstName, "Asha");
  EXPECT_EQ(user->validationCode, "1234");
  EXPECT_EQ(user->password, "ab12");
  EXPECT_EQ(user->createdTime, 5.0);
  EXPECT_EQ(user->email, "a@example.com");
  // "status" and "timezone" are present in the reply yet stay empty, so they are not among the
  // keys this mapper reads.
  EXPECT_FALSE(user->status);
  EXPECT_FALSE(user->timezone);

  // Each field takes only its own JSON kind: the number 9199 does not fill the text phoneNumber,
  // and the text "5" does not fill the real createdTime.
  auto other = parser().parseUser(*parseJson(R"({"validationCode": "1234", "contactNumber": 9199,
                                                  "createdTime": "5"})"));
  EXPECT_FALSE(other->validationCode);
  EXPECT_FALSE(other->phoneNumber);
  EXPECT_FALSE(other->createdTime);
}

TEST_F(ParserAccountTest, AnAuthorisationAlwaysCarriesAUser) {
  // Without a "placeAuthConfig" object the config's own fields stay empty, but userDet is still
  // built, here from the "userDet" object.
  auto onlyUser = parser().parsePlaceAuthConfig(*parseJson(R"({"userDet": {"firstName": "Ravi", "contactNumber": "1"}})"));
  EXPECT_FALSE(onlyUser.uuid || onlyUser.status || onlyUser.placeUid);
  ASSERT_TRUE(onlyUser.userDet);
  EXPECT_EQ(onlyUser.userDet->firstName, "Ravi");
  EXPECT_EQ(onlyUser.userDet->phoneNumber, "1");
  EXPECT_FALSE(onlyUser.place);

  // Even an empty object yields a user record, with empty fields; with no "place" key nothing is
  // handed to the mesh store, so the insert count stays 0.
  auto empty = parser().parsePlaceAuthConfig(Json::object());
  ASSERT_TRUE(empty.userDet);
  EXPECT_FALSE(empty.userDet->firstName);
  EXPECT_EQ(DIZDatabaseManager::sharedInstance().insertCount(), 0u);

  // Under "placeAuthConfig" the keys fill the config itself: id 3 as an integer, configStartedTime
  // 2 as the real 2.0.
  auto full = parser().parsePlaceAuthConfig(*parseJson(R"({"placeAuthConfig": {
    "id": 3, "userUid": "owner", "electricianUid": "elec", "uuid": "auth", "placeUid": "p", "otp": "123456",
    "createdTime": 1, "configStartedTime": 2, "createdBy": "owner", "status": 1, "errorMsg": "e", "code": "c"}})"));
  EXPECT_EQ(full.id, 3);
  EXPECT_EQ(full.electricianUid, "elec");
  EXPECT_EQ(full.otp, "123456");
  EXPECT_EQ(full.configStartedTime, 2.0);
  EXPECT_EQ(full.code, "c");
}

TEST_F(ParserAccountTest, IotErrorsCarryTheirDetailsAsJsonText) {
  // The "message" value is JSON text; it is parsed a second time, and its "errorCode" fills code
  // while its inner "message" fills message.
  auto error = parser().parseIotErrorResponse(
      *parseJson(R"({"message": "{\"errorCode\": 404103, \"message\": \"Device not found\"}"})"));
  EXPECT_EQ(error.code, 404103);
  EXPECT_EQ(error.message, "Device not found");
  EXPECT_FALSE(error.trackingId);

  // Plain words are no JSON object, so code and message both stay empty; the raw text is not
  // copied into message.
  auto words = parser().parseIotErrorResponse(*parseJson(R"({"message": "Device not found"})"));
  EXPECT_FALSE(words.code || words.message || words.trackingId);
}

TEST_F(ParserAccountTest, CommandRepliesNeedAnObjectInThePayloadText) {
  // A null reply gives neither a code nor a payload.
  auto [noCode, noPayload] = parser().parseCommandReply(nullptr);
  EXPECT_FALSE(noCode);
  EXPECT_FALSE(noPayload);

  // The code is kept as the text "200"; the payload text parses, but to an array, so no frame is
  // made.
  auto arrayReply = *parseJson(R"({"code": "200", "payload": "[1, 2]"})");
  auto [code, payload] = parser().parseCommandReply(&arrayReply);
  EXPECT_EQ(code, "200");
  EXPECT_FALSE(payload);

  // The numeric code 200 is not text and is dropped, while the payload text is parsed a second
  // time into a frame with OC 4.
  auto frameReply = *parseJson(R"({"code": 200, "payload": "{\"OC\": 4, \"SID\": 36864}"})");
  auto [numericCode, frame] = parser().parseCommandReply(&frameReply);
  EXPECT_FALSE(numericCode);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->OC, 4);
}

TEST_F(ParserAccountTest, LinkListsAndMessageCodes) {
  // Each list element gives one link record, even an empty object, whose fields then stay empty.
  auto urls = parser().parseAlexaUrls(*parseJson(R"([{}, {"type": "alexa"}])"));
  ASSERT_EQ(urls.size(), 2u);
  EXPECT_FALSE(urls[0].type || urls[0].url);
  EXPECT_EQ(urls[1].type, "alexa");
  EXPECT_FALSE(urls[1].url);
  EXPECT_TRUE(parser().parseAlexaUrls(Json::array()).empty());

  auto reply = *parseJson(R"({"message": "Configured", "code": 200})");
  // "message" fills message and "code" fills statusCode; satatus and wifiDevcie stay empty in this
  // reply.
  StatusStruct status = parser().parseMessageCode(&reply);
  EXPECT_EQ(status.message, "Configured");
  EXPECT_EQ(status.statusCode, 200);
  EXPECT_FALSE(status.satatus);
  EXPECT_FALSE(status.wifiDevcie);
  // A null reply gives a StatusStruct with every checked field empty.
  StatusStruct none = parser().parseMessageCode(nullptr);
  EXPECT_FALSE(none.message || none.statusCode);
}

}  // namespace
