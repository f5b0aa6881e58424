// The session pins the public keys of the shipped certificates for the cloud
// host, and credentials go to the cloud's origin only.
#include <gtest/gtest.h>

#include "CloudTest.hpp"
#include "cloud/CloudSession.hpp"
#include "cloud/NetworkUtility.hpp"
#include "platform/Keychain.hpp"
#include "platform/Settings.hpp"

namespace cloud_test {
namespace {

// Each test reaches the shared utility, then either points the certificate folder setting
// somewhere else or talks to a second server.
class PinningTest : public CloudTest {
 protected:
  NetworkUtility& utility() { return NetworkUtility::shared(); }
};

// Exactly one key is pinned, the simulated cloud's own. A request then gets through, and the
// cloud's 404 becomes notFoundJsonObject.
TEST_F(PinningTest, TheCloudsOwnCertificateIsPinned) {
  ASSERT_EQ(utility().manager().pinnedPublicKeys().size(), 1u);
  EXPECT_EQ(utility().manager().pinnedPublicKeys()[0], cloud().certificate().publicKeySha256);
  auto r = receiver();
  utility().get("T", cloud().origin() + "/echo", completionInto(r));
  settle();
  EXPECT_EQ(*r->reply, utility().notFoundJsonObject);  // the cloud answered
}

// The folder holds only an unrelated self-signed certificate. With it, get fails with
// faiedJsonObject and postBasicAuth completes with no reply, and the cloud records no request at
// all.
TEST_F(PinningTest, AServerWithoutAPinnedKeyIsRefused) {
  std::string folder = razad_test::makeTempDir();
  sim::makeSelfSignedCertificate(folder, "other");
  platform::Settings::set("cloud.certificatesDir", folder);
  auto r = receiver();
  utility().get("T", cloud().origin() + "/echo", completionInto(r));
  std::optional<platform::Bytes> upload = platform::Bytes{1};
  auto basic = receiver();
  platform::Keychain::shared().set("UserName", kUserName);
  platform::Keychain::shared().set("Password", kPassword);
  utility().postBasicAuth(cloud().apiBaseUrl() + "/deviceHistory", platform::bytesOf("[]"), completionInto(basic));
  settle();
  razad_test::removeTree(folder);
  ASSERT_EQ(r->calls, 1);
  EXPECT_EQ(*r->reply, utility().faiedJsonObject);
  // The Basic upload goes through the pinned session too.
  ASSERT_EQ(basic->calls, 1);
  EXPECT_FALSE(basic->reply.has_value());
  EXPECT_TRUE(cloud().requests().empty());
}

// An empty certificate folder makes the request fail with faiedJsonObject before anything is sent.
TEST_F(PinningTest, NoShippedCertificateRefusesTheCloudWithoutSending) {
  std::string folder = razad_test::makeTempDir();
  platform::Settings::set("cloud.certificatesDir", folder);
  auto r = receiver();
  utility().get("T", cloud().origin() + "/echo", completionInto(r));
  settle();
  razad_test::removeTree(folder);
  EXPECT_EQ(*r->reply, utility().faiedJsonObject);
  EXPECT_TRUE(cloud().requests().empty());
}

// A plain HTTP server on another port is a different origin. getString, getData and postBasicAuth
// all reach it without Authorization, although a token and stored credentials are available. They
// still send Accept, and getString reports the server's 404.
TEST_F(PinningTest, CredentialsGoOnlyToTheCloudsOrigin) {
  // Another server on the same machine: a different origin (another port).
  sim::SimulatedCloud elsewhere(sim::SimulatedCloud::Options{.https = false});
  elsewhere.start();
  platform::Keychain::shared().set("UserName", kUserName);
  platform::Keychain::shared().set("Password", kPassword);
  std::optional<long> status;
  utility().getString("T", elsewhere.origin() + "/linked?code=1", [&](auto, auto s) { status = s; });
  utility().getData("T", elsewhere.origin() + "/picture", [](auto) {});
  utility().postBasicAuth(elsewhere.origin() + "/history", {}, [](auto) {});
  settle();
  EXPECT_EQ(status, 404);
  auto sent = elsewhere.requests();
  ASSERT_EQ(sent.size(), 3u);
  for (const auto& request : sent) {
    EXPECT_FALSE(request.hasHeader("Authorization")) << request.path;
    EXPECT_EQ(request.header("Accept"), "application/json");
  }
  elsewhere.stop();
}

}  // namespace
}  // namespace cloud_test
