// The tenancy operations: what they send, and how the local tenant, site and
// mesh records follow the server's replies.
#include <gtest/gtest.h>

#include <set>

#include "ConfigApiFixture.hpp"
#include "mesh/client_restful/impl/ZUZOzevUserManager.hpp"

using platform::Json;

namespace {

// Shared by pointer with every callback the fixture hands out. A callback keeps writing into the
// record it was made with even after a test replaces `cb`, so later asserts read only the calls
// made after the swap.
struct Callbacks {
  int successes = 0;
  int failures = 0;
  std::optional<platform::Error> error;
  std::shared_ptr<ZUZOzevTenant> tenant;
  std::string siteId;
};

class Tenancy : public rest_test::ConfigApiTest {
 public:
  // Each test that makes a second call first assigns a fresh Callbacks here; otherwise the counts
  // left from the earlier call would make settled() return at once.
  std::shared_ptr<Callbacks> cb = std::make_shared<Callbacks>();
  // Counts the failure and keeps only the most recent error.
  ZUZOzevFailure failure() {
    return [c = cb](const platform::Error& e) {
      ++c->failures;
      c->error = e;
    };
  }
  std::function<void(std::shared_ptr<ZUZOzevTenant>)> tenantSuccess() {
    return [c = cb](std::shared_ptr<ZUZOzevTenant> t) {
      ++c->successes;
      c->tenant = std::move(t);
    };
  }
  ZUZOzevSiteIdSuccess siteSuccess() {
    return [c = cb](const std::string& id) {
      ++c->successes;
      c->siteId = id;
    };
  }
  ZUZOzevRequestIdSuccess idSuccess() {
    return [c = cb](int64_t) { ++c->successes; };
  }
  // True once any callback, success or failure, has fired on the current `cb`. The result of
  // settleUntil is passed through, so a call that never answers fails the ASSERT instead of
  // hanging.
  bool settled() {
    return rest_test::settleUntil([&] { return cb->successes + cb->failures > 0; });
  }
  // Parses the body of the newest request the server recorded. It is normalised with
  // rest_test::value, the same way the expected bodies are, so the two compare like for like.
  nlohmann::json lastBody() { return rest_test::value(Json::parse(server().requests().back().body)); }
  // Fetched from the singleton on every use, so after createTenant it yields the replacement
  // object rather than the one held before.
  std::shared_ptr<ZUZOzevTenant> tenant() { return ZUZOzevUserManager::sharedInstance().tenant(); }
  // Puts a site into the local list without any request, with one mesh "M1" and no gateways.
  // Update bodies built from it therefore carry that mesh with an empty gateways_uuid list.
  std::shared_ptr<ZUZOzevSite> addSite(const std::string& id, const std::string& name) {
    auto site = std::make_shared<ZUZOzevSite>(tenant(), id, name, "active");
    site->meshes().push_back(std::make_shared<ZUZOzevObject>("M1", std::nullopt));
    tenant()->sites().push_back(site);
    return site;
  }
};

}  // namespace

// The request body holds only the name and state "active"; the "APP" argument is not part of it.
// State "active" is stored as 0, and "inactive" as 1, as shown by the listing and update tests.
TEST_F(Tenancy, CreatingATenantReplacesTheCurrentOne) {
  answer("POST", "/zuzozev/config/tenants", 201, R"({"tenant_id":"T9"})");
  ZUZOzevUserManager::sharedInstance().createTenant("APP", "Home", tenantSuccess(), failure());
  ASSERT_TRUE(settled());
  EXPECT_EQ(lastBody(), rest_test::value(rest_test::json(R"({"name":"Home","state":"active"})")));
  ASSERT_EQ(cb->successes, 1);
  EXPECT_EQ(cb->tenant, tenant());
  EXPECT_EQ(tenant()->tenantId(), "T9");
  EXPECT_EQ(tenant()->name(), "Home");
  EXPECT_EQ(tenant()->state(), 0);
  EXPECT_TRUE(tenant()->sites().empty());
}

// A 204 with an empty body has no tenant_id. A 203 is refused even though its body carries one, so
// the status counts as well as the body. In both rounds the same tenant object and its id remain.
TEST_F(Tenancy, ACreationReplyWithoutATenantIsAFailureThatKeepsTheOldTenant) {
  for (int status : {204, 203}) {
    SCOPED_TRACE(status);
    cb = std::make_shared<Callbacks>();
    const auto before = tenant();
    answer("POST", "/zuzozev/config/tenants", status, status == 204 ? "" : R"({"tenant_id":"T9"})");
    ZUZOzevUserManager::sharedInstance().createTenant("APP", "Home", tenantSuccess(), failure());
    ASSERT_TRUE(settled());
    EXPECT_EQ(cb->failures, 1);
    EXPECT_EQ(tenant(), before);
    EXPECT_EQ(tenant()->tenantId(), "tenantid_123");
  }
}

