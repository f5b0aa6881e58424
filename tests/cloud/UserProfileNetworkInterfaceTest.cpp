// The user, place and installer operations against the simulated cloud: the
// method, address, body and credentials of each request and what the
// completion receives.
#include <gtest/gtest.h>

#include "CloudTest.hpp"
#include "app/model/DeviceOpHistory.hpp"
#include "app/model/ObjectMapper.hpp"
#include "app/model/Place.hpp"
#include "app/model/User.hpp"
#include "cloud/NetworkUtility.hpp"
#include "cloud/UserProfileNetworkInterface.hpp"
#include "platform/Keychain.hpp"
#include "platform/Settings.hpp"

namespace cloud_test {
namespace {

using platform::Json;

// Fixture for the user, place and installer operations: each test starts with a signed-in user
// whose token grant has already gone through, and with the simulated cloud's request log emptied,
// so only the operation's own requests are counted.
class UserProfileTest : public CloudTest {
 protected:
  void SetUp() override {
    CloudTest::SetUp();
    userUuid = addSignedInUser();
    // Obtains the login token before any test runs. settle lets its reply arrive, and
    // clearRequests then drops the grant from the log, so each test's request count starts at
    // zero.
    NetworkUtility::getAuthToken(std::nullopt, [](auto) {});
    settle();
    cloud().clearRequests();
  }
  UserProfileNetworkInterface& api() { return UserProfileNetworkInterface::shared(); }

  // A place of the signed-in user with one floor of two rooms.
  void addPlace(const std::string& uuid) {
    // Writes straight into the cloud's data rather than sending a request, so the place exists
    // without adding to the log. R1 "Hall" comes first and R2 has no name, which the rooms tests
    // rely on.
    cloud().withData([&](sim::CloudData& data) {
      data.places[uuid] = Json{{"uuid", uuid},
                               {"name", "Home"},
                               {"userUid", userUuid},
                               {"floors", Json::array({Json{{"uuid", "F1"},
                                                            {"rooms", Json::array({Json{{"uuid", "R1"}, {"name", "Hall"}},
                                                                                   Json{{"uuid", "R2"}}})}}})}};
    });
  }
  // The one request the operation sent, besides token grants.
  sim::CloudRequest onlyRequest() {
    // Only targets under "/api/" count. When none was sent, an empty request comes back, so the
    // field checks that follow fail instead of indexing past the end.
    auto sent = cloud().requests("/api/");
    EXPECT_EQ(sent.size(), 1u);
    return sent.empty() ? sim::CloudRequest{} : sent[0];
  }
  // The reply text parsed, as the callers read it.
  static Json dictionaryOf(const CloudReply& reply) {
    // A reply may be absent, an already parsed value, or raw text. Absent or unparseable text both
    // give a null Json, so a lookup such as ["code"] just fails to match.
    if (!reply) return Json();
    if (!reply->is_string()) return *reply;
    auto json = platform::parseJson(reply->get<std::string>());
    return json ? *json : Json();
  }

