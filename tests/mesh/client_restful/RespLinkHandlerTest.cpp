// Polling of accepted requests against a loopback server, on the test clock.
#include <gtest/gtest.h>

#include <atomic>

#include "ApiClientFixture.hpp"
#include "TestMessageClasses.hpp"
#include "mesh/client_restful/api/common/RIVOzavRespLinkHandler.hpp"
#include "platform/RunLoop.hpp"
#include "support/CapturedLog.hpp"

namespace {

using platform::Json;
using rest_test::settleUntil;

// One callback from the poll handler: the request id, the object it delivered (possibly null) and
// the error, if any.
struct Delivery {
  int64_t id;
  RIVOzavMessagePtr object;
  std::optional<platform::Error> error;
};

class Polling : public rest_test::ApiClientTest {
 protected:
  // The status link answers the given bodies in turn (the last one repeats).
  void statusAnswers(std::vector<std::pair<int, std::string>> replies, const std::string& path = "/zuzozev/cnc/status/1") {
    // The replies and the counter are shared pointers captured by value, so the route handler can
    // use them after this method returns. std::min clamps the index, so with two replies the calls
    // read entries 0, 1, 1, 1 and so on.
    auto shared = std::make_shared<std::vector<std::pair<int, std::string>>>(std::move(replies));
    auto next = std::make_shared<std::atomic<size_t>>(0);
    server().on("GET", path, [shared, next](const razad_test::LoopbackRequest&, razad_test::LoopbackResponse& r) {
      size_t i = std::min(next->fetch_add(1), shared->size() - 1);
      r.status = (*shared)[i].first;
      r.body = (*shared)[i].second;
      r.contentType = "application/json";
    });
  }
  // Registers a poll on the shared handler with TransferEnvelope as the reply class, a vendor
  // Accept type and the given headers. multiple asks for every interim reply as well as the final
  // one.
  void registerPoll(int64_t id, const std::string& statusUrl = "/zuzozev/cnc/status/1", bool multiple = false,
                    platform::Headers headers = {{"ZuzozevApplicationCode", "app-1"}}) {
    auto link = RIVOzavResponseLink::initWithstatusUrl(statusUrl);
    RIVOzavRespLinkHandler::sharedInstance().responseWithApiClient(
        client(), *link,
        [this](int64_t rid, RIVOzavMessagePtr object, std::optional<platform::Error> error,
               std::shared_ptr<RIVOzavErrorResponse>) { deliveries.push_back({rid, object, error}); },
        rest_test::TransferEnvelope::descriptor(), "application/vnd.zuzozev.vd08r16+json", headers, id, multiple);
  }
  // Moves the clock and waits for the polls it starts to be answered.
  void advance(double seconds, size_t expectedRequests) {
    // runFor moves the test clock. The wait then lasts until the server has seen exactly the
    // expected number of requests and the client has no request still in flight.
    runFor(seconds);
    EXPECT_TRUE(settleUntil(
        [&] {
          return server().requestCount() == expectedRequests && RIVOzavApiClient::pendingRequestsQueueCapicity() == 0;
        },
        std::to_string(expectedRequests) + " polls answered"))
        << server().requestCount() << " requests";
  }
  // Gives "(none)" when a delivery carries no object, so tests can compare status text without a
  // null check.
  std::string status(size_t i) const {
    return deliveries.at(i).object ? deliveries.at(i).object->asDictionary().value("status", "") : "(none)";
  }

