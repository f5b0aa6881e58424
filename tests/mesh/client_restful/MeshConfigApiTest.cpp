// The configuration server's operations (tenants, sites, files, blacklist,
// gateway configuration) as they go on the wire, and how their replies and
// refusals reach the handlers.
#include <gtest/gtest.h>

#include <functional>

#include "ConfigApiFixture.hpp"
#include "mesh/client_restful/api/RIVOzavMeshConfigApi.hpp"
#include "mesh/client_restful/api/RIVOzavMeshConfigGatewayApi.hpp"
#include "mesh/client_restful/models/RIVOzavGatewayAuthObjects.hpp"

using platform::Json;
using rest_test::ConfigApiTest;
using rest_test::ConfigOutcome;

namespace {

using Query = std::map<std::string, std::string>;
using Call = std::function<int64_t(RIVOzavResponseHandler, RIVOzavRequestHandler)>;

// Sent as Content-Type with a JSON body and sent as Accept by all but getFile, which accepts
// octets.
constexpr const char* kConfigType = "application/vnd.zuzozev.config.v1+json";
constexpr const char* kOctets = "application/octet-stream";

// One row per operation: the call, then what the server must receive, the reply class expected,
// and what the server answers.
struct Case {
  const char* name;
  // Gets both the object and the text handler and returns the request id; each row passes on only
  // the handler its operation takes.
  Call call;
  const char* method;
  const char* path;
  Query query;
  const char* contentType;
  const char* accept;
  std::string body;
  const char* replyClass;  // "" for text replies
  // By default the server answers 200 with an empty JSON object.
  int status = 200;
  std::string answer = "{}";
  const char* answerType = "application/json";
};

RIVOzavMeshConfigApi& api() { return RIVOzavMeshConfigApi::sharedInstance(); }
RIVOzavMeshConfigGatewayApi& gatewayApi() { return RIVOzavMeshConfigGatewayApi::sharedInstance(); }

std::vector<Case> operations() {
  // State 0 goes on the wire as "active", as the create rows' bodies show; the update rows give 2
  // as "deleted" and 1 as "inactive".
  const auto tenantRequest = [] { return RIVOzavCreateTenantRequest::initWithname(Json("Home"), 0); };
  const auto siteRequest = [] {
    return RIVOzavCreateSiteRequest::initWithname(
        Json("Den"), 0, {RIVOzavSiteInfoObject::initWithmeshId(Json("M1"), Json::array({"G1"}))});
  };
  const auto signature = [] {
    // The signature goes out as a JSON array of numbers, 255 included.
    return RIVOzavBlacklistDeviceRequest::initWithsignature(Json::array({1, 2, 3, 4, 5, 6, 7, 255}));
  };
  // Rows without a body still send application/json as Content-Type, while create and update rows
  // send the config type.
  const char* site = R"({"name":"Den","state":"active","meshes":[{"mesh_id":"M1","gateways_uuid":["G1"]}]})";
  const char* json = "application/json";
  // Three raw bytes including a NUL, so the length is given explicitly; the file rows send and
  // expect these bytes unchanged.
  const std::string octets("\x00\x01\xff", 3);
  // clang-format off
  return {
      {"getTenants", [](auto r, auto) { return api().getTenants("APP", Json("find_all"), std::nullopt, Json("active"), Json(20), Json(1), Json(100), r); },
       "GET", "/zuzozev/config/tenants",
       {{"query_type", "find_all"}, {"state", "active"}, {"page_size", "20"}, {"page", "1"}, {"maximum", "100"}},
       json, kConfigType, "", "RIVOzavGetTenantsResponse", 200, R"({"tenants":[],"page":1})"},
      {"createTenant", [=](auto r, auto) { return api().createTenant("APP", tenantRequest(), r); },
       "POST", "/zuzozev/config/tenants", {}, kConfigType, kConfigType, R"({"name":"Home","state":"active"})",
       "RIVOzavCreateTenantResponse", 201, R"({"tenant_id":"T1"})"},
      {"getTenantInfo", [](auto r, auto) { return api().getTenantInfo("APP", "T1", r); },
       "GET", "/zuzozev/config/tenants/T1", {}, json, kConfigType, "", "RIVOzavTenantInfoResponse"},
      {"createTenant with id", [=](auto r, auto) { return api().createTenant("APP", "T1", tenantRequest(), r); },
       "POST", "/zuzozev/config/tenants/T1", {}, kConfigType, kConfigType, R"({"name":"Home","state":"active"})",
       "RIVOzavCreateTenantResponse"},
      {"deleteTenant", [](auto, auto t) { return api().deleteTenant("APP", "T1", t); },
       "DELETE", "/zuzozev/config/tenants/T1", {}, json, kConfigType, "", "", 204, ""},
      {"updateTenant", [](auto r, auto) { return api().updateTenant("APP", "T1", RIVOzavUpdateTenantInfoRequest::initWithname(Json("New"), 2), r); },
       "PATCH", "/zuzozev/config/tenants/T1", {}, kConfigType, kConfigType, R"({"name":"New","state":"deleted"})",
       "RIVOzavTenantInfoResponse"},
      {"getSites", [](auto r, auto) { return api().getSites("APP", "T1", Json("find_all"), std::nullopt, Json("active"), std::nullopt, std::nullopt, std::nullopt, r); },
       "GET", "/zuzozev/config/tenants/T1/sites", {{"query_type", "find_all"}, {"state", "active"}},
       json, kConfigType, "", "RIVOzavGetSitesResponse"},
      {"createSite", [=](auto r, auto) { return api().createSite("APP", "T1", siteRequest(), r); },
       "POST", "/zuzozev/config/tenants/T1/sites", {}, kConfigType, kConfigType, site, "RIVOzavCreateSiteResponse",
       202, R"({"site_id":"S1"})"},
      {"getSiteInfo", [](auto r, auto) { return api().getSiteInfo("APP", "T1", "S1", r); },
       "GET", "/zuzozev/config/tenants/T1/sites/S1", {}, json, kConfigType, "", "RIVOzavSiteInfoResponse"},
      {"createSite with id", [=](auto r, auto) { return api().createSite("APP", "T1", "S1", siteRequest(), r); },
       "POST", "/zuzozev/config/tenants/T1/sites/S1", {}, kConfigType, kConfigType, site, "RIVOzavCreateSiteResponse"},
      {"deleteSite", [](auto, auto t) { return api().deleteSite("APP", "T1", "S1", t); },
       "DELETE", "/zuzozev/config/tenants/T1/sites/S1", {}, json, kConfigType, "", ""},
      {"updateSite", [](auto r, auto) { return api().updateSite("APP", "T1", "S1", RIVOzavUpdateSiteInfoRequest::initWithname(Json("Study"), 1, {}), r); },
       "PATCH", "/zuzozev/config/tenants/T1/sites/S1", {}, kConfigType, kConfigType,
       R"({"name":"Study","state":"inactive","meshes":[]})", "RIVOzavSiteInfoResponse"},
      {"blacklistDevice", [=](auto, auto t) { return api().blacklistDevice("APP", "T1", "S1", "M1", "5", Json("cancel"), Json(30), signature(), t); },
       "POST", "/zuzozev/config/blacklist/tenants/T1/sites/S1/meshes/M1/devices/5", {{"action", "cancel"}, {"validity", "30"}},
       kConfigType, kConfigType, R"({"signature":[1,2,3,4,5,6,7,255]})", "", 200, "OK", "text/plain"},
      {"getFileInfo", [](auto r, auto) { return api().getFileInfo("APP", "T1", "f.txt", r); },
       "GET", "/zuzozev/config/tenants/T1/file_metadata/f.txt", {}, json, kConfigType, "", "RIVOzavCreateFileResponse",
       200, R"({"size":3,"revision":"2"})"},
      {"getFile", [](auto r, auto) { return api().getFile("APP", "T1", "f.txt", r); },
       "GET", "/zuzozev/config/tenants/T1/files/f.txt", {}, json, kOctets, "", "RIVOzavGetFileResponse", 200, octets, kOctets},
      {"createFile", [](auto r, auto) { return api().createFile("APP", Json(3), "T1", "f.txt", Json(false), Json("7"), Json("keep"), RIVOzavCreateFileRequest::initWithcontent(Json::binary({0, 1, 255})), r); },
       "PUT", "/zuzozev/config/tenants/T1/files/f.txt", {{"overwrite", "false"}, {"parent_rev", "7"}, {"deletion_policy", "keep"}},
       kOctets, kConfigType, octets, "RIVOzavCreateFileResponse", 202, R"({"size":3})"},
      {"deleteFile", [](auto, auto t) { return api().deleteFile("APP", "T1", "f.txt", t); },
       "DELETE", "/zuzozev/config/tenants/T1/files/f.txt", {}, json, kConfigType, "", ""},
      {"newDeviceBroadcast", [](auto r, auto) { return gatewayApi().newDeviceBroadcast("APP", r); },
       "POST", "/zuzozev/config/gateways/masp/new_device_broadcast", {}, json, kConfigType, "",
       "RIVOzavAssociationStatusLink", 202, R"({"status_url":"/zuzozev/config/status/1"})"},
      {"statusNewDeviceBroadcast", [](auto r, auto) { return gatewayApi().statusNewDeviceBroadcast("APP", r); },
       "GET", "/zuzozev/config/gateways/masp/new_device_broadcast/status", {}, json, kConfigType, "",
       "RIVOzavNewDeviceBroadCastStatusResponse", 200, R"({"assoc_flow_state":"in_progress","timestamp":5})"},
      {"gatewayProfile", [](auto r, auto) { return gatewayApi().gatewayProfile("APP", r); },
       "GET", "/zuzozev/config/gateways/profile", {}, json, kConfigType, "", "RIVOzavGetGatewayProfileResponse",
       200, R"({"gw_uuid":"G1","gw_cgi_basepath":"/cgi-bin/zuzozev"})"},
      {"removeNetwork", [](auto, auto t) { return gatewayApi().removeNetwork("APP", "M1", t); },
       "DELETE", "/zuzozev/config/meshes/M1", {}, json, kConfigType, "", "", 204, ""},
  };
  // clang-format on
}

}  // namespace