  // Set in SetUp from addSignedInUser; addPlace uses it as the owner, and getUser must return it.
  std::string userUuid;
};

// The name and password are filled in, yet the GET carries no body, so the user is identified by
// the bearer token alone.
TEST_F(UserProfileTest, GetUserReadsTheSignedInUserWithoutSendingTheUser) {
  User user;
  user.firstName = kUserName;
  user.password = kPassword;
  auto r = receiver();
  api().getUser(user, completionInto(r));
  settle();
  auto request = onlyRequest();
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.target, "/api/user");
  EXPECT_TRUE(request.body.empty());
  // The bearer value must be the token SetUp obtained, read back from the keychain under
  // "token.login".
  EXPECT_EQ(request.header("Authorization"), "Bearer " + *platform::Keychain::shared().string("token.login"));
  ASSERT_TRUE(r->reply && r->reply->is_object());  // parsed JSON
  EXPECT_EQ((*r->reply)["uuid"], userUuid);
  EXPECT_EQ((*r->reply)["passphraseSalt"], "salt");
}

TEST_F(UserProfileTest, RegistrationIsPublicWithItsBodyInOrder) {
  User user;
  user.firstName = "Ravi";
  user.phoneNumber = "9000000001";
  user.password = "hash";
  auto r = receiver();
  api().registerUser(user, completionInto(r));
  settle();
  auto request = onlyRequest();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, "/api/user/register");
  // Compared as text, so the key order counts: firstName, email, contactNumber, password,
  // securityAnswer. The unset email and security answer go as empty strings, and the phone number
  // goes under contactNumber.
  EXPECT_EQ(request.body,
            R"({"firstName":"Ravi","email":"","contactNumber":"9000000001","password":"hash","securityAnswer":""})");
  // Registration carries no bearer token but does carry the tenant header.
  EXPECT_FALSE(request.hasHeader("Authorization"));
  EXPECT_EQ(request.header("tenantUid"), "pwwxyslqx");
  Json reply = dictionaryOf(r->reply);
  EXPECT_EQ(reply["code"], "200");
  EXPECT_EQ(reply["entity"]["contactNumber"], "9000000001");
}

// Each operation lacks something its request needs: a phone for registration, a name for
// forgotPassword, the user itself for updateUser, a name for the place. Each must call its
// completion before returning, with the failed reply, and send nothing.
TEST_F(UserProfileTest, ARequestThatCannotBeFormedAnswersAtOnceWithTheFailedReply) {
  auto failed = NetworkUtility::shared().faiedJsonObject;
  User noPhone;
  noPhone.firstName = "Ravi";
  noPhone.password = "hash";
  User noName;
  Place unnamed;
  // Wrapped as callables so one loop checks every operation the same way; the by-reference
  // captures stay valid for the whole loop.
  std::vector<std::function<void(CloudCompletion)>> operations = {
      [&](auto c) { api().registerUser(noPhone, c); },
      [&](auto c) { api().forgotPassword(noName, c); },
      [&](auto c) { api().updateUser(nullptr, c); },
      [&](auto c) { api().putPlace(unnamed, c); },
  };
  // Gathers the log text written during the loop; the failing operations must have logged "Show
  // alert here".
  CloudLog log;
  for (size_t i = 0; i < operations.size(); ++i) {
    SCOPED_TRACE(i);
    auto r = receiver();
    operations[i](completionInto(r));
    // Checked before any settle, so one call here proves the completion ran synchronously. ASSERT
    // stops the case before reply is dereferenced if no call happened.
    ASSERT_EQ(r->calls, 1);  // before the operation returned
    EXPECT_EQ(*r->reply, failed);
  }
  std::string out = log.text();
  EXPECT_NE(out.find("Show alert here"), std::string::npos);
  // Settling first lets any queued work run, so an empty log shows that nothing went out later
  // either.
  settle();
  EXPECT_TRUE(cloud().requests().empty());
}

