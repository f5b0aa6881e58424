// The request pipeline against the simulated cloud: which header set each
// operation sends, and what each reply becomes (the reply rules).
#include <gtest/gtest.h>

#include "CloudTest.hpp"
#include "cloud/CloudSession.hpp"
#include "cloud/HeaderSets.hpp"
#include "cloud/NetworkUtility.hpp"
#include "platform/Keychain.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Settings.hpp"
#include "support/RefusingPort.hpp"
#include "support/PeerWaits.hpp"
#include "utilities/NWLog.hpp"

namespace cloud_test {
namespace {

using platform::Json;
using sim::CloudFault;

class NetworkUtilityTest : public CloudTest {
 protected:
  NetworkUtility& utility() { return NetworkUtility::shared(); }
  // An address the cloud has no operation for: it answers 404 to anything,
  // so no request is renewed or re-sent.
  std::string unknownAddress() { return cloud().origin() + "/echo"; }
};

// ---- Header sets ----

struct HeaderCase {
  const char* name;
  std::function<void(NetworkUtility&, const std::string& url)> send;
  std::optional<std::string> authorization;  // nullopt: no header at all
  bool tenant;
};

// Each row sends one request to the 404 address, so no renewal or re-send adds to the count, and
// checks the single recorded request for Authorization, Accept and tenantUid. The keychain values
// are set first because the postBasicAuth row builds its header from them.
TEST_F(NetworkUtilityTest, EachOperationSendsItsHeaderSet) {
  platform::Keychain::shared().set("UserName", "alice");
  platform::Keychain::shared().set("Password", "pw");
  // The rows show the rules. A public postJSON drops Authorization even when given a token.
  // postRequest without a token still sends the bare scheme word. getData, plainGetJSON and
  // plainPostString send no tenantUid. Every other row carries tenantUid.
  const std::vector<HeaderCase> cases = {
      {"postJSON with a token", [](NetworkUtility& u, auto& url) { u.postJSON("T", Json::object(), url, std::nullopt, [](auto) {}); },
       "Bearer T", true},
      {"postJSON public", [](NetworkUtility& u, auto& url) { u.postJSON("T", Json::object(), url, true, [](auto) {}); },
       std::nullopt, true},
      {"postJSON without a token",
       [](NetworkUtility& u, auto& url) { u.postJSON(std::nullopt, Json::object(), url, false, [](auto) {}); },
       std::nullopt, true},
      {"putRequest with a token", [](NetworkUtility& u, auto& url) { u.putRequest("T", url, std::nullopt, [](auto) {}); },
       "Bearer T", true},
      {"putRequest without a token",
       [](NetworkUtility& u, auto& url) { u.putRequest(std::nullopt, url, std::nullopt, [](auto) {}); }, std::nullopt,
       true},
      {"postRequest without a token",
       [](NetworkUtility& u, auto& url) { u.postRequest(std::nullopt, url, {}, [](auto) {}); }, "Bearer", true},
      {"get", [](NetworkUtility& u, auto& url) { u.get("T", url, [](auto) {}); }, "Bearer T", true},
      {"delete", [](NetworkUtility& u, auto& url) { u.delete_("T", url, [](auto) {}); }, "Bearer T", true},
      {"getJSON", [](NetworkUtility& u, auto& url) { u.getJSON("T", url, [](auto) {}); }, "Bearer T", true},
      {"getString", [](NetworkUtility& u, auto& url) { u.getString("T", url, [](auto, auto) {}); }, "Bearer T", true},
      {"getData (picture set)", [](NetworkUtility& u, auto& url) { u.getData("T", url, [](auto) {}); }, "Bearer T",
       false},
      {"uploadMultipart",
       [](NetworkUtility& u, auto& url) { u.uploadMultipart("T", platform::Bytes{1, 2}, url, [](auto) {}); },
       "Bearer T", true},
      {"plainGetJSON", [](NetworkUtility& u, auto& url) { u.plainGetJSON(url, [](auto) {}); }, std::nullopt, false},
      {"plainPostString",
       [](NetworkUtility& u, auto& url) { u.plainPostString(url, Json::object(), [](auto) {}); }, std::nullopt, false},
      {"postBasicAuth", [](NetworkUtility& u, auto& url) { u.postBasicAuth(url, {}, [](auto) {}); },
       "Basic YWxpY2U6cHc=", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Recorded requests are cleared per row, so each row sees only the request it sent.
    cloud().clearRequests();
    c.send(utility(), unknownAddress());
    settle();
    auto requests = cloud().requests();
    // An ASSERT inside the loop returns from the whole test, so a row that sends zero or two
    // requests also stops the rows after it.
    ASSERT_EQ(requests.size(), 1u);
    const auto& r = requests[0];
    if (c.authorization) {
      // A header with an empty value after "Bearer " arrives trimmed.
      EXPECT_EQ(r.header("Authorization"), *c.authorization);
    } else {
      // A nullopt row needs the header to be absent altogether, not just empty.
      EXPECT_FALSE(r.hasHeader("Authorization"));
    }
    // Accept is checked on every row, the plain and Basic operations included.
    EXPECT_EQ(r.header("Accept"), "application/json");
    EXPECT_EQ(r.hasHeader("tenantUid"), c.tenant);
    if (c.tenant) {
      EXPECT_EQ(r.header("tenantUid"), "pwwxyslqx");
    }
  }
}

// Only the user name is set in this test, so the expected header is the scheme word with no
// encoded part after it.
TEST_F(NetworkUtilityTest, BasicAuthWithoutPasswordSendsBasicAlone) {
  platform::Keychain::shared().set("UserName", "alice");
  utility().postBasicAuth(unknownAddress(), platform::bytesOf("[]"), [](auto) {});
  settle();
  ASSERT_EQ(cloud().requests().size(), 1u);
  EXPECT_EQ(cloud().requests()[0].header("Authorization"), "Basic");
}

// The expected body keeps the keys in the order they were written, not sorted, and keeps the empty
// string. The Content-Type marks it as JSON.
TEST_F(NetworkUtilityTest, PostJSONEncodesItsParametersAsTheBody) {
  Json parameters = {{"firstName", "Asha"}, {"email", ""}, {"n", 3}};
  utility().postJSON(std::nullopt, parameters, unknownAddress(), true, [](auto) {});
  settle();
  ASSERT_EQ(cloud().requests().size(), 1u);
  EXPECT_EQ(cloud().requests()[0].method, "POST");
  EXPECT_EQ(cloud().requests()[0].body, R"({"firstName":"Asha","email":"","n":3})");
  EXPECT_EQ(cloud().requests()[0].header("Content-Type"), "application/json");
}

// The bytes go out as exactly one part, named file, with filename "name" and type image/png
// whatever the content is. The content bytes arrive unchanged.
TEST_F(NetworkUtilityTest, MultipartUploadCarriesOnePictureField) {
  utility().uploadMultipart("T", platform::Bytes{0xFF, 0xD8, 0xFF}, unknownAddress(), [](auto) {});
  settle();
  ASSERT_EQ(cloud().requests().size(), 1u);
  auto parts = cloud().requests()[0].parts;
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].name, "file");
  EXPECT_EQ(parts[0].filename, "name");
  EXPECT_EQ(parts[0].contentType, "image/png");
  EXPECT_EQ(parts[0].content, "\xFF\xD8\xFF");
}

// ---- Nothing sent without what an operation needs ----

TEST_F(NetworkUtilityTest, OperationsThatNeedATokenAnswerAtOnceWithoutOne) {
  // No settle() runs before these checks, so the completion must have run synchronously, inside
  // the getJSON call.
  auto r = receiver();
  utility().getJSON(std::nullopt, unknownAddress(), completionInto(r));
  ASSERT_EQ(r->calls, 1);
  EXPECT_EQ(*r->reply, utility().unOtherizedJsonObject);

  // The unary plus turns each captureless lambda into a function pointer, so the braced list has
  // one element type. Upload is covered twice: once without a token and once without data. Each
  // case completes at once with no reply.
  for (auto send : {+[](NetworkUtility& u, const std::string& url, CloudCompletion c) { u.get(std::nullopt, url, c); },
                    +[](NetworkUtility& u, const std::string& url, CloudCompletion c) { u.delete_(std::nullopt, url, c); },
                    +[](NetworkUtility& u, const std::string& url, CloudCompletion c) {
                      u.uploadMultipart(std::nullopt, platform::Bytes{1}, url, c);
                    },
                    +[](NetworkUtility& u, const std::string& url, CloudCompletion c) {
                      u.uploadMultipart("T", std::nullopt, url, c);
                    }}) {
    auto received = receiver();
    send(utility(), unknownAddress(), completionInto(received));
    EXPECT_EQ(received->calls, 1);
    EXPECT_FALSE(received->reply.has_value());
  }

  // getString without a token reports status 400 and no reply, also before any settle().
  std::optional<long> status;
  int calls = 0;
  utility().getString(std::nullopt, unknownAddress(), [&](CloudReply reply, std::optional<long> s) {
    ++calls;
    EXPECT_FALSE(reply.has_value());
    status = s;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(status, 400);

  bool dataCalled = false;
  utility().getData(std::nullopt, unknownAddress(), [&](std::optional<platform::Bytes> bytes) {
    dataCalled = true;
    EXPECT_FALSE(bytes.has_value());
  });
  EXPECT_TRUE(dataCalled);
  // After settling, the cloud has recorded nothing, so none of the early answers above sent a
  // request.
  settle();
  EXPECT_TRUE(cloud().requests().empty());
}

// ---- Reply rules ----

TEST_F(NetworkUtilityTest, CannedRepliesHaveCode999AndTheirMessages) {
  // Each canned object has exactly two keys, code 999 and its message. notFound and exception
  // share one message text.
  const std::vector<std::pair<Json, const char*>> canned = {
      {utility().timeOutJsonObject, "Request timed out. Please try again"},
      {utility().unOtherizedJsonObject, "Enter valid credentials"},
      {utility().notFoundJsonObject, "Something went wrong. Please try again"},
      {utility().exceptionJsonObject, "Something went wrong. Please try again"},
      {utility().faiedJsonObject, "Request failed. Please try again"},
  };
  for (const auto& [object, message] : canned) {
    EXPECT_EQ(object.size(), 2u);
    EXPECT_EQ(object["code"], 999);
    EXPECT_EQ(object["message"], message);
  }
}

// For each of the four operations, an injected serverError becomes exceptionJsonObject and an
// injected notFound becomes notFoundJsonObject. Either way the caller's completion runs once.
TEST_F(NetworkUtilityTest, StatusRulesOfTheTextAndJsonOperations) {
  struct Case {
    CloudFault fault;
    Json expected;
  };
  const std::vector<Case> cases = {{CloudFault::serverError, utility().exceptionJsonObject},
                                   {CloudFault::notFound, utility().notFoundJsonObject}};
  for (const auto& c : cases) {
    // The operation index selects a case in the switch. SCOPED_TRACE prints that index, so a
    // failure names the operation.
    for (int operation = 0; operation < 4; ++operation) {
      SCOPED_TRACE(operation);
      // The fault is injected again before every single operation.
      cloud().injectFault(c.fault);
      auto r = receiver();
      std::string url = cloud().apiBaseUrl() + "/user";
      switch (operation) {
        case 0: utility().postJSON("T", Json::object(), url, std::nullopt, completionInto(r)); break;
        case 1: utility().get("T", url, completionInto(r)); break;
        case 2: utility().putRequest("T", url, std::nullopt, completionInto(r)); break;
        case 3: utility().postRequest("T", url, {}, completionInto(r)); break;
      }
      settle();
      ASSERT_EQ(r->calls, 1);
      EXPECT_EQ(*r->reply, c.expected);
    }
  }
}

// A 400 is not among the mapped statuses, so postJSON hands the raw body on as a string. Parsed,
// it gives the registration's error object, whose code is the string "400".
TEST_F(NetworkUtilityTest, OtherStatusesHandTheBodyOn) {
  // The registration refuses a body that is not an object with HTTP 400.
  auto r = receiver();
  utility().postJSON(std::nullopt, Json::array({1}), cloud().apiBaseUrl() + "/user/register", true,
                     completionInto(r));
  settle();
  ASSERT_EQ(r->calls, 1);
  ASSERT_TRUE(r->reply && r->reply->is_string());
  EXPECT_EQ(*platform::parseJson(r->reply->get<std::string>()), (Json{{"code", "400"}, {"message", "Bad request"}}));
}

// getJSON parses the body into an object, whereas get hands over text. The caller first signs a
// user in and takes a token through getAuthToken.
TEST_F(NetworkUtilityTest, JsonOperationsParseTheBody) {
  std::string uuid = addSignedInUser();
  NetworkUtility::Token token;
  NetworkUtility::getAuthToken(std::nullopt, [&](auto t) { token = t; });
  settle();
  ASSERT_TRUE(token);
  auto r = receiver();
  utility().getJSON(token, cloud().apiBaseUrl() + "/user", completionInto(r));
  settle();
  ASSERT_TRUE(r->reply && r->reply->is_object());
  EXPECT_EQ((*r->reply)["uuid"], uuid);
  EXPECT_EQ((*r->reply)["contactNumber"], kUserName);
}

// getString gives the HTTP status alongside the same canned objects the other operations use: 500
// with exceptionJsonObject, and 404 with notFoundJsonObject.
TEST_F(NetworkUtilityTest, GetStringPassesTheStatusOnWithTheCannedReply) {
  for (auto [fault, status, expected] : {std::tuple{CloudFault::serverError, 500L, utility().exceptionJsonObject},
                                         std::tuple{CloudFault::notFound, 404L, utility().notFoundJsonObject}}) {
    SCOPED_TRACE(status);
    cloud().injectFault(fault);
    CloudReply reply;
    std::optional<long> received;
    int calls = 0;
    utility().getString("T", cloud().apiBaseUrl() + "/user", [&](CloudReply r, std::optional<long> s) {
      ++calls;
      reply = std::move(r);
      received = s;
    });
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(received, status);
    EXPECT_EQ(reply, expected);
  }
}

// A 200 reply reaches the caller as text even when its content is an error object. getString runs
// inside getAuthToken's completion, so it uses the token that call produced.
TEST_F(NetworkUtilityTest, AReplyOfAnyOtherStatusIsHandedOverAsText) {
  // The cloud refuses a provisioning without entity type with HTTP 200.
  CloudReply reply;
  std::optional<long> status;
  addSignedInUser();
  NetworkUtility::getAuthToken(std::nullopt, [&](auto token) {
    utility().getString(token, cloud().apiBaseUrl() + "/iot/provision/abc", [&](CloudReply r, std::optional<long> s) {
      reply = std::move(r);
      status = s;
    });
  });
  settle();
  EXPECT_EQ(status, 200);
  ASSERT_TRUE(reply && reply->is_string());
  EXPECT_EQ(*platform::parseJson(reply->get<std::string>()),
            (Json{{"code", "400"}, {"message", "Device and entity type are required"}}));
}

// getData applies no 404 rule: the bytes of the cloud's 404 body are handed over as they are.
TEST_F(NetworkUtilityTest, GetDataHandsOverTheBodyOfA404) {
  std::optional<platform::Bytes> bytes;
  utility().getData("T", unknownAddress(), [&](std::optional<platform::Bytes> b) { bytes = std::move(b); });
  settle();
  ASSERT_TRUE(bytes);
  EXPECT_NE(platform::stringOf(*bytes).find("No such operation"), std::string::npos);
}

// The cloud holds the request unanswered. After 59.9 virtual seconds nothing has been delivered.
// At 60.0 the completion gets timeOutJsonObject and "timeOut" is logged. Releasing the held
// request afterwards leaves the call count at 1.
TEST_F(NetworkUtilityTest, ATimedOutExchangeGivesTheTimeOutReplyOnTheRunLoopClock) {
  platform::Settings::set("cloud.requestTimeout", "60");
  NetworkUtility::shared();  // built with the 60-second time-out
  cloud().injectFault(CloudFault::noAnswer);
  auto r = receiver();
  CloudLog log;
  utility().get("T", unknownAddress(), completionInto(r));
  // This waits until the cloud holds the request, so the virtual clock only counts once the
  // exchange is under way.
  ASSERT_TRUE(razad_test::runUntilRequests(cloud(), "/echo", 1));
  platform::RunLoop::main().runFor(59.9);  // virtual time: the test waits none
  EXPECT_EQ(r->calls, 0);
  // This brings the total to 59.9 + 0.1 = 60.0 seconds, exactly the configured time-out.
  platform::RunLoop::main().runFor(0.1);
  ASSERT_EQ(r->calls, 1);
  EXPECT_EQ(*r->reply, utility().timeOutJsonObject);
  EXPECT_NE(log.text().find("timeOut"), std::string::npos);
  cloud().releaseHeldRequests();
  settle();
  // The late answer must not run the completion a second time.
  EXPECT_EQ(r->calls, 1);
}

// A refused connection on a closed port gives faiedJsonObject to both get and postRequest.
TEST_F(NetworkUtilityTest, AFailedExchangeGivesTheFailedReply) {
  razad_test::RefusingPort closed;
  std::string url = closed.url("/nothing");
  auto r = receiver();
  utility().get("T", url, completionInto(r));
  auto j = receiver();
  utility().postRequest("T", url, {}, completionInto(j));
  settle();
  EXPECT_EQ(*r->reply, utility().faiedJsonObject);
  EXPECT_EQ(*j->reply, utility().faiedJsonObject);
}

// A slowed answer that still arrives within the time-out is delivered normally: its 404 becomes
// notFoundJsonObject.
TEST_F(NetworkUtilityTest, ASlowAnswerWithinTheTimeOutArrives) {
  cloud().injectFault(CloudFault::slow, "", 1, 200);
  auto r = receiver();
  utility().get("T", unknownAddress(), completionInto(r));
  settle();
  EXPECT_EQ(*r->reply, utility().notFoundJsonObject);
}

// plainGetJSON hands a 404 body over parsed, and plainPostString hands it over as text; parsing
// that text gives the same object. On a refused connection both give nullopt and write an "Ap
// mode" log line that leaves out the posted password.
TEST_F(NetworkUtilityTest, PlainOperationsHaveNoStatusRulesAndLogTheirFailures) {
  NWLog::startLog("cloud-test");
  // A 404 is no failure here: its body is handed over.
  CloudReply document;
  utility().plainGetJSON(unknownAddress(), [&](CloudReply r) { document = std::move(r); });
  CloudReply text;
  utility().plainPostString(unknownAddress(), {{"ssid", "home"}, {"password", "wifi-secret"}},
                            [&](CloudReply r) { text = std::move(r); });
  settle();
  ASSERT_TRUE(document && document->is_object());
  EXPECT_EQ((*document)["message"], "No such operation");
  ASSERT_TRUE(text && text->is_string());
  EXPECT_EQ(*platform::parseJson(text->get<std::string>()), *document);

  razad_test::RefusingPort closed;
  std::string url = closed.url("/config");
  int calls = 0;
  // A nullopt reply adds 1 and a present reply adds 100. The expected total of 2 therefore means
  // both calls received nullopt.
  utility().plainGetJSON(url, [&](CloudReply r) { calls += r ? 100 : 1; });
  utility().plainPostString(url, {{"password", "wifi-secret"}}, [&](CloudReply r) { calls += r ? 100 : 1; });
  settle();
  EXPECT_EQ(calls, 2);
  auto log = NWLog::logData();
  ASSERT_TRUE(log);
  std::string lines = platform::stringOf(*log);
  EXPECT_NE(lines.find("Ap mode: URL: " + url + " \n Response: "), std::string::npos);
  EXPECT_EQ(lines.find("wifi-secret"), std::string::npos);
}

// Console lines must leave out the posted password and the bearer token's text. They still show
// the status as "response: 404".
TEST_F(NetworkUtilityTest, ConsoleLinesCarryNoBody) {
  addSignedInUser();
  NetworkUtility::Token token;
  NetworkUtility::getAuthToken(std::nullopt, [&](auto t) { token = t; });
  settle();
  CloudLog log;
  utility().get(token, cloud().apiBaseUrl() + "/user/profilePicture", [](auto) {});
  utility().postJSON(std::nullopt, {{"password", "hunter2"}}, unknownAddress(), true, [](auto) {});
  settle();
  std::string out = log.text();
  EXPECT_EQ(out.find("hunter2"), std::string::npos);
  EXPECT_EQ(out.find(token->text()), std::string::npos);
  EXPECT_NE(out.find("response: 404"), std::string::npos);
}

}  // namespace
}  // namespace cloud_test

namespace {

// The table includes the empty input, which must encode to an empty output.
TEST(HeaderSetsTest, Base64FollowsRfc4648) {
  // RFC 4648 section 10.
  const std::vector<std::pair<const char*, const char*>> vectors = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"}};
  for (const auto& [text, encoded] : vectors) EXPECT_EQ(header_sets::base64(text), encoded);
}

}  // namespace
