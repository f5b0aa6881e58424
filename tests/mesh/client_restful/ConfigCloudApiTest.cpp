// The cloud file interface and the blacklist call of the mesh service, both
// carried by the configuration API.
#include <gtest/gtest.h>

#include "ConfigApiFixture.hpp"
#include "mesh/client_restful/api/ConfigCloudApi.hpp"
#include "mesh/client_restful/impl/RIVOzavMeshCloudClient.hpp"
#include "mesh/client_restful/impl/ZUZOzevUserManager.hpp"
#include "mesh/core/MeshError.hpp"
#include "mesh/core/MeshServiceApi.hpp"

using platform::Json;
using rest_test::ConfigApiTest;

namespace {

// Three bytes, so the PUT body checked below reads back as the text "abc".
const platform::Bytes kFile{'a', 'b', 'c'};

// Every operation of the interface, with one handler of each form.
void callEach(ConfigCloudApi& api, const RIVOzavResponseHandler& object, const RIVOzavRequestHandler& text) {
  // Four calls take the object handler and deleteFile takes the text handler, five completions in
  // all, which is the count the first test waits for.
  api.getFileInfo("APP", "T1", "f", object);
  api.getFile("APP", "T1", "f", object);
  api.createFile("APP", Json(3), "T1", "f", Json(false), std::nullopt, std::nullopt, kFile, object);
  api.uploadFile("APP", Json(3), "T1", "f", Json(false), std::nullopt, std::nullopt, kFile, object);
  api.deleteFile("APP", "T1", "f", text);
}

}  // namespace

// The bearer type is left at its starting value, so every call is refused before any request is
// sent: the error is the mesh refusal carrying a BearerType entry, and the server counts zero
// requests.
TEST_F(ConfigApiTest, TheFileInterfaceReportsTheWrongBearerUnderBluetooth) {
  ConfigCloudApi api;
  auto o = configOutcome();
  callEach(api, objectInto(o), textInto(o));
  // All five completions are awaited because the shared record keeps only the last error; the
  // checks below read that one.
  ASSERT_TRUE(rest_test::settleUntil([&] { return o->calls == 5; }));
  ASSERT_TRUE(o->error.has_value());
  EXPECT_EQ(o->error->domain, kMeshErrorDomain);
  EXPECT_EQ(o->error->code, kMeshErrorRefused);
  EXPECT_EQ(o->error->userInfo.count("BearerType"), 1u);
  EXPECT_EQ(server().requestCount(), 0u);
}

TEST_F(ConfigApiTest, TheFileInterfaceForwardsEveryOutcomeOnTheRestBearer) {
  // Bearer type 1 lets the calls reach the server, and each route gives a different outcome:
  // metadata succeeds, the file read gets 404, both writes get 201, and the removal gets 204 with
  // no body.
  ZUZOzevUserManager::sharedInstance().setBearerType(1);
  answer("GET", ".*/file_metadata/f", 200, R"({"size":3})");
  answer("GET", ".*/files/f", 404, R"({"status_code":404})");
  answer("PUT", ".*", 201, R"({"size":3,"revision":"1"})");
  answer("DELETE", ".*", 204, "");
  ConfigCloudApi api;
  std::vector<std::shared_ptr<rest_test::ConfigOutcome>> outcomes;
  // Each call gets its own record so outcomes can be checked per operation; emplace_back returns
  // the newly added element.
  auto next = [&] { return outcomes.emplace_back(configOutcome()); };
  api.getFileInfo("APP", "T1", "f", objectInto(next()));
  api.getFile("APP", "T1", "f", objectInto(next()));
  api.createFile("APP", Json(3), "T1", "f", Json(false), Json("2"), Json("keep"), kFile, objectInto(next()));
  api.uploadFile("APP", Json(3), "T1", "f", Json(false), Json("2"), Json("keep"), kFile, objectInto(next()));
  api.deleteFile("APP", "T1", "f", textInto(next()));
  ASSERT_TRUE(rest_test::settleUntil([&] {
    for (const auto& o : outcomes)
      if (o->calls == 0) return false;
    return true;
  }));
  EXPECT_TRUE(outcomes[0]->reply);
  EXPECT_TRUE(outcomes[1]->error.has_value());  // a failure reaches the caller too
  EXPECT_TRUE(outcomes[2]->reply && outcomes[3]->reply);
  EXPECT_FALSE(outcomes[4]->error.has_value());

  // Only PUT requests are kept, since the reads are GETs and the removal a DELETE.
  std::vector<razad_test::LoopbackRequest> puts;
  for (const auto& r : server().requests())
    if (r.method == "PUT") puts.push_back(r);
  ASSERT_EQ(puts.size(), 2u);  // createFile and uploadFile make the same request
  for (const auto& r : puts) {
    EXPECT_EQ(r.path, "/zuzozev/config/tenants/T1/files/f");
    // Json(false) for overwrite arrives as "0", while the revision "2" and the policy "keep" pass
    // through unchanged.
    EXPECT_EQ(r.query, (std::map<std::string, std::string>{
                           {"overwrite", "0"}, {"parent_rev", "2"}, {"deletion_policy", "keep"}}));
    EXPECT_EQ(r.body, "abc");
  }
}