// Pointing "resources.dir" at an empty temporary directory leaves the operations without their
// endpoint table. Each completion-based operation must then answer at once with the failed reply.
TEST_F(UserProfileTest, WithoutTheEndpointTableEveryOperationFailsAtOnce) {
  std::string empty = razad_test::makeTempDir();
  platform::Settings::set("resources.dir", empty);
  auto failed = NetworkUtility::shared().faiedJsonObject;
  User user;
  user.firstName = "a";
  user.phoneNumber = "1";
  user.password = "p";
  Place place;
  place.name = "Home";
  std::vector<std::function<void(CloudCompletion)>> operations = {
      [&](auto c) { api().getUser(user, c); },
      [&](auto c) { api().registerUser(user, c); },
      [&](auto c) { api().forgotPassword(user, c); },
      [&](auto c) { api().resetPassword("p", "u", c); },
      [&](auto c) { api().generateOtp("u", "1", c); },
      [&](auto c) { api().resendOtp("u", c); },
      [&](auto c) { api().updateUser(&user, c); },
      [&](auto c) { api().putPlace(place, c); },
      [&](auto c) { api().saveToCloud(place, c); },
      [&](auto c) { api().deletePlace("u", c); },
      [&](auto c) { api().getPlaceDetails("u", c); },
      [&](auto c) { api().getPlaceConfigStatus("u", c); },
      [&](auto c) { api().updateStatus("u", "4", c); },
      [&](auto c) { api().verifyElectrician("e", c); },
      [&](auto c) { api().uploadDeviceHistory({}, c); },
  };
  for (size_t i = 0; i < operations.size(); ++i) {
    SCOPED_TRACE(i);
    auto r = receiver();
    operations[i](completionInto(r));
    ASSERT_EQ(r->calls, 1);
    EXPECT_EQ(*r->reply, failed);
  }
  // These three operations use other callback types. An empty answer adds 1 and a value adds 100,
  // so the total of 3 is reached only by empty answers; a single value would push it past 100.
  int nothing = 0;
  api().getRooms(std::string("P1"), [&](auto room) { nothing += room ? 100 : 1; });
  api().getProfilePicture([&](auto bytes) { nothing += bytes ? 100 : 1; });
  api().uploadProfilePicture(platform::ui::Image::withData({1, 2}), [&](auto reply) { nothing += reply ? 100 : 1; });
  EXPECT_EQ(nothing, 3);
  settle();
  // The directory is removed only after settle, so queued work still sees the empty resources
  // directory.
  razad_test::removeTree(empty);
  EXPECT_TRUE(cloud().requests().empty());
}

// Seeds a user straight into the cloud data, with status 0, password "old" and a known code. It
// also fixes the code the cloud hands out for new codes, so generateOtp's "123456" matches.
TEST_F(UserProfileTest, PasswordAndOneTimeCodeOperations) {
  std::string registered = cloud().withData([](sim::CloudData& data) {
    sim::CloudUser user;
    user.uuid = data.newUuid();
    user.contactNumber = "9000000002";
    user.password = "old";
    user.status = 0;
    user.otp = "123456";
    data.otpForNewCodes = "123456";  // what the resend and forgot-password codes become
    data.users[user.uuid] = user;
    return user.uuid;
  });
  // One row per operation: how to call it, then the method, target, body and whether a bearer
  // token must be present.
  struct Case {
    const char* name;
    std::function<void(CloudCompletion)> call;
    const char* method;
    const char* target;
    Json body;
    bool authorised;
  };
  User forgetful;
  // forgotPassword takes the phone number from firstName and sends it as userName.
  forgetful.firstName = "9000000002";
  const std::vector<Case> cases = {
      {"forgotPassword", [&](auto c) { api().forgotPassword(forgetful, c); }, "POST", "/api/user/forgotPassword",
       Json{{"userName", "9000000002"}, {"tenantUid", "pwwxyslqx"}}, false},
      {"resendOtp", [&](auto c) { api().resendOtp(registered, c); }, "POST", "/api/user/otp/resend",
       Json{{"uuid", registered}, {"tenantUid", "pwwxyslqx"}}, false},
      {"generateOtp", [&](auto c) { api().generateOtp(registered, "123456", c); }, "PUT", "/api/user/otp",
       Json{{"uuid", registered}, {"otp", "123456"}}, true},
      {"resetPassword", [&](auto c) { api().resetPassword("new", registered, c); }, "POST",
       "/api/user/resetPassword", Json{{"uuid", registered}, {"password", "new"}}, false},
  };
  // The log is cleared for each case, so onlyRequest sees just that case's request. The cases run
  // in order, so generateOtp confirms the user before resetPassword changes the password.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cloud().clearRequests();
    auto r = receiver();
    c.call(completionInto(r));
    settle();
    auto request = onlyRequest();
    EXPECT_EQ(request.method, c.method);
    EXPECT_EQ(request.target, c.target);
    // bodyOf parses the body, so key order and whitespace don't matter here, unlike the text
    // comparisons elsewhere.
    EXPECT_EQ(bodyOf(request), c.body);
    EXPECT_EQ(request.hasHeader("Authorization"), c.authorised);
    ASSERT_EQ(r->calls, 1);
    EXPECT_EQ(dictionaryOf(r->reply)["code"], "200");
  }
  // After the loop, the code confirmation has moved the user's status from 0 to 1, and the reset
  // has replaced "old" with "new".
  cloud().withData([&](sim::CloudData& data) {
    EXPECT_EQ(data.users[registered].status, 1);
    EXPECT_EQ(data.users[registered].password, "new");
  });
}

