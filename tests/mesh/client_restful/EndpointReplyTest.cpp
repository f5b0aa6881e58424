// How the model endpoints handle replies, shape by shape (200, 202 to the
// poller, 204, errors, ack false), and the calls they refuse before sending.
#include <gtest/gtest.h>

#include "EndpointFixture.hpp"
#include "mesh/client_restful/api/RIVOzavActionOpcodeApis.hpp"
#include "mesh/client_restful/api/RIVOzavBeaconTrackerModelApis.hpp"
#include "mesh/client_restful/api/RIVOzavLightPowerModelApis.hpp"
#include "mesh/client_restful/api/RIVOzavMeshConfigModelApi.hpp"
#include "mesh/client_restful/api/RIVOzavSensingModelApis.hpp"

namespace {

using platform::Json;
using rest_test::json;

// A 202 body whose status_url names the address the poller fetches next; the 202 test answers a
// GET at that same path with kLightCompleted.
const char* kLink = R"({"status_url":"/zuzozev/cnc/status/9"})";
// A 200 body that the light state reply class accepts: status Completed and one state entry, whose
// Level of 128 the 200 test reads back from the built object.
const char* kLightCompleted = R"({"status":"Completed","state":[{"DeviceID":5,"Level":128,"Power":"On"}]})";

class EndpointReply : public rest_test::EndpointTest {
 protected:
  // Sends light set_level for device "5" of T1/S1/M1 with application code "app-7", the optional
  // after it left absent, the given multiple, 1 after it, the given ack and body Level 128; it
  // returns the request id that both handlers are expected to echo.
  int64_t setLevel(RIVOzavFlag ack, RIVOzavNumber multiple = 1) {
    return RIVOzavLightModelApi::sharedInstance().setLevel("T1", "S1", "M1", "5", "app-7", std::nullopt, multiple, 1,
                                                           ack, RIVOzavLightSetLevelRequest::initWithValues(
                                                                    json(R"({"Level":128})")),
                                                           onRequest(), onResponse());
  }
  // Handler names of the recorded calls in arrival order, so one comparison checks both which
  // handlers fired and in what order.
  std::vector<std::string> handlers() const {
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(c.handler);
    return out;
  }
  using Handlers = std::vector<std::string>;
};

// A 200 reply reaches the request handler and then the response handler, both with the id setLevel
// returned, and the response carries the object built from the body.
TEST_F(EndpointReply, A200BuildsTheReplyAfterTheRequestHandler) {
  answerAll(200, kLightCompleted);
  const int64_t id = setLevel(true);
  ASSERT_TRUE(settled(2));
  EXPECT_EQ(handlers(), (Handlers{"request", "response"}));
  EXPECT_EQ(calls[0].id, id);
  EXPECT_EQ(calls[1].id, id);
  ASSERT_TRUE(calls[1].object);
  EXPECT_EQ(calls[1].object->asDictionary()["state"][0]["Level"], 128);
}

// Each pass: a 202 fires only the request handler and registers a poll under the returned id, and
// the poll then fetches the link and delivers the reply object. As multiple && *multiple > 1
// computes, a multiple of 1 gives false, an absent one false and 3 true.
TEST_F(EndpointReply, A202IsPolledAsASingleReplyUnlessMultipleIsAboveOne) {
  // POST returns the link; a GET on the link path returns a completed light state, which is what
  // the poll finally builds.
  answer("POST", ".*", 202, kLink);
  answer("GET", "/zuzozev/cnc/status/9", 200, kLightCompleted);
  for (RIVOzavNumber multiple : {RIVOzavNumber(1), RIVOzavNumber(), RIVOzavNumber(3)}) {
    // Cleared per pass so indexes 0 and 1 are this pass's calls; the poll registry is not cleared
    // here, so the lookup goes by this pass's id.
    calls.clear();
    const int64_t id = setLevel(true, multiple);
    ASSERT_TRUE(settled(1));
    EXPECT_EQ(handlers(), Handlers{"request"});
    // The poll entry carries what the poller needs to finish the call on its own: the reply class
    // name, the model media type, the application code header and the multiple flag.
    const auto& polls = RIVOzavRespLinkHandler::sharedInstance().callbackDict();
    ASSERT_EQ(polls.count(id), 1u);
    EXPECT_EQ(polls.at(id)->className, "RIVOzavLightStateResponse");
    EXPECT_EQ(polls.at(id)->contentType, kRIVOzavModelMediaType);
    EXPECT_EQ(polls.at(id)->headerParams.at("ZuzozevApplicationCode"), "app-7");
    EXPECT_EQ(polls.at(id)->multipleResponse, multiple && *multiple > 1);
    // Only after the poller has run does the response handler fire with a
    // RIVOzavLightStateResponse.
    runFor(2);
    ASSERT_TRUE(settled(2));
    EXPECT_EQ(handlers(), (Handlers{"request", "response"}));
    ASSERT_TRUE(calls[1].object);
    EXPECT_EQ(calls[1].object->className(), "RIVOzavLightStateResponse");
  }
}

// The config-server operation registers its poll as a multiple reply without any multiple
// argument, uses the config media type, and with no application code given sends no
// ZuzozevApplicationCode header.
TEST_F(EndpointReply, TheConfigurationServerIsPolledAsAMultipleReply) {
  answer("POST", ".*", 202, kLink);
  const int64_t id = RIVOzavMeshConfigModelApi::sharedInstance().blacklistDeviceStateRequest(
      std::nullopt, "T1", "S1", "M1", "5", onRequest(), onResponse());
  ASSERT_TRUE(settled(1));
  const auto sent = server().requests().at(0);
  EXPECT_EQ(sent.headers.count("ZuzozevApplicationCode"), 0u);
  const auto& polls = RIVOzavRespLinkHandler::sharedInstance().callbackDict();
  ASSERT_EQ(polls.count(id), 1u);
  EXPECT_TRUE(polls.at(id)->multipleResponse);
  EXPECT_EQ(polls.at(id)->contentType, kRIVOzavConfigMediaType);
}

// Statuses besides 200 and 202, ack false and failures end with the request
// handler: no reply object and no polling.
TEST_F(EndpointReply, OnlyTheRequestHandlerHearsOtherOutcomes) {
  // status and body are the POST reply, ack is passed to setLevel, and error says whether the
  // request handler's call must carry an error.
  struct Case {
    const char* name;
    int status;
    const char* body;
    RIVOzavFlag ack;
    bool error;
  };
  // A 202 with an empty body has no status_url, so it ends like a 204; with ack false even a 200
  // or a 202 with a link ends at the request handler.
  const Case cases[] = {
      {"204", 204, "", true, false},
      {"202 without a body", 202, "", true, false},
      {"ack false, 200", 200, kLightCompleted, false, false},
      {"ack false, 202", 202, kLink, false, false},
      {"error reply", 500, R"({"status_code":500,"errors":[{"error_code":"E1","message":"broken"}]})", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answer("POST", ".*", c.status, c.body);
    calls.clear();
    setLevel(c.ack);
    ASSERT_TRUE(settled(1));
    // Time for any late response or poll to show up, so that finding only the request handler
    // proves none follows.
    runFor(30);
    drain();
    EXPECT_EQ(handlers(), Handlers{"request"});
    EXPECT_EQ(calls[0].error.has_value(), c.error);
    EXPECT_TRUE(RIVOzavRespLinkHandler::sharedInstance().callbackDict().empty());
    // ack false is sent as ack=false, not dropped; only a missing ack leaves the key out.
    if (c.ack == false) {
      EXPECT_EQ(server().requests().back().query.at("ack"), "false");
    }
  }
  // One POST per case and nothing else: a poll GET would raise the count above five.
  EXPECT_EQ(server().requestCount(), std::size(cases));  // no poll was sent
}

// With ack absent the query has no ack key, yet the reply is handled as with ack true: request
// handler, then response handler.
TEST_F(EndpointReply, AMissingAckSendsNoAckAndHandlesTheReplyInFull) {
  answerAll(200, kLightCompleted);
  setLevel(std::nullopt);
  ASSERT_TRUE(settled(2));
  EXPECT_EQ(handlers(), (Handlers{"request", "response"}));
  EXPECT_EQ(server().requests()[0].query.count("ack"), 0u);
}

// The body's status Later is not accepted by the reply class, so the response handler fires with
// neither an object nor an error.
TEST_F(EndpointReply, AReplyTheClassRefusesReachesTheResponseHandlerAsNothing) {
  answerAll(200, R"({"status":"Later"})");
  setLevel(true);
  ASSERT_TRUE(settled(2));
  EXPECT_EQ(handlers(), (Handlers{"request", "response"}));
  EXPECT_FALSE(calls[1].object);
  EXPECT_FALSE(calls[1].error);
}

// clearCache takes only a request handler; for a 202 with a link, a 200 with a link or a 503, that
// handler fires once, with an error only for 503, and no poll follows, so three passes make three
// requests.
TEST_F(EndpointReply, FireAndForgetCallsHearEveryOutcomeOnce) {
  for (auto [status, failed] : {std::pair{202, false}, std::pair{200, false}, std::pair{503, true}}) {
    answer("GET", ".*", status, status == 503 ? "" : kLink);
    calls.clear();
    RIVOzavTrackerModelApi::sharedInstance().clearCache("T1", "S1", "M1", "5", "app-7", std::nullopt, std::nullopt,
                                                        onRequest());
    ASSERT_TRUE(settled(1));
    runFor(30);
    drain();
    EXPECT_EQ(handlers(), Handlers{"request"});
    EXPECT_EQ(calls[0].error.has_value(), failed);
    // Both optionals after the application code are absent and clearCache takes no multiple, so
    // the query is empty.
    EXPECT_TRUE(server().requests().back().query.empty());  // no mesh type, no repeats
  }
  EXPECT_EQ(server().requestCount(), 3u);
}

// opcodeMessage builds its reply from a 202 body at once instead of polling; it takes only a
// response handler, and with no reply_after and no application code it sends no query and no
// header.
TEST_F(EndpointReply, TheOpcodeFetchBuildsEvenAnAcceptedReplyAtOnce) {
  answer("GET", ".*", 202, R"({"message":[{"DeviceID":32770,"payload":"wAEC"}]})");
  RIVOzavOpcodeManagementApi::sharedInstance().opcodeMessage("T1", "S1", "M1", "49152", std::nullopt, std::nullopt,
                                                             onResponse());
  ASSERT_TRUE(settled(1));
  EXPECT_EQ(handlers(), Handlers{"response"});
  ASSERT_TRUE(calls[0].object);
  EXPECT_EQ(calls[0].object->className(), "RIVOzavOpcodeMessageResponse");
  EXPECT_TRUE(server().requests()[0].query.empty());
  EXPECT_EQ(server().requests()[0].headers.count("ZuzozevApplicationCode"), 0u);
  EXPECT_TRUE(RIVOzavRespLinkHandler::sharedInstance().callbackDict().empty());
}

// For action get the number 4 before the application code becomes mesh_type=4 and "app-9" becomes
// the header, unlike setLevel, whose application code comes first.
TEST_F(EndpointReply, TheActionGetTakesTheMeshTypeBeforeTheApplicationCode) {
  answerAll(200, R"({"status":"Completed"})");
  RIVOzavActionModelApi::sharedInstance().get("T1", "S1", "M1", "5", 4, "app-9", 1, 1,
                                               RIVOzavActionGetRequest::initWithValues(json(R"({"ActionID":2})")),
                                               onRequest(), onResponse());
  ASSERT_TRUE(settled(2));
  const auto sent = server().requests()[0];
  EXPECT_EQ(sent.query.at("mesh_type"), "4");
  EXPECT_EQ(sent.headers.at("ZuzozevApplicationCode"), "app-9");
}

// Refused before sending: nothing reaches the server, the handler the
// operation answers through gets the error.
TEST_F(EndpointReply, CallsThatCannotBeFormedFailThroughTheirHandler) {
  answerAll(200, kLightCompleted);
  auto& light = RIVOzavLightModelApi::sharedInstance();
  auto level = RIVOzavLightSetLevelRequest::initWithValues(json(R"({"Level":1})"));
  // Each case returns the id its call gave, with the error code expected and the name of the
  // handler the operation answers through.
  struct Case {
    const char* name;
    std::function<int64_t()> call;
    long long code;
    const char* handler;
  };
  // An empty device id is refused like an absent one; opcodeMessage has no request handler, so its
  // refusal goes to the response handler; State "on" is not accepted by the request class, so
  // setState receives a null request; Type 68 is a value the sensor type table does not hold.
  const Case cases[] = {
      {"absent site id", [&] { return light.setLevel("T1", std::nullopt, "M1", "5", {}, {}, 1, 1, true, level,
                                                     onRequest(), onResponse()); },
       kRIVOzavEndpointMissingId, "request"},
      {"empty device id", [&] { return light.getState("T1", "S1", "M1", "", {}, {}, 1, 1, onRequest(), onResponse()); },
       kRIVOzavEndpointMissingId, "request"},
      {"absent opcode id",
       [&] {
         return RIVOzavOpcodeManagementApi::sharedInstance().opcodeMessage("T1", "S1", "M1", std::nullopt, {}, {},
                                                                           onResponse());
       },
       kRIVOzavEndpointMissingId, "response"},
      {"refused request object",
       [&] {
         auto refused = RIVOzavPowerSetStateRequest::initWithValues(json(R"({"State":"on"})"));
         EXPECT_FALSE(refused);
         return RIVOzavPowerModelApi::sharedInstance().setState("T1", "S1", "M1", "5", {}, {}, 1, 1, true, refused,
                                                                onRequest(), onResponse());
       },
       kRIVOzavEndpointNoRequestObject, "request"},
      {"sensor type outside the table",
       [&] {
         auto request = RIVOzavSensorGetStateRequest::initWithValues(json(R"({"Type":68})"));
         return RIVOzavSensorModelApi::sharedInstance().getState("T1", "S1", "M1", "5", {}, {}, 1, 1, request,
                                                                 onRequest(), onResponse());
       },
       kRIVOzavEndpointValueOutsideTable, "request"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    // Even a refused call returns an id, and the error delivered carries that same id.
    const int64_t id = c.call();
    ASSERT_TRUE(settled(1));
    // drain delivers anything still queued, so the size check also rules out a second call.
    drain();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].handler, c.handler);
    EXPECT_EQ(calls[0].id, id);
    ASSERT_TRUE(calls[0].error);
    EXPECT_EQ(calls[0].error->domain, kRIVOzavEndpointErrorDomain);
    EXPECT_EQ(calls[0].error->code, c.code);
  }
  // No case reached the server.
  EXPECT_EQ(server().requestCount(), 0u);
}

TEST_F(EndpointReply, ARemovedRefusalIsNeverDelivered) {
  // The absent tenant id makes getState refuse; removing the request by its id before drain keeps
  // the queued refusal from reaching either handler.
  const int64_t id = RIVOzavLightModelApi::sharedInstance().getState(std::nullopt, "S1", "M1", "5", {}, {}, 1, 1,
                                                                     onRequest(), onResponse());
  RIVOzavApiClient::removeRequest(id);
  drain();
  EXPECT_TRUE(calls.empty());
}

// sharedInstance returns the same object on each call, and distinct endpoint classes return
// distinct objects.
TEST_F(EndpointReply, EndpointClassesAreSingletons) {
  EXPECT_EQ(&RIVOzavBearerModelApi::sharedInstance(), &RIVOzavBearerModelApi::sharedInstance());
  EXPECT_NE(static_cast<void*>(&RIVOzavBearerModelApi::sharedInstance()),
            static_cast<void*>(&RIVOzavAssetModelApi::sharedInstance()));
}

}  // namespace
