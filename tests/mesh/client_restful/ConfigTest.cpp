// Server settings, the bearer context and the tenancy records.
#include <gtest/gtest.h>

#include <fstream>

#include "mesh/client_restful/impl/RIVOzavConfig.hpp"
#include "mesh/client_restful/impl/ZUZOzevUserManager.hpp"
#include "platform/Log.hpp"
#include "platform/Settings.hpp"
#include "platform/Singletons.hpp"
#include "support/AppTest.hpp"
#include "support/TestCertificate.hpp"
#include "RestTestSupport.hpp"

namespace {

class ConfigTest : public razad_test::AppTest {};

TEST_F(ConfigTest, FreshConfigurationPointsAtThePlaceholderHost) {
  auto& c = RIVOzavConfig::sharedInstance();
  // With nothing configured, every URL uses the host "nil" and no port, and the channel starts at
  // 1.
  EXPECT_EQ(c.serverUrlCNC(), "http://nil/zuzozev/cnc");
  EXPECT_EQ(c.serverUrlConfig(), "http://nil/zuzozev/config");
  EXPECT_EQ(c.serverUrlAuth(), "http://nil/zuzozev/security");
  EXPECT_EQ(c.hostCNC(), "nil");
  EXPECT_EQ(c.portAuth(), "");
  EXPECT_EQ(c.connectionChannel(), 1);
  EXPECT_EQ(c.minWaitingTimeAckResponse(), 2);
  EXPECT_EQ(c.retryInterval(), 12);
  EXPECT_EQ(c.maxRetryAttempts(), 5);
  EXPECT_TRUE(c.certInfo().empty());
}

TEST_F(ConfigTest, PlaceholderHostIsASetting) {
  // The host is read when the singleton is built, so the instances are reset after the setting
  // changes.
  platform::Settings::set("rest.placeholderHost", "unset.invalid");
  platform::Singletons::resetAll();
  EXPECT_EQ(RIVOzavConfig::sharedInstance().serverUrlConfig(), "http://unset.invalid/zuzozev/config");
}

TEST_F(ConfigTest, ServerUrlsAreBuiltFromTheirParts) {
  auto& c = RIVOzavConfig::sharedInstance();
  // Kind 1 is the configuration URL; the port adds ":81" and the last argument sets the channel.
  c.setServerUrl(1, "http", "127.0.0.20", "81", "/cgi-bin/zuzozev/config", 1);
  EXPECT_EQ(c.serverUrlConfig(), "http://127.0.0.20:81/cgi-bin/zuzozev/config");
  // An empty port string leaves the colon out of the URL.
  c.setServerUrl(0, "https", "127.0.0.5", "", "/zuzozev/cnc", 0);
  EXPECT_EQ(c.serverUrlCNC(), "https://127.0.0.5/zuzozev/cnc");
  EXPECT_EQ(c.connectionChannel(), 0);

  // A port stored earlier stays in its field but not in the URL.
  c.setServerUrl(0, "https", "127.0.0.5", "444", std::nullopt, 0);
  c.setServerUrl(0, "https", "127.0.0.5", std::nullopt, std::nullopt, 0);
  // 444 was stored by the call before last and survives the call that passes no port.
  EXPECT_EQ(c.portCNC(), "444");
  EXPECT_EQ(c.serverUrlCNC(), "https://127.0.0.5/zuzozev/cnc");

  // Every part absent: rebuilt from the stored parts, without a port.
  c.setServerUrl(2, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1);
  EXPECT_EQ(c.serverUrlAuth(), "http://nil/zuzozev/security");
  EXPECT_EQ(c.connectionChannel(), 1);

  // Another kind changes the channel alone.
  c.setServerUrl(5, "https", "x", "1", "/y", 0);
  EXPECT_EQ(c.connectionChannel(), 0);
  // Kind 5 touched neither URL: both keep the values they had above.
  EXPECT_EQ(c.serverUrlConfig(), "http://127.0.0.20:81/cgi-bin/zuzozev/config");
  EXPECT_EQ(c.serverUrlAuth(), "http://nil/zuzozev/security");
}

TEST_F(ConfigTest, RootCertificatesAreKeptByPathAndRefusedWhenUnreadable) {
  std::vector<std::string> lines;
  // Log lines are captured so the two refusals below can be matched by their text.
  platform::Log::setSink([&](std::string_view, std::string_view m) { lines.emplace_back(m); });
  auto& c = RIVOzavConfig::sharedInstance();
  EXPECT_FALSE(c.addRootCACertificate(std::nullopt));
  EXPECT_FALSE(c.addRootCACertificate(home() + "/missing.der"));
  ASSERT_GE(lines.size(), 2u);
  // The second-to-last line comes from the absent path, and the last from the missing file.
  EXPECT_NE(lines[lines.size() - 2].find("Path is nil"), std::string::npos);
  EXPECT_NE(lines.back().find("Data at path " + home() + "/missing.der is nil"), std::string::npos);

  // A file that exists but holds no certificate is refused too and adds no entry.
  std::ofstream(home() + "/junk.der") << "not a certificate";
  EXPECT_FALSE(c.addRootCACertificate(home() + "/junk.der"));
  EXPECT_TRUE(c.certInfo().empty());

  auto ca = razad_test::makeCertificateAuthority(home(), "Test Root");
  const std::string der = rest_test::writeDer(ca, home() + "/root.der");
  EXPECT_TRUE(c.addRootCACertificate(der));
  // Adding the same path again still returns true but keeps a single entry.
  EXPECT_TRUE(c.addRootCACertificate(der));
  EXPECT_EQ(c.certInfo().size(), 1u);
  // Removing a path never added, or no path at all, returns false.
  EXPECT_FALSE(c.removeRootCACertificate(home() + "/other.der"));
  EXPECT_FALSE(c.removeRootCACertificate(std::nullopt));
  EXPECT_TRUE(c.removeRootCACertificate(der));
  EXPECT_TRUE(c.certInfo().empty());
}

TEST_F(ConfigTest, BearerContextStartsOnBluetoothWithThePlaceholderTenancy) {
  auto& m = ZUZOzevUserManager::sharedInstance();
  // The bearer starts at 0, and the tenancy holds fixed placeholder values.
  EXPECT_EQ(m.bearerType(), 0);
  EXPECT_EQ(m.tenant()->tenantId(), "tenantid_123");
  EXPECT_EQ(m.tenant()->name(), "test_tenant");
  EXPECT_EQ(m.tenant()->state(), 0);
  EXPECT_EQ(m.site()->siteId(), "siteid_123");
  EXPECT_EQ(m.site()->name(), "test site");
  // The site refers to the very tenant object the manager returns.
  EXPECT_EQ(m.site()->tenant(), m.tenant());
  EXPECT_EQ(m.meshId(), "mesg456");
  EXPECT_EQ(m.applicationId(), "com.razad.ezed");

  // Application id and mesh id are read from settings when the manager is built, so the instances
  // are reset before checking.
  platform::Settings::set("app.bundleIdentifier", "com.example.app");
  platform::Settings::set("rest.meshId", "mesh-9");
  platform::Singletons::resetAll();
  EXPECT_EQ(ZUZOzevUserManager::sharedInstance().applicationId(), "com.example.app");
  EXPECT_EQ(ZUZOzevUserManager::sharedInstance().meshId(), "mesh-9");
}

TEST_F(ConfigTest, SetupCloudSetsAServerAndDelegatesAreASet) {
  auto& m = ZUZOzevUserManager::sharedInstance();
  // Kind 2 sets the security URL through the manager, with channel 1.
  m.setupCloud("http", "127.0.0.20", "81", "/cgi-bin/zuzozev/security", 2, 1);
  EXPECT_EQ(RIVOzavConfig::sharedInstance().serverUrlAuth(), "http://127.0.0.20:81/cgi-bin/zuzozev/security");

  auto observer = std::make_shared<int>(1);
  m.addDelegate(observer);
  // A second add of the same observer leaves one entry.
  m.addDelegate(observer);
  EXPECT_EQ(m.delegates().size(), 1u);
  m.removeDelegate(observer);
  EXPECT_TRUE(m.delegates().empty());
}

TEST(TenancyRecords, StateNamesAndNewRecords) {
  // Capitalised, empty and absent names all yield 0, the same as "active".
  EXPECT_EQ(stateFromString("active"), 0);
  EXPECT_EQ(stateFromString("inactive"), 1);
  EXPECT_EQ(stateFromString("deleted"), 2);
  EXPECT_EQ(stateFromString("Active"), 0);
  EXPECT_EQ(stateFromString(""), 0);
  EXPECT_EQ(stateFromString(std::nullopt), 0);

  auto tenant = std::make_shared<ZUZOzevTenant>("t1", "Home", "inactive");
  EXPECT_EQ(tenant->state(), 1);
  EXPECT_TRUE(tenant->sites().empty());
  // An unknown state name such as "closed" also yields 0.
  ZUZOzevSite site(tenant, "s1", "Flat", "closed");
  EXPECT_EQ(site.state(), 0);
  EXPECT_TRUE(site.meshes().empty());
  // With both parts absent, the mesh record keeps its id and gateway list empty.
  ZUZOzevObject mesh(std::nullopt, std::nullopt);
  EXPECT_FALSE(mesh.meshId);
  EXPECT_FALSE(mesh.gateways);
}

}  // namespace