// PUT bodies are compared as text: two-space indentation, one key per line, firstName before uuid.
// The unset first name appears as null.
TEST_F(UserProfileTest, PutBodiesArePrettyPrinted) {
  User user;
  user.uuid = userUuid;  // no first name: sent as null
  auto r = receiver();
  api().updateUser(&user, completionInto(r));
  settle();
  auto request = onlyRequest();
  EXPECT_EQ(request.method, "PUT");
  EXPECT_EQ(request.target, "/api/user");
  EXPECT_EQ(request.body, "{\n  \"firstName\": null,\n  \"uuid\": \"" + userUuid + "\"\n}");
  EXPECT_EQ(dictionaryOf(r->reply)["code"], "200");
}

TEST_F(UserProfileTest, ProfilePictureUploadAndDownload) {
  auto r = receiver();
  // Three bytes go up as a single multipart part labelled image/png, whatever the bytes are. The
  // download below must return exactly those bytes.
  api().uploadProfilePicture(platform::ui::Image::withData({0xFF, 0xD8, 0x01}), completionInto(r));
  settle();
  auto upload = onlyRequest();
  EXPECT_EQ(upload.method, "POST");
  EXPECT_EQ(upload.target, "/api/user/profilePicture");
  ASSERT_EQ(upload.parts.size(), 1u);
  EXPECT_EQ(upload.parts[0].contentType, "image/png");
  EXPECT_EQ(dictionaryOf(r->reply)["code"], "200");

  cloud().clearRequests();
  std::optional<platform::Bytes> picture;
  api().getProfilePicture([&](auto bytes) { picture = std::move(bytes); });
  settle();
  auto download = onlyRequest();
  // The picture download goes without the tenant header that registration sends.
  EXPECT_FALSE(download.hasHeader("tenantUid"));
  EXPECT_EQ(picture, (platform::Bytes{0xFF, 0xD8, 0x01}));

  cloud().clearRequests();
  int calls = 0;
  // A null image calls back synchronously with an empty reply and sends no request.
  api().uploadProfilePicture(nullptr, [&](CloudReply reply) {
    ++calls;
    EXPECT_FALSE(reply.has_value());
  });
  EXPECT_EQ(calls, 1);
  settle();
  EXPECT_TRUE(cloud().requests().empty());
}

// The first PUT carries only the name. The cloud returns the new place's uuid as entityUid, and
// the save below uses it.
TEST_F(UserProfileTest, NamingAndSavingAPlace) {
  Place place;
  place.name = "Home";
  auto r = receiver();
  api().putPlace(place, completionInto(r));
  settle();
  auto put = onlyRequest();
  EXPECT_EQ(put.method, "PUT");
  EXPECT_EQ(put.target, "/api/place");
  EXPECT_EQ(put.body, "{\n  \"name\": \"Home\"\n}");
  Json reply = dictionaryOf(r->reply);
  EXPECT_EQ(reply["code"], "200");
  std::string placeUuid = reply["entityUid"];

  cloud().clearRequests();
  place.uuid = placeUuid;
  // The save body must equal the mapper's Json of the whole place, floor included. That check
  // parses the body, so the newline check is what shows the body is also pretty-printed.
  place.floors.push_back(std::make_shared<Floor>());
  place.floors[0]->name = "Ground";
  auto saved = receiver();
  api().saveToCloud(place, completionInto(saved));
  settle();
  auto save = onlyRequest();
  EXPECT_EQ(save.method, "PUT");
  EXPECT_EQ(save.target, "/api/place/save");
  EXPECT_EQ(bodyOf(save), ObjectMapper::toJson(place));
  EXPECT_NE(save.body.find('\n'), std::string::npos);
  EXPECT_EQ(dictionaryOf(saved->reply)["code"], "200");
  // The floor's name must reach the place stored in the cloud.
  cloud().withData([&](sim::CloudData& data) { EXPECT_EQ(data.places[placeUuid]["floors"][0]["name"], "Ground"); });
}