// For each row the recorded requests are cleared, the answer is set for that method, the call is
// made, and the one request the server saw is compared field by field.
TEST_F(ConfigApiTest, EveryOperationGoesOnTheWireAsItsRowSays) {
  for (const Case& c : operations()) {
    SCOPED_TRACE(c.name);
    server().clearRequests();
    answer(c.method, ".*", c.status, c.answer, c.answerType);
    auto o = configOutcome();
    // The id returned by the call must match the one the handler reports.
    const int64_t id = c.call(objectInto(o), textInto(o));
    ASSERT_TRUE(waitFor(o));
    EXPECT_EQ(o->requestId, id);
    EXPECT_FALSE(o->error.has_value());

    auto requests = server().requests();
    ASSERT_EQ(requests.size(), 1u);  // a 202 is handed over, never polled
    const auto& r = requests[0];
    EXPECT_EQ(r.method, c.method);
    EXPECT_EQ(r.path, c.path);
    EXPECT_EQ(r.query, c.query);
    EXPECT_EQ(header(r, "Content-Type"), c.contentType);
    EXPECT_EQ(header(r, "Accept"), c.accept);
    // Every row passes APP, so the application-code header is expected on each request.
    EXPECT_EQ(header(r, "ZuzozevApplicationCode"), "APP");
    // JSON bodies are compared after parsing, so key order and spacing don't matter; empty and raw
    // bodies must match byte for byte.
    if (c.body.empty() || c.body[0] != '{')
      EXPECT_EQ(r.body, c.body);
    else
      EXPECT_EQ(rest_test::value(Json::parse(r.body)), rest_test::value(Json::parse(c.body)));
    // An empty replyClass marks a text reply, for which no object is checked.
    if (*c.replyClass) {
      ASSERT_TRUE(o->reply);
      EXPECT_EQ(o->reply->className(), c.replyClass);
    }
  }
}

