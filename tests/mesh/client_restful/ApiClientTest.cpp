// The request pipeline against a loopback HTTP server.
#include <gtest/gtest.h>

#include "ApiClientFixture.hpp"
#include "mesh/client_restful/impl/NSErrorStatusCode.hpp"
#include "platform/FileManager.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/Reachability.hpp"
#include "platform/Singletons.hpp"

namespace {

using platform::Json;
using rest_test::json;

class Pipeline : public rest_test::ApiClientTest {};

// Builds a JSON POST with both content types set; without a body argument the request carries no
// body.
RIVOzavRequestInfo post(const std::string& url, std::optional<Json> body = std::nullopt) {
  RIVOzavRequestInfo info;
  info.url = url;
  info.method = "POST";
  info.body = std::move(body);
  info.requestContentType = "application/json";
  info.responseContentType = "application/json";
  return info;
}

TEST_F(Pipeline, RequestIdsCountUpAcrossClientsAndMatchTheirReplies) {
  answer("POST", "/zuzozev/cnc/.*", 200, R"({"ok":true})");
  auto a = outcome(), b = outcome(), c = outcome();
  // Ids come from one counter shared by all client instances: 1 and 2 from the configured client,
  // then 3 from a second client made for the server's own URL.
  EXPECT_EQ(client().getResponseDictionaryFromRequest(post("/zuzozev/cnc/a"), into(a)), 1);
  EXPECT_EQ(client().getResponseStringFromRequest(post("/zuzozev/cnc/b"), into(b)), 2);
  auto& other = RIVOzavApiClient::sharedRestLibInstanceForURL(server().url("/zuzozev/cnc/"));
  // A different URL gives a different client, and asking again for the same URL returns that same
  // client.
  EXPECT_NE(&other, &client());
  EXPECT_EQ(&RIVOzavApiClient::sharedRestLibInstanceForURL(server().url("/zuzozev/cnc/")), &other);
  EXPECT_EQ(other.submitRequest(post("/zuzozev/cnc/c"), into(c)), 3);
  // All three requests wait in the queue until their replies arrive; afterwards the queue is back
  // to 0.
  EXPECT_EQ(RIVOzavApiClient::pendingRequestsQueueCapicity(), 3u);
  ASSERT_TRUE(wait(a) && wait(b) && wait(c));
  EXPECT_EQ(a->requestId, 1);
  EXPECT_EQ(b->requestId, 2);
  EXPECT_EQ(c->requestId, 3);
  EXPECT_EQ(*a->reply, json(R"({"ok":true})"));
  EXPECT_EQ(*b->reply, R"({"ok":true})");  // the string entry point gives the text
  EXPECT_EQ(*c->reply, json(R"({"ok":true})"));
  EXPECT_EQ(RIVOzavApiClient::pendingRequestsQueueCapicity(), 0u);
}

TEST(QueryString, EscapesAndKeepsTheOrderGiven) {
  struct Case {
    const char* query;
    const char* url;
  };
  const Case cases[] = {
      {R"({"b":"a b/c","a":5})", "/x?b=a%20b%2Fc&a=5"},
      {R"({"v":"%20"})", "/x?v=%2520"},
      {R"({"k y":"!*'();:@&=+$,/?%#[]"})", "/x?k%20y=%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D"},
      {R"({})", "/x"},
      {R"({"on":true,"off":false,"n":-2})", "/x?on=1&off=0&n=-2"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RIVOzavApiClient::queryParamsWithUrlToString("/x", json(c.query)), c.url) << c.query;
  // "?" before the first pair even when the URL holds one already.
  EXPECT_EQ(RIVOzavApiClient::queryParamsWithUrlToString("/x?a=1", json(R"({"b":"2"})")), "/x?a=1?b=2");
  // No query leaves the URL as it is; escapeValue gives "(null)" for nothing and the plain text
  // for a number.
  EXPECT_EQ(RIVOzavApiClient::queryParamsWithUrlToString("/x", std::nullopt), "/x");
  EXPECT_EQ(RIVOzavApiClient::escapeValue(std::nullopt), "(null)");
  EXPECT_EQ(RIVOzavApiClient::escapeValue(Json(42)), "42");
}

TEST_F(Pipeline, SendsHeadersMediaTypesAndTheQuery) {
  answer("GET", "/zuzozev/cnc/devices/5", 200, "{}", "application/vnd.zuzozev.vd08r16+json");
  RIVOzavConfig::sharedInstance().addExtraHeader("extra-value", "X-Extra");
  // An extra header with no value is dropped, as the missing X-Ignored header shows.
  RIVOzavConfig::sharedInstance().addExtraHeader(std::nullopt, "X-Ignored");
  RIVOzavRequestInfo info;
  info.url = RIVOzavConfig::sharedInstance().serverUrlCNC() + "/devices/5";
  info.queryParameters = json(R"({"multiple":"1","mesh_type":2})");
  info.headerParameters = platform::Headers{{"ZuzozevApplicationCode", "com.razad.ezed"}};
  info.requestContentType = "application/vnd.zuzozev.vd08r16+json";
  info.responseContentType = "application/vnd.zuzozev.vd08r16+json";
  auto o = outcome();
  client().getResponseDictionaryFromRequest(info, into(o));
  ASSERT_TRUE(wait(o));
  EXPECT_FALSE(o->error);
  ASSERT_EQ(server().requestCount(), 1u);
  auto r = server().requests()[0];
  // Query values arrive as strings, so the number 2 is sent as "2".
  EXPECT_EQ(r.query, (std::map<std::string, std::string>{{"multiple", "1"}, {"mesh_type", "2"}}));
  EXPECT_EQ(r.headers["ZuzozevApplicationCode"], "com.razad.ezed");
  EXPECT_EQ(r.headers["X-Extra"], "extra-value");
  EXPECT_EQ(r.headers.count("X-Ignored"), 0u);
  // The request content type becomes Content-Type and the response content type becomes Accept.
  EXPECT_EQ(r.headers["Content-Type"], "application/vnd.zuzozev.vd08r16+json");
  EXPECT_EQ(r.headers["Accept"], "application/vnd.zuzozev.vd08r16+json");
}

TEST_F(Pipeline, BodyForms) {
  answer("POST", "/zuzozev/.*", 200, "{}");
  answer("PUT", "/zuzozev/.*", 200, "{}");
  auto empty = outcome(), submitted = outcome(), full = outcome(), upload = outcome();
  // An empty object through the dictionary entry point sends no body at all, while submitRequest
  // sends "{}" for the same body.
  client().getResponseDictionaryFromRequest(post("/zuzozev/cnc/empty", Json::object()), into(empty));
  ASSERT_TRUE(wait(empty));
  client().submitRequest(post("/zuzozev/cnc/submit", Json::object()), into(submitted));
  ASSERT_TRUE(wait(submitted));
  client().getResponseDictionaryFromRequest(post("/zuzozev/cnc/full", json(R"({"Level":200,"b":"x"})")), into(full));
  ASSERT_TRUE(wait(full));
  // An octet-stream body holds its bytes under "content"; only those bytes are sent.
  RIVOzavRequestInfo file = post("/zuzozev/config/files/a", Json{{"content", Json::binary({0, 1, 255})}});
  file.requestContentType = kRIVOzavOctetStream;
  file.queryParameters = json(R"({"q":"1"})");
  // The method is POST here, but the octet-stream upload reaches the server as PUT.
  file.method = "POST";
  client().getResponseDictionaryFromRequest(file, into(upload));
  ASSERT_TRUE(wait(upload));

  auto requests = server().requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].body, "");
  EXPECT_EQ(requests[1].body, "{}");
  EXPECT_EQ(requests[2].body, R"({"Level":200,"b":"x"})");
  EXPECT_EQ(requests[3].method, "PUT");
  EXPECT_EQ(requests[3].path, "/zuzozev/config/files/a");
  EXPECT_EQ(requests[3].query, (std::map<std::string, std::string>{{"q", "1"}}));  // the upload keeps its query
  // The body is the raw bytes of content, zero byte included, which is why the expected string is
  // built with an explicit length of 3.
  EXPECT_EQ(requests[3].body, std::string("\x00\x01\xff", 3));
  EXPECT_EQ(requests[3].headers["Content-Type"], kRIVOzavOctetStream);
}

TEST_F(Pipeline, RefusedRequestsFailThroughTheirCompletionAndSendNothing) {
  struct Case {
    const char* name;
    RIVOzavRequestInfo info;
    bool string;
    int64_t channel;
    long long code;
  };
  RIVOzavRequestInfo notSetUp = post("http://nil/zuzozev/cnc/x");
  RIVOzavRequestInfo list = post("/zuzozev/cnc/x", json("[1,2]"));
  RIVOzavRequestInfo upload = post("/zuzozev/cnc/x", json(R"({"a":1,"b":2})"));
  upload.requestContentType = kRIVOzavOctetStream;
  RIVOzavRequestInfo badText = post("/zuzozev/cnc/x", Json{{"name", std::string("\xff\xfe")}});
  // A list body is refused by the string entry point. So are an octet upload holding two values
  // and text that is not UTF-8. The gateway channel with no session channel set fails for lack of
  // a session.
  const Case cases[] = {
      {"server not set up", notSetUp, false, kRIVOzavChannelCloud, kRIVOzavErrorServerNotSetUp},
      {"list body", list, true, kRIVOzavChannelCloud, kRIVOzavErrorBadBody},
      {"upload of two values", upload, false, kRIVOzavChannelCloud, kRIVOzavErrorBadBody},
      {"text that is not UTF-8", badText, false, kRIVOzavChannelCloud, kRIVOzavErrorBadBody},
      {"no gateway session", post("/zuzozev/cnc/x"), false, kRIVOzavChannelGateway, kRIVOzavErrorNoSession},
  };
  for (const Case& c : cases) {
    auto& config = RIVOzavConfig::sharedInstance();
    // Only the channel changes between cases; the other URL parts are passed as unset.
    config.setServerUrl(7, std::nullopt, std::nullopt, std::nullopt, std::nullopt, c.channel);
    auto o = outcome();
    int64_t id = c.string ? client().getResponseStringFromRequest(c.info, into(o))
                          : client().getResponseDictionaryFromRequest(c.info, into(o));
    EXPECT_EQ(o->calls, 0) << c.name;  // never before the entry point returns
    ASSERT_TRUE(wait(o)) << c.name;
    // Even a refused request gets an id, and its completion reports the same id.
    EXPECT_EQ(o->requestId, id);
    ASSERT_TRUE(o->error) << c.name;
    EXPECT_EQ(o->error->domain, kRIVOzavApiClientErrorDomain) << c.name;
    EXPECT_EQ(o->error->code, c.code) << c.name;
  }
  // None of the refused requests reaches the server.
  EXPECT_EQ(server().requestCount(), 0u);
}

TEST_F(Pipeline, FailedRepliesCarryTheirErrorReply) {
  answer("POST", "/zuzozev/cnc/json", 404, R"({"status_code":404,"errors":[{"error_code":"E1","message":"gone"}]})");
  answer("POST", "/zuzozev/cnc/text", 500, "Internal failure", "text/plain");
  answer("POST", "/zuzozev/cnc/empty", 500, "");
  answer("POST", "/zuzozev/cnc/html", 200, "<html/>", "text/html");
  auto json404 = outcome(), text = outcome(), empty = outcome(), html = outcome();
  client().getResponseDictionaryFromRequest(post("/zuzozev/cnc/json"), into(json404));
  client().getResponseDictionaryFromRequest(post("/zuzozev/cnc/text"), into(text));
  client().getResponseStringFromRequest(post("/zuzozev/cnc/empty"), into(empty));
  client().getResponseDictionaryFromRequest(post("/zuzozev/cnc/html"), into(html));
  ASSERT_TRUE(wait(json404) && wait(text) && wait(empty) && wait(html));

  ASSERT_TRUE(json404->error);
  // statusCode reads the HTTP status from the error that the completion receives.
  EXPECT_EQ(statusCode(*json404->error), 404);
  ASSERT_TRUE(json404->errorReply);
  EXPECT_EQ(*json404->errorReply->statusCode(), 404);
  EXPECT_EQ(json404->errorReply->errors().size(), 1u);
  // The error's userInfo also carries the response object, alongside the decoded error reply.
  EXPECT_TRUE(json404->error->userInfo.count(kRIVOzavResponseObjectKey));
  EXPECT_EQ(json404->response->statusCode, 404);
  EXPECT_FALSE(json404->reply);

  EXPECT_EQ(statusCode(*text->error), 500);
  EXPECT_FALSE(text->errorReply);  // a body that is not JSON gives no error reply
  EXPECT_FALSE(empty->errorReply);
  // A 200 reply whose type is not JSON fails to decode instead of succeeding.
  EXPECT_EQ(html->error->code, kRIVOzavCannotDecodeContentData);
}

TEST(StatusCode, FromTheErrorWithoutAResponse) {
  // Without a response, the status comes from the error code: 0 stays 0, -1008 reads as 404 and
  // -1012 as 401, and other codes pass through unchanged.
  const std::pair<long long, int64_t> cases[] = {{0, 0}, {-1008, 404}, {-1012, 401}, {-1001, -1001}, {-1004, -1004}};
  for (auto [code, status] : cases) EXPECT_EQ(statusCode(platform::Error("NSURLErrorDomain", code)), status) << code;
}

TEST_F(Pipeline, RepliesOfARemovedRequestAreDropped) {
  answer("POST", "/zuzozev/cnc/x", 200, "{}");
  auto dropped = outcome(), kept = outcome();
  int64_t id = client().getResponseDictionaryFromRequest(post("/zuzozev/cnc/x"), into(dropped));
  // Removing the id before the reply arrives drops the reply, but the request itself still goes
  // out, as the count of 2 below shows.
  RIVOzavApiClient::removeRequest(id);
  client().getResponseDictionaryFromRequest(post("/zuzozev/cnc/x"), into(kept));
  ASSERT_TRUE(wait(kept));
  ASSERT_TRUE(rest_test::settleUntil([&] { return server().requestCount() == 2; }));
  // Draining every queue makes sure a late delivery would already have happened before the check.
  platform::drainAllQueues();
  EXPECT_EQ(dropped->calls, 0);
  EXPECT_FALSE(RIVOzavApiClient::processHttpRequest(id));
}

TEST_F(Pipeline, RepliesAsBytesAndTheReplyLogLine) {
  // A raw handler is used here so the body can hold bytes under the octet-stream type.
  server().on("GET", "/zuzozev/config/files/a", [](const razad_test::LoopbackRequest&, razad_test::LoopbackResponse& r) {
    r.body = std::string("\x01\x02", 2);
    r.contentType = kRIVOzavOctetStream;
  });
  answer("POST", "/zuzozev/security/random/device/D", 200, R"({"auth_seed":"c2VjcmV0IHNlZWQ="})");
  RIVOzavRequestInfo get;
  get.url = "/zuzozev/config/files/a";
  get.responseContentType = kRIVOzavOctetStream;
  auto bytes = outcome(), seed = outcome();
  client().getResponseDictionaryFromRequest(get, into(bytes));
  client().submitRequest(post("/zuzozev/security/random/device/D", Json::object()), into(seed));
  ASSERT_TRUE(wait(bytes) && wait(seed));
  ASSERT_TRUE(bytes->reply);
  // A byte reply comes back wrapped as binary under "content".
  EXPECT_EQ((*bytes->reply)["content"], Json::binary({1, 2}));

  std::string log;
  platform::FileManager::readText(platform::FileManager::documentsDir() + "/zuzozev.log", log);
  // Each pair is logged as request URL and response text; for a byte reply the text is empty,
  // which leaves two spaces before "and".
  EXPECT_NE(log.find("http-request: " + server().url("/zuzozev/config/files/a") + "  and http-response: "),
            std::string::npos);
  // The auth_seed value is replaced by "<masked>" in the log line.
  EXPECT_NE(log.find(R"(and http-response: {"auth_seed":"<masked>"} )"), std::string::npos);
  EXPECT_EQ(log.find("c2VjcmV0IHNlZWQ="), std::string::npos);  // no seed in the log
  EXPECT_NE(log.find("Request id  1 added to request queue"), std::string::npos);
}

// A session channel that "seals" by leaving the request as it is.
class PassThroughChannel : public RIVOzavSessionChannel {
 public:
  // Counts each sealed request and returns it unchanged.
  std::optional<platform::URLRequest> formEncryptedRequest(const platform::URLRequest& request) override {
    ++sealed;
    return request;
  }
  void handelEncryptedResponseWith(const Json& envelope, const std::string& text, const platform::HTTPResponse& response,
                                   int64_t id, RIVOzavCompletion completion, RIVOzavCompletion deleteCompletion) override {
    // Uses completion when one is set, otherwise deleteCompletion.
    auto& target = completion ? completion : deleteCompletion;
    receivedTexts.push_back(text);
    target(envelope, std::nullopt, nullptr, response, id);
  }
  std::vector<std::string> receivedTexts;
  int sealed = 0;
};

TEST_F(Pipeline, GatewayExpiryIsAnnouncedForDictionaryCallsOnly) {
  answer("POST", "/zuzozev/cnc/x", 403, R"({"status_code":403})");
  answer("POST", "/zuzozev/cnc/ok", 200, R"({"Body":"AAE=","SequenceNumber":1})");
  auto channel = std::make_shared<PassThroughChannel>();
  // The channel is installed before switching to the gateway channel, so every request below is
  // sealed.
  RIVOzavApiClient::setSessionChannel(channel);
  RIVOzavConfig::sharedInstance().setServerUrl(9, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                               kRIVOzavChannelGateway);
  std::vector<int64_t> statuses;
  platform::NotificationCenter::defaultCenter().addObserver(kDizRestExpiryNotification,
                                                            [&](const platform::Notification& n) {
    statuses.push_back(n.userInfo.at(kDizRestExpiryStatusKey).intOr(0));
  });
  auto dictionary = outcome(), string = outcome(), ok = outcome();
  client().getResponseDictionaryFromRequest(post("/zuzozev/cnc/x"), into(dictionary));
  ASSERT_TRUE(wait(dictionary));
  // A 403 on the gateway channel through the dictionary entry point posts an expiry carrying that
  // status.
  EXPECT_EQ(statuses, std::vector<int64_t>{403});
  EXPECT_EQ(statusCode(*dictionary->error), 403);
  client().getResponseStringFromRequest(post("/zuzozev/cnc/x"), into(string));
  ASSERT_TRUE(wait(string));
  // The string entry point posts no expiry for the same 403.
  EXPECT_EQ(statuses.size(), 1u);
  client().getResponseDictionaryFromRequest(post("/zuzozev/cnc/ok"), into(ok));
  ASSERT_TRUE(wait(ok));
  EXPECT_EQ(*ok->reply, json(R"({"Body":"AAE=","SequenceNumber":1})"));
  // Every gateway request is sealed, the failed ones included, which makes three.
  EXPECT_EQ(channel->sealed, 3);
}

// A file asked for on channel 1 comes back sealed: the envelope reaches the
// session channel as it came, not wrapped as raw bytes; the string entry
// point hands the channel the reply's text.
TEST_F(Pipeline, ARawBytesReplyOnTheGatewayChannelIsOpenedBeforeItIsWrapped) {
  const std::string sealed = R"({"Body":"AAE=","SequenceNumber":1})";
  answer("GET", "/zuzozev/config/files/a", 200, sealed);
  auto channel = std::make_shared<PassThroughChannel>();
  RIVOzavApiClient::setSessionChannel(channel);
  RIVOzavConfig::sharedInstance().setServerUrl(9, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                               kRIVOzavChannelGateway);
  RIVOzavRequestInfo get;
  get.url = "/zuzozev/config/files/a";
  get.responseContentType = kRIVOzavOctetStream;
  auto file = outcome(), text = outcome();
  client().getResponseDictionaryFromRequest(get, into(file));
  ASSERT_TRUE(wait(file));
  ASSERT_FALSE(file->error);
  // The reply is the envelope JSON as it came, not binary under "content".
  EXPECT_EQ(*file->reply, json(sealed.c_str()));
  client().getResponseStringFromRequest(get, into(text));
  ASSERT_TRUE(wait(text));
  // Both entry points handed the channel the full reply text.
  EXPECT_EQ(channel->receivedTexts, (std::vector<std::string>{sealed, sealed}));
}

TEST_F(Pipeline, OfflineModeFollowsReachabilityAndAnswersFromTheCacheOnly) {
  answer("GET", "/zuzozev/cnc/x", 200, R"({"n":1})");
  std::vector<int64_t> reported;
  // The callback receives every new reachability status.
  RIVOzavApiClient::setChangeReachabilityCallback([&](int64_t s) { reported.push_back(s); });
  (void)client();  // the first client starts the watch
  platform::NetworkState down;
  // A default NetworkState is unreachable.
  platform::Reachability::shared().setState(down);
  // Reachability changes arrive through a queue, so the queues are drained before checking.
  platform::drainAllQueues();
  EXPECT_TRUE(RIVOzavApiClient::offlineMode());
  EXPECT_EQ(RIVOzavApiClient::getCurrentNetworkReachabilityStatus(), 0);

  RIVOzavRequestInfo get;
  get.url = "/zuzozev/cnc/x";
  auto offline = outcome();
  client().getResponseDictionaryFromRequest(get, into(offline));
  ASSERT_TRUE(wait(offline));
  // Offline, a request with nothing cached fails with -1008, which statusCode reads as 404, and
  // nothing is sent to the server.
  EXPECT_EQ(offline->error->code, -1008);
  EXPECT_EQ(statusCode(*offline->error), 404);
  EXPECT_EQ(server().requestCount(), 0u);

  platform::NetworkState wifi;
  wifi.reachable = true;
  wifi.kind = platform::ConnectionKind::WiFi;
  platform::Reachability::shared().setState(wifi);
  platform::drainAllQueues();
  EXPECT_FALSE(RIVOzavApiClient::offlineMode());
  // The callback saw 0 when the network went down and 2 for WiFi.
  EXPECT_EQ(reported, (std::vector<int64_t>{0, 2}));

  // With response caching, a GET answered online is answered again offline.
  RIVOzavApiClient::setCacheConfigurationWithMemoryAndDiskSize(4194304, 33554432);
  RIVOzavApiClient::setCachingEnabledForResponse(true);
  auto online = outcome(), cached = outcome();
  client().getResponseDictionaryFromRequest(get, into(online));
  ASSERT_TRUE(wait(online));
  RIVOzavApiClient::setOfflineMode(true);
  client().getResponseDictionaryFromRequest(get, into(cached));
  ASSERT_TRUE(wait(cached));
  EXPECT_FALSE(cached->error);
  EXPECT_EQ(*cached->reply, json(R"({"n":1})"));
  // Only the online request reached the server; the offline one was answered from the cache.
  EXPECT_EQ(server().requestCount(), 1u);
}

TEST_F(Pipeline, CachePolicy) {
  RIVOzavRequestInfo get;
  get.method = "GET";
  // A GET gets policy 1 by default and 0 once caching is on and headerParameters is unset. Setting
  // headerParameters, even to empty headers, gives 1 again, a POST gives 1, and offline mode gives
  // 3.
  EXPECT_EQ(RIVOzavApiClient::cachePolicyFor(get), 1);
  RIVOzavApiClient::setCachingEnabledForResponse(true);
  EXPECT_EQ(RIVOzavApiClient::cachePolicyFor(get), 0);
  get.headerParameters = platform::Headers{};
  EXPECT_EQ(RIVOzavApiClient::cachePolicyFor(get), 1);
  EXPECT_EQ(RIVOzavApiClient::cachePolicyFor(post("/x")), 1);
  RIVOzavApiClient::setOfflineMode(true);
  EXPECT_EQ(RIVOzavApiClient::cachePolicyFor(get), 3);
}

}  // namespace