  std::vector<Delivery> deliveries;
};

const char* kPending = R"({"status":"Pending","transfer":[]})";
const char* kCompleted = R"({"status":"Completed","transfer":[{"DeviceID":"5","Status":"success"}]})";

// No request goes out before 2 s. A Pending reply is not delivered to a single-reply poll, and the
// next poll follows 12 s later, at 14 s. The Completed reply is delivered once with no error and
// removes the callback entry, so 60 more seconds bring no requests. The first request carried the
// registered header and the Accept type.
TEST_F(Polling, FirstPollAfterTwoSecondsThenEveryTwelveAfterAPendingReply) {
  statusAnswers({{200, kPending}, {200, kCompleted}});
  registerPoll(41);
  advance(1.9, 0);
  advance(0.1, 1);
  EXPECT_TRUE(deliveries.empty());
  advance(11.9, 1);
  advance(0.1, 2);
  ASSERT_EQ(deliveries.size(), 1u);
  EXPECT_EQ(deliveries[0].id, 41);
  EXPECT_EQ(status(0), "Completed");
  EXPECT_FALSE(deliveries[0].error);
  EXPECT_TRUE(RIVOzavRespLinkHandler::sharedInstance().callbackDict().empty());
  advance(60, 2);  // nothing more is sent
  auto request = server().requests()[0];
  EXPECT_EQ(request.headers.at("ZuzozevApplicationCode"), "app-1");
  EXPECT_EQ(request.headers.at("Accept"), "application/vnd.zuzozev.vd08r16+json");
}

TEST_F(Polling, GivingUpAlwaysReportsTheTimeOut) {
  struct Case {
    int status;
    const char* body;
    bool keepsObject;
  };
  const Case cases[] = {
      {200, kPending, false},
      {200, R"({"status":"pending","transfer":[]})", false},
      {200, R"({"status":"Pending","transfer":[{"DeviceID":"5","Status":"in_progress"}]})", true},
      {202, kPending, false},
      {500, R"({"code":500,"message":"down"})", false},
  };
  // With one attempt allowed, each case ends after the single poll at 2 s.
  RIVOzavConfig::sharedInstance().setMaxRetryAttempts(1);
  int64_t id = 0;
  // Every non-final reply ends in the same Timeout-Error 504. This includes the mis-cased
  // "pending", a 202 and a 500. Only the Pending reply that lists a transfer delivers its object
  // along with the error.
  for (const Case& c : cases) {
    deliveries.clear();
    server().clearRequests();
    statusAnswers({{c.status, c.body}});
    // Log lines written under this name are captured for the current case only.
    razad_test::CapturedLog log("RIVOzavRespLinkHandler");
    registerPoll(++id);
    advance(2, 1);
    // A failed poll is logged with the status URL it went to.
    const auto lines = log.lines();
    if (c.status == 500) {
      ASSERT_EQ(lines.size(), 1u);
      // A failed poll logs the full status URL followed by the failure text; the other cases log
      // nothing.
      EXPECT_EQ(lines[0], server().url("/zuzozev/cnc/status/1") + " Error:- Request failed: 500");
    } else {
      EXPECT_TRUE(lines.empty()) << c.body;
    }
    ASSERT_EQ(deliveries.size(), 1u) << c.body;
    ASSERT_TRUE(deliveries[0].error) << c.body;
    EXPECT_EQ(deliveries[0].error->domain, "Timeout-Error");
    EXPECT_EQ(deliveries[0].error->code, 504);
    EXPECT_EQ(deliveries[0].error->localizedDescription(), "Server is unable to process the request");
    EXPECT_EQ(deliveries[0].object != nullptr, c.keepsObject) << c.body;
  }
}

// A TimeOut status from the server is a final reply: it is delivered as an object with no error,
// not as the 504.
TEST_F(Polling, ServerTimeOutStatusEndsThePollAsAnOrdinaryReply) {
  statusAnswers({{200, R"({"status":"TimeOut","transfer":[]})"}});
  registerPoll(3);
  advance(2, 1);
  ASSERT_EQ(deliveries.size(), 1u);
  EXPECT_EQ(status(0), "TimeOut");
  EXPECT_FALSE(deliveries[0].error);
}

// With multiple set, each of the first four Pending replies is delivered. The fifth request is
// reported as the 504 give-up instead of as Pending, and no request follows.
TEST_F(Polling, AMultipleRequestHearsEveryPendingReplyAndTheGiveUp) {
  statusAnswers({{200, kPending}});
  registerPoll(9, "/zuzozev/cnc/status/1", true);
  advance(2, 1);
  for (size_t n = 2; n <= 5; ++n) advance(12, n);
  advance(60, 5);
  ASSERT_EQ(deliveries.size(), 5u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(status(i), "Pending");
  EXPECT_EQ(deliveries[4].error->code, 504);
}

// A Pending reply carrying a status_url makes the next poll go to that new path.
TEST_F(Polling, APendingReplyWithANewLinkMovesThePoll) {
  statusAnswers({{200, R"({"status":"Pending","status_url":"/zuzozev/cnc/status/2","transfer":[]})"}});
  statusAnswers({{200, kCompleted}}, "/zuzozev/cnc/status/2");
  registerPoll(5);
  advance(2, 1);
  advance(12, 2);
  EXPECT_EQ(server().requests()[1].path, "/zuzozev/cnc/status/2");
  ASSERT_EQ(deliveries.size(), 1u);
  EXPECT_EQ(status(0), "Completed");
}

// Two registrations on one link each get their own delivery after the first poll, with distinct
// ids.
TEST_F(Polling, TwoRequestsOnOneLinkAreBothAnswered) {
  statusAnswers({{200, kCompleted}});
  registerPoll(1);
  registerPoll(2);
  advance(2, 2);
  ASSERT_EQ(deliveries.size(), 2u);
  EXPECT_NE(deliveries[0].id, deliveries[1].id);
}

// The second server is not the client's, so the registered application-code header is not sent to
// it, though the reply is still delivered.
TEST_F(Polling, CredentialsStayWithTheServerThatAnswered) {
  razad_test::LoopbackServer other;
  other.on("GET", "/status", [](const razad_test::LoopbackRequest&, razad_test::LoopbackResponse& r) {
    r.body = kCompleted;
    r.contentType = "application/json";
  });
  registerPoll(1, other.url("/status"));
  runFor(2);
  EXPECT_TRUE(settleUntil([&] { return !deliveries.empty(); }));
  ASSERT_EQ(other.requestCount(), 1u);
  EXPECT_EQ(other.requests()[0].headers.count("ZuzozevApplicationCode"), 0u);
  EXPECT_EQ(status(0), "Completed");
}

// This overload takes no reply class. The poll ends with no error on any status text other than
// Pending, such as "Done". With two attempts, a repeating Pending ends in a 504. The server's
// request count is not cleared, so the later waits expect 3 and 4.
TEST_F(Polling, APollWithoutReplyClassEndsOnTheStatusTextOrTimesOut) {
  RIVOzavConfig::sharedInstance().setMaxRetryAttempts(2);
  statusAnswers({{200, R"({"status":"Pending"})"}, {200, R"({"status":"Done"})"}});
  std::vector<std::optional<platform::Error>> outcomes;
  auto handler = [&](int64_t, std::optional<platform::Error> e, std::shared_ptr<RIVOzavErrorResponse>) {
    outcomes.push_back(e);
  };
  auto& polls = RIVOzavRespLinkHandler::sharedInstance();
  polls.responseWithApiClient(client(), *RIVOzavResponseLink::initWithstatusUrl("/zuzozev/cnc/status/1"), handler, {},
                              1);
  advance(2, 1);
  advance(12, 2);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_FALSE(outcomes[0]);
  statusAnswers({{200, R"({"status":"Pending"})"}}, "/zuzozev/cnc/status/9");
  polls.responseWithApiClient(client(), *RIVOzavResponseLink::initWithstatusUrl("/zuzozev/cnc/status/9"), handler, {},
                              2);
  advance(2, 3);
  advance(12, 4);
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[1]->code, 504);
}

// A link with no status URL fails at once with kRIVOzavErrorNoStatusLink: drain only runs queued
// work, and no time passes. No callback entry is left behind.
TEST_F(Polling, ALinkWithoutStatusURLFailsAtOnce) {
  auto link = RIVOzavResponseLink::initWithValues(Json::object());
  RIVOzavRespLinkHandler::sharedInstance().responseWithApiClient(
      client(), *link,
      [this](int64_t rid, RIVOzavMessagePtr o, std::optional<platform::Error> e, std::shared_ptr<RIVOzavErrorResponse>) {
        deliveries.push_back({rid, o, e});
      },
      "RIVOzavAssociationStatusLink", "application/json", {}, 4, false);
  drain();
  ASSERT_EQ(deliveries.size(), 1u);
  EXPECT_EQ(deliveries[0].error->code, kRIVOzavErrorNoStatusLink);
  EXPECT_TRUE(RIVOzavRespLinkHandler::sharedInstance().callbackDict().empty());
}

}  // namespace