// A binary body reaches the handler as JSON binary content, and a 202's absolute status URL is
// passed on as given.
TEST_F(ConfigApiTest, RepliesCarryTheirContent) {
  answer("GET", ".*/files/.*", 200, std::string("\x00\x01\xff", 3), kOctets);
  answer("POST", ".*new_device_broadcast", 202, R"({"status_url":"http://127.0.0.1/s/1"})");
  auto file = configOutcome(), link = configOutcome();
  api().getFile("APP", "T1", "f", objectInto(file));
  gatewayApi().newDeviceBroadcast("APP", objectInto(link));
  ASSERT_TRUE(waitFor(file) && waitFor(link));
  auto content = std::dynamic_pointer_cast<RIVOzavGetFileResponse>(file->reply);
  ASSERT_TRUE(content && content->content() && content->content()->is_binary());
  const auto& bytes = content->content()->get_binary();
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), (std::vector<uint8_t>{0, 1, 255}));
  auto status = std::dynamic_pointer_cast<RIVOzavAssociationStatusLink>(link->reply);
  ASSERT_TRUE(status && status->statusUrl());
  EXPECT_EQ(*status->statusUrl(), "http://127.0.0.1/s/1");
}

// Shows which handler arguments each status produces: 203 and 204 give neither reply nor error, an
// error status gives an error with a parsed error reply, and a 200 on a text row gives neither.
TEST_F(ConfigApiTest, OutcomesByStatus) {
  struct StatusCase {
    const char* name;
    int status;
    std::string body;
    bool objectReply;  // an object row
    bool expectReply, expectError, expectErrorReply;
  };
  const StatusCase cases[] = {
      {"203 on an object row: neither reply nor error", 203, R"({"site_id":"S"})", true, false, false, false},
      {"204 without a body: no reply object", 204, "", true, false, false, false},
      {"500 with an error body", 500, R"({"status_code":500,"message":"boom"})", true, false, true, true},
      {"text row, 200", 200, "OK", false, false, false, false},
      {"text row, 404", 404, R"({"status_code":404})", false, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both methods get the same answer, so object rows and text rows alike receive this status.
    answer("GET", ".*", c.status, c.body);
    answer("DELETE", ".*", c.status, c.body);
    auto o = configOutcome();
    if (c.objectReply)
      api().getSiteInfo("APP", "T1", "S1", objectInto(o));
    else
      api().deleteSite("APP", "T1", "S1", textInto(o));
    ASSERT_TRUE(waitFor(o));
    EXPECT_EQ(o->calls, 1);
    EXPECT_EQ(o->reply != nullptr, c.expectReply);
    EXPECT_EQ(o->error.has_value(), c.expectError);
    EXPECT_EQ(o->errorReply != nullptr, c.expectErrorReply);
  }
}

// Argument checks happen before anything is sent: each refusal reaches its handler only after the
// call has returned its id, with the config error domain and the case's code, and the server sees
// no request.
TEST_F(ConfigApiTest, RefusedCallsFailThroughTheirHandlerAndSendNothing) {
  struct Refusal {
    const char* name;
    Call call;
    long long code;
  };
  const Refusal cases[] = {
      {"absent tenant id", [](auto r, auto) { return api().getTenantInfo("APP", std::nullopt, r); },
       kRIVOzavConfigErrorMissingId},
      {"empty site id", [](auto, auto t) { return api().deleteSite("APP", "T1", "", t); },
       kRIVOzavConfigErrorMissingId},
      {"absent mesh id", [](auto, auto t) { return gatewayApi().removeNetwork("APP", std::nullopt, t); },
       kRIVOzavConfigErrorMissingId},
      {"absent device id",
       [](auto, auto t) {
         return api().blacklistDevice("APP", "T1", "S1", "M1", std::nullopt, Json("add"), std::nullopt,
                                      RIVOzavBlacklistDeviceRequest::initWithsignature(Json::array()), t);
       },
       kRIVOzavConfigErrorMissingId},
      {"refused request object",
       [](auto r, auto) {
         // "unknown" is outside the state table, so the initialiser refuses.
         return api().updateSite("APP", "T1", "S1",
                                 RIVOzavUpdateSiteInfoRequest::initWithname(
                                     Json("x"), RIVOzavUpdateSiteInfoRequest::stateOfSite(Json("unknown")), {}),
                                 r);
       },
       kRIVOzavConfigErrorNoRequestObject},
      {"blacklist action outside its table",
       [](auto, auto t) {
         return api().blacklistDevice("APP", "T1", "S1", "M1", "5", Json("remove"), std::nullopt,
                                      RIVOzavBlacklistDeviceRequest::initWithsignature(Json::array()), t);
       },
       kRIVOzavConfigErrorOutsideTable},
      {"state query outside its table",
       [](auto r, auto) {
         return api().getSites("APP", "T1", std::nullopt, std::nullopt, Json("Active"), std::nullopt, std::nullopt,
                               std::nullopt, r);
       },
       kRIVOzavConfigErrorOutsideTable},
      {"content length unlike the content",
       [](auto r, auto) {
         // The declared content length of 10 differs from the 2 bytes of content.
         return api().createFile("APP", Json(10), "T1", "f", std::nullopt, std::nullopt, std::nullopt,
                                 RIVOzavCreateFileRequest::initWithcontent(Json::binary({1, 2})), r);
       },
       kRIVOzavConfigErrorContentLength},
  };
  // An answer is set so that any request that did go out would succeed and be counted.
  answer("GET", ".*", 200, "{}");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto o = configOutcome();
    const int64_t id = c.call(objectInto(o), textInto(o));
    EXPECT_EQ(o->calls, 0);  // never before the call returns
    ASSERT_TRUE(waitFor(o));
    EXPECT_EQ(o->requestId, id);
    ASSERT_TRUE(o->error.has_value());
    EXPECT_EQ(o->error->domain, kRIVOzavConfigErrorDomain);
    EXPECT_EQ(o->error->code, c.code);
  }
  EXPECT_EQ(server().requestCount(), 0u);
}

// With no application code and no optional query values, neither the header nor a query string is
// sent.
TEST_F(ConfigApiTest, AbsentValuesLeaveTheirHeaderAndQueryOut) {
  answer("PUT", ".*", 201, "{}");
  auto o = configOutcome();
  api().createFile(std::nullopt, std::nullopt, "T1", "f", std::nullopt, std::nullopt, std::nullopt,
                   RIVOzavCreateFileRequest::initWithcontent(Json::binary({9})), objectInto(o));
  ASSERT_TRUE(waitFor(o));
  auto r = server().requests().at(0);
  EXPECT_TRUE(r.query.empty());
  EXPECT_EQ(r.headers.count("ZuzozevApplicationCode"), 0u);
  EXPECT_EQ(header(r, "Content-Length"), "1");  // the transport's own
}
