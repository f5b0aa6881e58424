// The gateway from discovery to a completed call, as the mesh app layer will
// drive it: the simulated gateway is found on the service directory, the mesh
// service authenticates to it through the cloud client, and a sealed call
// that the gateway accepts for later is polled to its completion.
#include <gtest/gtest.h>

#include "ApiClientFixture.hpp"
#include "mesh/client_restful/api/common/RIVOzavRespLinkHandler.hpp"
#include "mesh/client_restful/impl/DIZNetServiceBrowser.hpp"
#include "mesh/client_restful/impl/RIVOzavMeshCloudClient.hpp"
#include "mesh/client_restful/impl/ZUZOzevUserManager.hpp"
#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "mesh/core/MeshServiceApiDelegate.hpp"
#include "sim/gateway/SimulatedGateway.hpp"
#include "TestMessageClasses.hpp"

namespace {

using platform::Json;
using rest_test::settleUntil;

// Only a service publishing this UUID is acted on by the delegate below.
const char* kGatewayUUID = "6D1C3A52-8E0B-4F6A-9C1D-2B7E4F9A0C11";
// The same 24-byte key is given to the simulated gateway and to the authentication call, so the
// handshake can succeed.
const platform::Bytes kDhmKey(24, 0x6B);

// Stands in for the app layer: sets the gateway's servers up and asks the
// mesh service to authenticate when its place's gateway is found.
struct PlaceGateway : DIZNetServiceBrowserDelegate {
  // Counts accepted discoveries, so the test can check that the gateway was acted on exactly once.
  int found = 0;
  void didFindService(const std::shared_ptr<DIZGatewayNetService>& service) override {
    // A service with no address can't be reached, so it is skipped just like a foreign gateway.
    if (service->gatewayUUID != kGatewayUUID || service->addresses.empty()) return;
    ++found;
    const auto& address = service->addresses[0];
    const std::string port = std::to_string(address.portNumber);
    auto& user = ZUZOzevUserManager::sharedInstance();
    // The CNC and security servers are both pointed at the first address under the service's base
    // path on the gateway channel before authentication starts, since the handshake goes to the
    // security server.
    user.setupCloud("http", address.ipAddress, port, service->basePath + "/cnc", kRIVOzavServerCNC,
                    kRIVOzavChannelGateway);
    user.setupCloud("http", address.ipAddress, port, service->basePath + "/security", kRIVOzavServerAuth,
                    kRIVOzavChannelGateway);
    MeshServiceApi::sharedInstance().authenticateRest("PHONE-0001", kDhmKey);
  }
};

// Records each notified state in order; the test expects 2 when the handshake starts and 1 when it
// succeeds.
struct AuthStates : MeshServiceApiDelegate {
  std::vector<int> states;
  void didNotifyAuthenticationState(int state) override { states.push_back(state); }
};

class GatewayEndToEnd : public razad_test::AppTest {};

TEST_F(GatewayEndToEnd, DiscoveredAuthenticatedAndAnAcceptedCallPolledToCompletion) {
  auto& mesh = MeshServiceApi::sharedInstance();
  mesh.setCloudClient(std::make_shared<RIVOzavMeshCloudClient>());
  // The network key must be accepted before the gateway is built, as the gateway takes the device
  // manager's reverse network key hash.
  ASSERT_TRUE(mesh.setNetworkKey(platform::Bytes{0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87, 0x98, 0xA9, 0xBA,
                                                 0xCB, 0xDC, 0xED, 0xFE, 0x0F}));
  AuthStates auth;
  mesh.addDelegate(&auth);

  sim::SimulatedGateway gateway({kGatewayUUID, DIZDeviceManager::sharedInstance().getReverseNetworkKeyHash(), kDhmKey});
  gateway.start();
  gateway.publish();
  // The set_state POST is accepted with a status link and completed later with this body, which
  // the final reply must carry.
  gateway.acceptThenComplete("POST", "/cnc/.*/models/power/messages/set_state", 1,
                             R"({"status":"Completed","transfer":[{"DeviceID":"5","Status":"success"}]})");

  auto place = std::make_shared<PlaceGateway>();
  DIZNetServiceBrowser::sharedInstance().addDelegate(place);
  DIZNetServiceBrowser::sharedInstance().startBrowsing("_radezarev._tcp.", "local");
  // Waits for any state other than 2, the handshake's end whichever way it goes; the sequence
  // check follows.
  ASSERT_TRUE(settleUntil([&] { return !auth.states.empty() && auth.states.back() != 2; }));
  EXPECT_EQ(place->found, 1);
  EXPECT_EQ(auth.states, (std::vector<int>{2, 1}));

  auto& config = RIVOzavConfig::sharedInstance();
  // The client is looked up by the CNC server URL, so it uses the gateway channel the delegate
  // configured.
  auto& client = RIVOzavApiClient::sharedRestLibInstanceForURL(config.serverUrlCNC());
  RIVOzavRequestInfo info;
  info.url = config.serverUrlCNC() + "/tenants/T/sites/S/meshes/M/devices/5/models/power/messages/set_state";
  info.method = "POST";
  info.body = Json{{"state", "On"}};
  info.headerParameters = platform::Headers{{"ZuzozevApplicationCode", "app-1"}};
  info.requestContentType = "application/vnd.zuzozev.vd08r16+json";
  info.responseContentType = "application/vnd.zuzozev.vd08r16+json";
  auto accepted = std::make_shared<rest_test::Outcome>();
  client.getResponseDictionaryFromRequest(info, rest_test::recordInto(accepted));
  ASSERT_TRUE(settleUntil([&] { return accepted->calls > 0; }));
  ASSERT_FALSE(accepted->error) << accepted->error->localizedDescription();
  // A 202 means the gateway accepted the call for later; its reply holds the link that is polled
  // next.
  EXPECT_EQ(accepted->response->statusCode, 202);

  std::vector<RIVOzavMessagePtr> replies;
  // The link handler follows the status link from the 202 reply and hands the original request id
  // back to the callback with each reply.
  RIVOzavRespLinkHandler::sharedInstance().responseWithApiClient(
      client, *RIVOzavResponseLink::initWithValues(*accepted->reply),
      [&](int64_t id, RIVOzavMessagePtr reply, std::optional<platform::Error> error,
          std::shared_ptr<RIVOzavErrorResponse>) {
        EXPECT_EQ(id, accepted->requestId);
        EXPECT_FALSE(error);
        replies.push_back(reply);
      },
      rest_test::TransferEnvelope::descriptor(), "application/vnd.zuzozev.vd08r16+json", *info.headerParameters,
      accepted->requestId, false);
  // After two seconds the gateway has seen only the POST and one status GET, with nothing left
  // queued, and no reply has arrived yet.
  runFor(2);
  ASSERT_TRUE(settleUntil([&] { return gateway.requests().size() == 2 && RIVOzavApiClient::pendingRequestsQueueCapicity() == 0; }));
  EXPECT_TRUE(replies.empty());  // still pending
  // Twelve more seconds let the next status request run and bring back the completed status.
  runFor(12);
  ASSERT_TRUE(settleUntil([&] { return !replies.empty(); }));
  ASSERT_TRUE(replies[0]);
  EXPECT_EQ(replies[0]->asDictionary()["status"], "Completed");

  auto requests = gateway.requests();
  // The gateway saw the POST, the GET on /cnc/status/1 and one more request, each of them sealed.
  ASSERT_EQ(requests.size(), 3u);
  for (const auto& r : requests) EXPECT_TRUE(r.sealed);
  EXPECT_EQ(requests[1].method, "GET");
  EXPECT_EQ(requests[1].url, "/cnc/status/1");
  mesh.removeDelegate(&auth);
  gateway.stop();
}

}  // namespace