// The caller passes no name, yet the body and the stored record both carry "test_tenant"; only the
// id changes, to the one in the path and the reply.
TEST_F(Tenancy, AdoptingATenantIdStoresIt) {
  answer("POST", "/zuzozev/config/tenants/T7", 201, R"({"tenant_id":"T7"})");
  ZUZOzevUserManager::sharedInstance().setTenant("APP", "T7", tenantSuccess(), failure());
  ASSERT_TRUE(settled());
  EXPECT_EQ(lastBody(), rest_test::value(rest_test::json(R"({"name":"test_tenant","state":"active"})")));
  ASSERT_EQ(cb->successes, 1);
  EXPECT_EQ(tenant()->tenantId(), "T7");
  EXPECT_EQ(tenant()->name(), "test_tenant");
  EXPECT_EQ(cb->tenant, tenant());
}

TEST_F(Tenancy, CreatingAndSettingSites) {
  struct Case {
    const char* name;
    std::function<void(Tenancy&)> call;
    const char* path;
    const char* body;
    const char* storedName;
    std::optional<std::string> storedMesh;
    std::optional<std::vector<std::string>> storedGateways;
  };
  // Even without a mesh id, the body sends an empty meshes list, but the stored site still gets
  // one mesh with no id. When a mesh id is given, the body lists gateways_uuid as [] while the
  // stored gateways stay unset. setSite sends the name "iOS House", which the caller does not
  // pass.
  const Case cases[] = {
      {"mesh id without gateways",
       [](Tenancy& t) { t.tenant()->createSite("APP", "Den", "M1", std::nullopt, t.siteSuccess(), t.failure()); },
       "/zuzozev/config/tenants/tenantid_123/sites",
       R"({"name":"Den","state":"active","meshes":[{"mesh_id":"M1","gateways_uuid":[]}]})", "Den", "M1", std::nullopt},
      {"without a mesh id the given name goes",
       [](Tenancy& t) { t.tenant()->createSite("APP", "Den", t.siteSuccess(), t.failure()); },
       "/zuzozev/config/tenants/tenantid_123/sites", R"({"name":"Den","state":"active","meshes":[]})", "Den",
       std::nullopt, std::nullopt},
      {"set with a mesh id and gateways",
       [](Tenancy& t) {
         t.tenant()->setSite("APP", "S4", "M2", std::vector<std::string>{"G1"}, t.siteSuccess(), t.failure());
       },
       "/zuzozev/config/tenants/tenantid_123/sites/S4",
       R"({"name":"iOS House","state":"active","meshes":[{"mesh_id":"M2","gateways_uuid":["G1"]}]})", "iOS House", "M2",
       std::vector<std::string>{"G1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh `cb`, an empty site list and no recorded requests. The size-1
    // check and requests().back() then see only this case's effects.
    cb = std::make_shared<Callbacks>();
    tenant()->sites().clear();
    server().clearRequests();
    // The ".*" pattern answers a POST to any path, so the path check below, not the stub, decides
    // which URL each call must use.
    answer("POST", ".*", 201, R"({"site_id":"S4"})");
    c.call(*this);
    ASSERT_TRUE(settled());
    EXPECT_EQ(server().requests().back().path, c.path);
    EXPECT_EQ(lastBody(), rest_test::value(rest_test::json(c.body)));
    EXPECT_EQ(cb->siteId, "S4");
    ASSERT_EQ(tenant()->sites().size(), 1u);
    const auto& site = tenant()->sites()[0];
    EXPECT_EQ(site->siteId(), "S4");
    EXPECT_EQ(site->name(), c.storedName);
    EXPECT_EQ(site->tenant(), tenant());
    ASSERT_EQ(site->meshes().size(), 1u);
    EXPECT_EQ(site->meshes()[0]->meshId, c.storedMesh);
    EXPECT_EQ(site->meshes()[0]->gateways, c.storedGateways);
  }
}

// A 203 status makes the call fail even though the reply has a site_id, and no site record is
// added.
TEST_F(Tenancy, ASiteCreationWithoutASiteIdInTheReplyFails) {
  answer("POST", ".*", 203, R"({"site_id":"S4"})");
  tenant()->createSite("APP", "Den", siteSuccess(), failure());
  ASSERT_TRUE(settled());
  EXPECT_EQ(cb->failures, 1);
  EXPECT_TRUE(tenant()->sites().empty());
}

// Lists twice against the same reply. The second pass must update records, not append them: two
// sites remain, not three or four.
TEST_F(Tenancy, ListingSitesTwiceKeepsOneRecordPerSite) {
  answer(
      "GET", ".*/sites", 200,
      R"({"sites":[{"site_id":"S1","name":"Den","state":"inactive","meshes":[{"mesh_id":"M1","gateways_uuid":["G1"]}]},
                      {"site_id":"S2","name":"Loft","state":"active","meshes":[]}]})");
  auto held = addSite("S1", "Old");  // a record someone holds keeps its identity
  for (int round = 0; round < 2; ++round) {
    cb = std::make_shared<Callbacks>();
    tenant()->getSites("APP", "ignored", idSuccess(), failure());
    ASSERT_TRUE(settled());
  }
  // The second argument to getSites does not appear in the query; the query is always find_all
  // over active sites.
  EXPECT_EQ(server().requests().back().query,
            (std::map<std::string, std::string>{{"query_type", "find_all"}, {"state", "active"}}));
  ASSERT_EQ(tenant()->sites().size(), 2u);
  const auto& den = tenant()->sites()[0];
  // The same pointer as the one added before: the listing updates the held record in place. Its
  // name goes from "Old" to "Den", and its state from "inactive" to 1.
  EXPECT_EQ(den, held);
  EXPECT_EQ(den->name(), "Den");
  EXPECT_EQ(den->state(), 1);
  ASSERT_EQ(den->meshes().size(), 1u);
  EXPECT_EQ(den->meshes()[0]->gateways, (std::vector<std::string>{"G1"}));
}