// The uuid "a/b c" holds a slash and a space. Both are percent-escaped as %2F and %20, so the uuid
// stays one path segment and the cloud still finds the place.
TEST_F(UserProfileTest, PlaceDetailsAndDeletionPutTheUuidInAsOneSegment) {
  addPlace("a/b c");
  auto details = receiver();
  api().getPlaceDetails("a/b c", completionInto(details));
  settle();
  auto get = onlyRequest();
  EXPECT_EQ(get.method, "GET");
  EXPECT_EQ(get.target, "/api/place/a%2Fb%20c");
  EXPECT_EQ(dictionaryOf(details->reply)["entity"]["name"], "Home");

  cloud().clearRequests();
  auto deleted = receiver();
  api().deletePlace("a/b c", completionInto(deleted));
  settle();
  auto del = onlyRequest();
  EXPECT_EQ(del.method, "DELETE");
  EXPECT_EQ(del.target, "/api/place/a%2Fb%20c");
  EXPECT_EQ(dictionaryOf(deleted->reply)["code"], "200");

  // A place that is no longer there: the cloud's 404 becomes the canned reply.
  auto gone = receiver();
  api().getPlaceDetails("a/b c", completionInto(gone));
  settle();
  // The completion gets NetworkUtility's notFoundJsonObject, not the cloud's own error body.
  EXPECT_EQ(*gone->reply, NetworkUtility::shared().notFoundJsonObject);
}

TEST_F(UserProfileTest, InstallerAuthorisationOperations) {
  addPlace("P1");
  // verifyElectrician and updateStatus take the place uid from the keychain's PlaceUID rather than
  // from a parameter.
  platform::Keychain::shared().set("PlaceUID", "P1");
  auto verified = receiver();
  api().verifyElectrician("E1", completionInto(verified));
  settle();
  auto verify = onlyRequest();
  EXPECT_EQ(verify.method, "POST");
  EXPECT_EQ(verify.target, "/api/placeAuth/verifyElectrician");
  // Compact text with electricianUid before placeUid.
  EXPECT_EQ(verify.body, R"({"electricianUid":"E1","placeUid":"P1"})");
  EXPECT_TRUE(verify.hasHeader("Authorization"));
  Json reply = dictionaryOf(verified->reply);
  // The verify reply's entityUid names the authorisation in both paths that follow.
  std::string authUid = reply["entityUid"];

  cloud().clearRequests();
  auto status = receiver();
  api().getPlaceConfigStatus(authUid, completionInto(status));
  settle();
  EXPECT_EQ(onlyRequest().target, "/api/placeAuth/configStatus/" + authUid);
  EXPECT_FALSE(dictionaryOf(status->reply)["entity"].contains("status"));  // no installer let in yet

  cloud().clearRequests();
  auto updated = receiver();
  // The status "4" goes in the path, the body holds only placeUid, and the reply's entity reports
  // the status as the number 4.
  api().updateStatus(authUid, "4", completionInto(updated));
  settle();
  auto update = onlyRequest();
  EXPECT_EQ(update.method, "PUT");
  EXPECT_EQ(update.target, "/api/placeAuth/" + authUid + "/status/4");
  EXPECT_EQ(bodyOf(update), (Json{{"placeUid", "P1"}}));
  EXPECT_EQ(dictionaryOf(updated->reply)["entity"]["status"], 4);

  // Without the keychain's PlaceUID both bodies are the empty object.
  platform::Keychain::shared().remove("PlaceUID");
  cloud().clearRequests();
  api().verifyElectrician("E1", [](auto) {});
  api().updateStatus(authUid, "4", [](auto) {});
  settle();
  // Checks each /api/ request sent since the clear, which are the two above.
  for (const auto& request : cloud().requests("/api/")) EXPECT_EQ(bodyOf(request), Json::object());
}