TEST_F(ConfigApiTest, TheMeshServiceBlacklistsThroughTheConfigurationServer) {
  auto& mesh = MeshServiceApi::sharedInstance();
  mesh.setCloudClient(std::make_shared<RIVOzavMeshCloudClient>());
  // An empty result is required before any blacklist call is made.
  ASSERT_FALSE(mesh.setRestBearerEnabled().has_value());
  const platform::Bytes hash{1, 2, 3, 4, 5, 6, 7, 8};
  const platform::Bytes dhmKey(24, 0x42);
  int failures = 0;
  auto failure = [&](const platform::Error&) { ++failures; };

  // A plain-text "OK" with status 200 must count as success, so neither call below may reach the
  // failure handler.
  answer("POST", ".*", 200, "OK", "text/plain");
  mesh.addDeviceToBlacklist(5, hash, dhmKey, platform::Value(int64_t{30}), failure);
  mesh.removeDeviceFromBlacklist(5, hash, dhmKey, platform::Value(), failure);
  ASSERT_TRUE(rest_test::settleUntil([&] { return server().requestCount() == 2; }));
  // Runs the queues after both requests have arrived, so any failure callback has run before the
  // count is read.
  drain();
  EXPECT_EQ(failures, 0);
  auto requests = server().requests();
  // The two requests can arrive in either order, so sorting by action pairs them with the
  // expectations below.
  std::sort(requests.begin(), requests.end(), [](const auto& a, const auto& b) {
    return a.query.at("action") < b.query.at("action");  // "add" before "cancel"
  });
  for (const auto& r : requests) {
    EXPECT_EQ(r.method, "POST");
    // The tenant, site and mesh in the path are the placeholder tenancy values, since this test
    // sets none of its own.
    EXPECT_EQ(r.path, "/zuzozev/config/blacklist/tenants/tenantid_123/sites/siteid_123/meshes/mesg456/devices/5");
    EXPECT_EQ(header(r, "Content-Type"), "application/vnd.zuzozev.config.v1+json");
    EXPECT_EQ(header(r, "ZuzozevApplicationCode"), ZUZOzevUserManager::sharedInstance().applicationId());
    Json body = Json::parse(r.body);
    ASSERT_TRUE(body["signature"].is_array());
    // The eight-byte hash appears as an eight-element signature array.
    EXPECT_EQ(body["signature"].size(), 8u);
  }
  // Only the add carries a validity, taken from the Value 30; the removal passed an empty Value
  // and its query has no validity key.
  EXPECT_EQ(requests[0].query, (std::map<std::string, std::string>{{"action", "add"}, {"validity", "30"}}));
  EXPECT_EQ(requests[1].query, (std::map<std::string, std::string>{{"action", "cancel"}}));
  // Identical bodies show that add and removal differ only in their query.
  EXPECT_EQ(requests[0].body, requests[1].body);

  // A 500 answer sends the next add to the failure handler, raising the count from 0 to 1.
  answer("POST", ".*", 500, R"({"status_code":500})");
  mesh.addDeviceToBlacklist(5, hash, dhmKey, platform::Value(), failure);
  ASSERT_TRUE(rest_test::settleUntil([&] { return failures == 1; }));
}