// The failed PATCH still sends the new name, the state set by setState(1) as "inactive", and the
// site's meshes. Only a 200 makes the local rename take effect.
TEST_F(Tenancy, ASiteUpdateSendsTheCurrentStateAndRenamesOnlyOnSuccess) {
  auto site = addSite("S1", "Den");
  site->setState(1);

  answer("PATCH", ".*", 500, R"({"status_code":500})");
  site->updateSite("APP", "Study", idSuccess(), failure());
  EXPECT_EQ(site->name(), "Den");  // not before the reply
  ASSERT_TRUE(settled());
  EXPECT_EQ(cb->failures, 1);
  EXPECT_EQ(site->name(), "Den");
  EXPECT_EQ(lastBody(), rest_test::value(rest_test::json(
                            R"({"name":"Study","state":"inactive","meshes":[{"mesh_id":"M1","gateways_uuid":[]}]})")));

  cb = std::make_shared<Callbacks>();
  answer("PATCH", ".*", 200, R"({"site_id":"S1","name":"Study","state":"inactive"})");
  site->updateSite("APP", "Study", idSuccess(), failure());
  ASSERT_TRUE(settled());
  EXPECT_EQ(cb->successes, 1);
  EXPECT_EQ(site->name(), "Study");

  // No new answer is registered, so the 200 stub from the previous round answers this call too.
  cb = std::make_shared<Callbacks>();
  site->updateSite("APP", "Study", idSuccess(), failure());  // the same name goes unsent
  ASSERT_TRUE(settled());
  EXPECT_FALSE(lastBody().contains("name"));
  EXPECT_EQ(lastBody()["state"], "inactive");
}

// A 404 leaves the site listed. Only the 204 success removes it from the tenant's list.
TEST_F(Tenancy, DeletingASiteRemovesItOnlyAfterSuccess) {
  auto site = addSite("S1", "Den");
  answer("DELETE", ".*", 404, R"({"status_code":404})");
  site->deleteSite(idSuccess(), failure());
  ASSERT_TRUE(settled());
  EXPECT_EQ(cb->failures, 1);
  EXPECT_EQ(tenant()->sites().size(), 1u);

  cb = std::make_shared<Callbacks>();
  answer("DELETE", ".*", 204, "");
  site->deleteSite(idSuccess(), failure());
  ASSERT_TRUE(settled());
  EXPECT_EQ(cb->successes, 1);
  EXPECT_TRUE(tenant()->sites().empty());
  // The last request carries the application code header.
  EXPECT_EQ(header(server().requests().back(), "ZuzozevApplicationCode"), "com.razad.ezed");
}

// One deletion goes to the tenant and one to each site. Their order is not fixed, so the paths are
// compared as a set.
TEST_F(Tenancy, DeletingATenantWithTwoSitesSendsThreeDeletions) {
  addSite("S1", "Den");
  addSite("S2", "Loft");
  answer("DELETE", ".*", 204, "");
  tenant()->deleteTenant(idSuccess(), failure());
  ASSERT_TRUE(settled());
  // settled() returns on the first callback, which can come before every deletion has landed. This
  // waits until all three requests are recorded and the site list is empty.
  ASSERT_TRUE(rest_test::settleUntil([&] { return server().requestCount() == 3 && tenant()->sites().empty(); }));
  std::set<std::string> paths;
  for (const auto& r : server().requests()) {
    EXPECT_EQ(r.method, "DELETE");
    paths.insert(r.path);
  }
  EXPECT_EQ(paths, (std::set<std::string>{"/zuzozev/config/tenants/tenantid_123",
                                          "/zuzozev/config/tenants/tenantid_123/sites/S1",
                                          "/zuzozev/config/tenants/tenantid_123/sites/S2"}));
  EXPECT_EQ(tenant()->tenantId(), "tenantid_123");  // the record stays
}