TEST_F(UserProfileTest, RoomsGiveTheFirstRoom) {
  addPlace("P1");
  std::vector<std::optional<Json>> rooms;
  // getRooms calls back once with the first room of the place's list, here R1 "Hall".
  api().getRooms(std::string("P1"), [&](auto room) { rooms.push_back(room); });
  settle();
  EXPECT_EQ(onlyRequest().target, "/api/place/P1/rooms");
  ASSERT_EQ(rooms.size(), 1u);
  EXPECT_EQ((*rooms[0])["name"], "Hall");

  // A reply that is not a list of rooms never calls back; no place identifier
  // answers at once with nothing.
  cloud().clearRequests();
  rooms.clear();
  // For an unknown place the reply is not a room list, so the callback is never called, even after
  // settle.
  api().getRooms(std::string("unknown"), [&](auto room) { rooms.push_back(room); });
  settle();
  EXPECT_TRUE(rooms.empty());
  // With no place identifier the callback runs synchronously, before any settle, with an empty
  // value.
  api().getRooms(std::nullopt, [&](auto room) { rooms.push_back(room); });
  ASSERT_EQ(rooms.size(), 1u);
  EXPECT_FALSE(rooms[0]);
}

// getRoomsForCache hands its reply to roomsReplyHandler instead of a callback. The call without a
// place yields no reply, so the one reply left holds the raw text of the two-room list.
TEST_F(UserProfileTest, RoomsForTheCacheGoToItsHandler) {
  addPlace("P1");
  std::vector<CloudReply> replies;
  api().roomsReplyHandler = [&](const CloudReply& reply) { replies.push_back(reply); };
  api().getRoomsForCache(std::string("P1"));
  api().getRoomsForCache(std::nullopt);
  settle();
  ASSERT_EQ(replies.size(), 1u);
  auto list = platform::parseJson(replies[0]->get<std::string>());
  ASSERT_TRUE(list && list->is_array());
  EXPECT_EQ(list->size(), 2u);
}

// Device history is sent with fixed Basic credentials instead of the bearer token. An empty list
// is still sent, as an empty array.
TEST_F(UserProfileTest, DeviceHistoryGoesWithBasicCredentials) {
  auto record = std::make_shared<DeviceOpHistory>();
  record->command = 1;
  record->deviceUid = "D1";
  auto r = receiver();
  api().uploadDeviceHistory({record}, completionInto(r));
  api().uploadDeviceHistory({}, [](auto) {});
  settle();
  auto sent = cloud().requests("/api/deviceHistory");
  ASSERT_EQ(sent.size(), 2u);
  for (const auto& request : sent) {
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.header("Authorization"), "Basic " + std::string("OTg3NjU0MzIxMDozYzk5MDlhZmVjMjUzNTRkNTUxZGFlMjE1"
                                                                      "OTBiYjI2ZTM4ZDUzZjIxNzNiOGQzZGMzZWVlNGMwNDdlN2Fi"
                                                                      "MWMx"));
  }
  // The bodies are searched rather than indexed, so the checks don't depend on which request
  // reached the log first: one is the empty array, the other an array of the record's mapped Json.
  auto bodies = std::vector<Json>{bodyOf(sent[0]), bodyOf(sent[1])};
  EXPECT_TRUE(std::find(bodies.begin(), bodies.end(), Json::array()) != bodies.end());
  EXPECT_TRUE(std::find(bodies.begin(), bodies.end(), Json::array({ObjectMapper::toJson(*record)})) != bodies.end());
  ASSERT_TRUE(r->reply && r->reply->is_object());  // parsed JSON
  EXPECT_EQ((*r->reply)["code"], "200");
  // Only the non-empty upload leaves an entry in the cloud's history.
  cloud().withData([](sim::CloudData& data) { EXPECT_EQ(data.deviceHistory.size(), 1u); });
}

}  // namespace
}  // namespace cloud_test
