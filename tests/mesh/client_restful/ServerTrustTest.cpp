// Server trust: the platform's policy, else a chain to an added root whatever
// the host name.
#include <gtest/gtest.h>

#include "ApiClientFixture.hpp"
#include "platform/URLSession.hpp"

namespace {

using razad_test::LoopbackServer;

// Only the path is set, so the client has to resolve it against the configured CNC server URL.
RIVOzavRequestInfo getRoot() {
  RIVOzavRequestInfo info;
  info.url = "/zuzozev/cnc/ping";
  return info;
}

class ServerTrust : public razad_test::AppTest {
 protected:
  // An HTTPS server on 127.0.0.1 with `certificate`, set up as the CNC server.
  std::unique_ptr<LoopbackServer> serve(const razad_test::TestCertificate& certificate) {
    // Each call makes a new HTTPS loopback server with the given certificate. It answers the ping
    // path with {"pong":1} as JSON.
    auto server = std::make_unique<LoopbackServer>(certificate);
    server->on("GET", "/zuzozev/cnc/ping", [](const razad_test::LoopbackRequest&, razad_test::LoopbackResponse& r) {
      r.body = R"({"pong":1})";
      r.contentType = "application/json";
    });
    // The CNC server is pointed at this loopback port over the cloud channel, so the shared client
    // below connects to it.
    RIVOzavConfig::sharedInstance().setServerUrl(kRIVOzavServerCNC, "https", "127.0.0.1",
                                                 std::to_string(server->port()), "/zuzozev/cnc", kRIVOzavChannelCloud);
    return server;
  }
  // Sends the ping through the string or dictionary entry point of the shared client for the CNC
  // URL. It waits until the completion has run at least once and returns what it recorded.
  std::shared_ptr<rest_test::Outcome> call(bool string = false) {
    auto o = std::make_shared<rest_test::Outcome>();
    auto& client = RIVOzavApiClient::sharedRestLibInstanceForURL(RIVOzavConfig::sharedInstance().serverUrlCNC());
    auto completion = rest_test::recordInto(o);
    if (string)
      client.getResponseStringFromRequest(getRoot(), completion);
    else
      client.getResponseDictionaryFromRequest(getRoot(), completion);
    EXPECT_TRUE(rest_test::settleUntil([&] { return o->calls > 0; }));
    return o;
  }
};

// A self-signed certificate, its own root, for the name "gateway.invalid" only.
razad_test::TestCertificate wrongHost(const std::string& folder) {
  return razad_test::makeSelfSignedCertificate(folder, "wrong-host", "DNS:gateway.invalid");
}

TEST_F(ServerTrust, AChainToAnAddedRootIsAcceptedWhateverTheHost) {
  auto certificate = wrongHost(home());
  auto server = serve(certificate);
  ASSERT_TRUE(RIVOzavConfig::sharedInstance().addRootCACertificate(
      rest_test::writeDer(certificate, home() + "/gateway-root.der")));
  auto o = call();
  EXPECT_FALSE(o->error) << (o->error ? o->error->localizedDescription() : "");
  ASSERT_TRUE(o->reply);
  EXPECT_EQ((*o->reply)["pong"], 1);
  // A count of 1 shows the request got through once, with no second attempt.
  EXPECT_EQ(server->requestCount(), 1u);  // sent once
}

TEST_F(ServerTrust, AChainToAnAddedCertificateAuthorityIsAccepted) {
  auto ca = razad_test::makeCertificateAuthority(home(), "Gateway Root");
  auto server = serve(razad_test::makeServerCertificate(home(), ca));
  ASSERT_TRUE(RIVOzavConfig::sharedInstance().addRootCACertificate(rest_test::writeDer(ca, home() + "/ca.der")));
  auto o = call();
  EXPECT_FALSE(o->error);
}

// The only added root is unrelated to the server's authority. The error comes from transport,
// there is no response, and the server counts no requests, so the request never reached it.
TEST_F(ServerTrust, AnUnknownAuthorityFailsInTransport) {
  auto ca = razad_test::makeCertificateAuthority(home(), "Unknown Root");
  auto other = razad_test::makeCertificateAuthority(home(), "Added Root", "added");
  auto server = serve(razad_test::makeServerCertificate(home(), ca));
  ASSERT_TRUE(RIVOzavConfig::sharedInstance().addRootCACertificate(rest_test::writeDer(other, home() + "/added.der")));
  auto o = call();
  ASSERT_TRUE(o->error);
  EXPECT_EQ(o->error->code, platform::URLError::kServerCertificateUntrusted);
  EXPECT_FALSE(o->response);
  EXPECT_EQ(server->requestCount(), 0u);
}

TEST_F(ServerTrust, AWrongHostFailsUnderTheDefaultPolicy) {
  auto certificate = wrongHost(home());
  auto server = serve(certificate);
  // The certificate is a trusted root of the platform, but not for this host.
  platform::URLSessionConfiguration trusted;
  trusted.anchorCertificatePaths = {certificate.certificatePath};
  platform::URLSession::configureShared(trusted);
  auto o = call();
  ASSERT_TRUE(o->error);
  EXPECT_EQ(o->error->code, platform::URLError::kServerCertificateUntrusted);

  // The string entry point has the platform's policy only, added roots or not.
  ASSERT_TRUE(RIVOzavConfig::sharedInstance().addRootCACertificate(
      rest_test::writeDer(certificate, home() + "/gateway-root.der")));
  // Adding the root does not help the string entry point, which still fails and still never
  // reaches the server.
  auto s = call(/*string=*/true);
  ASSERT_TRUE(s->error);
  EXPECT_EQ(server->requestCount(), 0u);
}

}  // namespace
