// The application state: the default place, restoring the selected place,
// the bearer switch table with the REST client's servers, the reactions to
// the authentication state, and gateway discovery.
#include "MeshAppFixture.hpp"
#include "mesh/app/DIZPassPhraseSource.hpp"
#include "mesh/client_restful/impl/DIZNetService.hpp"
#include "mesh/client_restful/impl/DIZNetServiceBrowser.hpp"
#include "platform/NetService.hpp"
#include "mesh/client_restful/impl/RIVOzavConfig.hpp"
#include "mesh/client_restful/impl/ZUZOzevUserManager.hpp"
#include "mesh/core/MeshCloudClient.hpp"
#include "platform/Reachability.hpp"
#include "platform/Settings.hpp"
#include "support/ScopedSeam.hpp"

namespace mesh_app_test {
namespace {

using platform::Bytes;
using platform::Value;

// The mesh cloud client as the service sees it, recording the handshakes asked for.
class RecordingCloudClient : public MeshCloudClient {
 public:
  std::string meshId() const override { return "mesh-1"; }
  void setMeshId(const std::string&) override {}
  // Keeps the bearer so that setBearerType reads back.
  int bearerType() const override { return bearer; }
  void setBearerType(int type) override { bearer = type; }
  std::string applicationId() const override { return ""; }
  std::string tenantId() const override { return ""; }
  std::string siteId() const override { return ""; }
  // Records only the client id and key for each handshake asked for. The completion is never
  // called, so no authentication state follows from it.
  void startAuthentication(const std::string& clientId, const std::string&, const Bytes& dhmKey, const Bytes&,
                           std::function<void(int)>) override {
    handshakes.emplace_back(clientId, dhmKey);
  }
  void forgetAuthentication() override {}
  void blacklistDevice(const std::string&, const std::string&, const std::string&, const std::string&,
                       const std::string&, const std::string&, const Value&, const std::vector<int>&,
                       std::function<void(const std::optional<platform::Error>&)>) override {}
  void blacklistDeviceStateRequest(const std::string&, const std::string&, const std::string&, const std::string&,
                                   const std::string&, std::function<void(const platform::Error&)>,
                                   std::function<void(const Value&)>) override {}
  int bearer = 0;
  std::vector<std::pair<std::string, Bytes>> handshakes;
};

// Returns phrase as set; it has no phrase unless a test sets one.
struct FixedPassPhrase : DIZPassPhraseSource {
  std::optional<platform::SecretText> generatePhaprase() override { return phrase; }
  std::optional<platform::SecretText> phrase;
};

class DIZAppStateManagerTest : public MeshAppFixture {
 protected:
  DIZAppStateManager& state() { return DIZAppStateManager::sharedInstance(); }
  DIZDatabaseManager& store() { return DIZDatabaseManager::sharedInstance(); }
  RIVOzavConfig& rest() { return RIVOzavConfig::sharedInstance(); }

  // The default place selected, with one gateway on the home network.
  void placeWithGateway() {
    state().createDefaultPlace();
    state().setupPlace();
    gateway = store().managedObjectContext().insertNewObject("DIZGatewayEntity");
    gateway->setValue("uuid", "gw-1");
    gateway->setValue("host", "127.0.0.1");
    gateway->setValue("port", 8080);
    gateway->setValue("state", 2);
    gateway->setValue("dhmKey", Bytes{1, 2, 3});
    state().selectedPlace()->addObject("gateways", gateway);
    client = std::make_shared<RecordingCloudClient>();
    // The cloud client is installed after the place exists, so discovery in the tests can
    // authenticate through it.
    MeshServiceApi::sharedInstance().setCloudClient(client);
  }
  void findGateway(const std::string& uuid) {
    // The gateway's uuid travels as bytes under the TXT key gw_uuid, and didFindService matches it
    // against the saved gateways.
    auto service = std::make_shared<DIZGatewayNetService>(
        "gw", std::vector<Bytes>{}, std::map<std::string, Bytes>{{"gw_uuid", Bytes(uuid.begin(), uuid.end())}});
    state().didFindService(service);
  }

  DIZManagedObject::Ptr gateway;
  std::shared_ptr<RecordingCloudClient> client;
};

TEST_F(DIZAppStateManagerTest, FirstStartMakesOneRememberedDefaultPlace) {
  FixedPassPhrase source;
  source.phrase = "derived phrase";
  razad_test::ScopedSeam<DIZPassPhraseSeam> swap(&source);
  state().createDefaultPlace();
  // A second call must not add a place.
  state().createDefaultPlace();
  auto places = store().fetchObjectsWithEntityName("DIZPlaceEntity");
  ASSERT_EQ(places->size(), 1u);
  auto place = places->at(0);
  EXPECT_EQ(place->valueForKey("name"), Value("iOSHouse"));
  EXPECT_EQ(place->valueForKey("owner"), Value("My place"));
  EXPECT_EQ(place->valueForKey("color"), Value(-14575885));
  EXPECT_EQ(place->valueForKey("iconID"), Value(8));
  EXPECT_EQ(place->valueForKey("hostControllerID"), Value(32768));
  EXPECT_EQ(place->valueForKey("passPhrase"), Value("derived phrase"));
  // The new place has already been saved.
  EXPECT_FALSE(store().managedObjectContext().hasChanges());

  state().setupPlace();
  EXPECT_EQ(state().selectedPlace(), place);
  ASSERT_TRUE(store().settingsForCurrentlySelectedPlace());
  EXPECT_EQ(store().settingsForCurrentlySelectedPlace()->valueForKey("cloudMeshID"),
            Value(ZUZOzevUserManager::sharedInstance().meshId()));
}

TEST_F(DIZAppStateManagerTest, HearsThePlaceStoresSavesForItsLife) {
  auto& center = platform::NotificationCenter::defaultCenter();
  const size_t before = center.observerCount(DIZManagedObjectContext::kDidSaveNotification);
  {
    // The instance starts observing saves when built and must stop when destroyed, so the count
    // returns to its earlier value.
    DIZAppStateManager own;
    EXPECT_EQ(center.observerCount(DIZManagedObjectContext::kDidSaveNotification), before + 1);
  }
  EXPECT_EQ(center.observerCount(DIZManagedObjectContext::kDidSaveNotification), before);
}

TEST_F(DIZAppStateManagerTest, WithoutAPassPhraseSourceNoEmptyPhraseIsStored) {
  FixedPassPhrase source;
  // An empty phrase is stored as null rather than as an empty string.
  source.phrase = "";
  razad_test::ScopedSeam<DIZPassPhraseSeam> swap(&source);
  state().createDefaultPlace();
  EXPECT_TRUE(store().fetchObjectsWithEntityName("DIZPlaceEntity")->at(0)->valueForKey("passPhrase").isNull());
}

TEST_F(DIZAppStateManagerTest, RestBearersNeedTheMeshCloudClient) {
  state().createDefaultPlace();
  state().setupPlace();
  // Bearers 1 (gateway) and 2 (cloud) both fail here because placeWithGateway was not used and no
  // cloud client is installed. The bearer stays at 0.
  for (int64_t bearer : {1, 2}) {
    auto error = state().switchConnectionForSelectedBearerType(bearer);
    ASSERT_TRUE(error);
    EXPECT_NE(error->localizedDescription().find("mesh cloud client"), std::string::npos);
    EXPECT_EQ(state().bearerType(), 0);
  }
}

TEST_F(DIZAppStateManagerTest, GatewayBearerSetsUpControlAndSecurityAndAuthenticates) {
  placeWithGateway();
  findGateway("gw-1");
  ASSERT_EQ(state().currentGateway(), gateway);
  // Finding the saved gateway both selects it and starts one handshake. The auth URL is built from
  // its host and port.
  ASSERT_EQ(client->handshakes.size(), 1u);  // discovery authenticates at once
  EXPECT_EQ(rest().serverUrlAuth(), "http://127.0.0.1:8080/cgi-bin/zuzozev/security");

  // Switching to the gateway bearer points control at the gateway, sets BLE connect mode 0,
  // releases the central manager and starts a second handshake with the byte-reversed key.
  EXPECT_FALSE(state().switchConnectionForSelectedBearerType(1));
  EXPECT_EQ(state().bearerType(), 1);
  EXPECT_EQ(rest().serverUrlCNC(), "http://127.0.0.1:8080/cgi-bin/zuzozev/cnc");
  EXPECT_EQ(rest().connectionChannel(), kRIVOzavChannelGateway);
  EXPECT_EQ(ZUZozevSettings::sharedInstance().getBleConnectMode(), 0);
  EXPECT_EQ(MeshServiceApi::sharedInstance().getActiveBearer(), 1);
  EXPECT_FALSE(DIZBluetoothLE::sharedInstance().centralManager());
  EXPECT_EQ(ZUZOzevUserManager::sharedInstance().applicationId(), "7c2f5a90-3bd1-4e6a-9f08-c41e6b2d73a5");
  ASSERT_EQ(client->handshakes.size(), 2u);
  EXPECT_EQ(client->handshakes[1].first, "00000000-0000-4000-8000-000000000000");
  EXPECT_EQ(client->handshakes[1].second, (Bytes{3, 2, 1}));  // the key byte-reversed

  // Completed: only the control server again. Expired: a new handshake.
  rest().setServerUrl(kRIVOzavServerCNC, "http", "other", "1", "/x", 0);
  rest().setServerUrl(kRIVOzavServerAuth, "http", "other", "1", "/x", 0);
  // State 1 restores only the control URL. State 3 asks for another handshake, and state 2 asks
  // for none.
  state().didNotifyAuthenticationState(1);
  EXPECT_EQ(rest().serverUrlCNC(), "http://127.0.0.1:8080/cgi-bin/zuzozev/cnc");
  EXPECT_EQ(rest().serverUrlAuth(), "http://other:1/x");
  state().didNotifyAuthenticationState(3);
  EXPECT_EQ(client->handshakes.size(), 3u);
  state().didNotifyAuthenticationState(2);
  EXPECT_EQ(client->handshakes.size(), 3u);
}

TEST_F(DIZAppStateManagerTest, CloudBearerSetsUpOnlyTheCloudControlServer) {
  platform::Settings::set(DIZAppStateManager::kCloudHostSetting, "127.0.0.1");
  platform::Settings::set(DIZAppStateManager::kApplicationCodeSetting, "app-code");
  placeWithGateway();
  state().globalCloudHost = "127.0.0.1";
  const std::string auth = rest().serverUrlAuth();
  // The cloud bearer uses https on port 443 with the setting's host. It leaves the auth server as
  // it was and asks for no handshake.
  EXPECT_FALSE(state().switchConnectionForSelectedBearerType(2));
  EXPECT_EQ(rest().serverUrlCNC(), "https://127.0.0.1:443/zuzozev/cnc");
  EXPECT_EQ(rest().serverUrlAuth(), auth);
  EXPECT_EQ(rest().connectionChannel(), kRIVOzavChannelCloud);
  EXPECT_EQ(ZUZOzevUserManager::sharedInstance().applicationId(), "app-code");
  EXPECT_TRUE(client->handshakes.empty());

  // Back to Bluetooth: a new central, connect mode 2, the REST servers as they were.
  EXPECT_FALSE(state().switchConnectionForSelectedBearerType(0));
  EXPECT_TRUE(DIZBluetoothLE::sharedInstance().centralManager());
  EXPECT_EQ(DIZBluetoothLE::sharedInstance().bleDelegate(), &state());
  EXPECT_EQ(ZUZozevSettings::sharedInstance().getBleConnectMode(), 2);
  EXPECT_EQ(MeshServiceApi::sharedInstance().getActiveBearer(), 0);
  EXPECT_EQ(rest().serverUrlCNC(), "https://127.0.0.1:443/zuzozev/cnc");
}

TEST_F(DIZAppStateManagerTest, GatewayTableForEveryModeAndUnknownGatewaysChangeNothing) {
  placeWithGateway();
  // An unsaved uuid selects nothing and asks for no handshake.
  findGateway("gw-unknown");
  EXPECT_FALSE(state().currentGateway());
  EXPECT_TRUE(client->handshakes.empty());
  findGateway("gw-1");
  // Endpoint 1 with mode 0 sets the config server from the gateway. Endpoint 0 with mode 2 sets
  // the auth server slot to the cloud control address.
  state().setupCloudWithEndpoint(1, 0);
  EXPECT_EQ(rest().serverUrlConfig(), "http://127.0.0.1:8080/cgi-bin/zuzozev/config");
  state().globalCloudHost = "127.0.0.1";
  state().setupCloudWithEndpoint(0, 2);
  EXPECT_EQ(rest().serverUrlAuth(), "https://127.0.0.1:443/zuzozev/cnc");
  EXPECT_EQ(state().getAvaialableBearersList(), (std::vector<std::string>{"Bluetooth", "Gateway"}));
  gateway->setValue("state", 3);
  EXPECT_EQ(state().getAvaialableBearersList(), (std::vector<std::string>{"Bluetooth", "Gateway", "Cloud"}));
  EXPECT_TRUE(state().isGatewayAlreadySaved("gw-1"));
  EXPECT_FALSE(state().isGatewayAlreadySaved("gw-2"));
}

TEST_F(DIZAppStateManagerTest, OnlyWiFiRestartsTheGatewayBrowse) {
  placeWithGateway();
  state().connectivityCheck();
  // The browse finds what is published from now on only when it restarts.
  platform::NetServiceRecord record;
  record.name = "gw";
  record.type = DIZAppStateManager::kGatewayServiceType;
  record.domain = DIZAppStateManager::kGatewayServiceDomain;
  record.txtRecord = {{"gw_uuid", Bytes{'g', 'w', '-', '1'}}};
  // The browse is stopped before publishing, so only a restart can find this record.
  DIZNetServiceBrowser::sharedInstance().stopBrowsing();
  platform::NetServiceDirectory::shared().publish(record);
  platform::NetworkState cellular;
  cellular.reachable = true;
  cellular.kind = platform::ConnectionKind::Cellular;
  platform::Reachability::shared().setState(cellular);
  // On cellular the browse does not restart, so after 11 seconds no gateway is found. On WiFi it
  // is found within the same wait.
  runFor(11);
  EXPECT_FALSE(state().currentGateway());
  platform::NetworkState wifi = cellular;
  wifi.kind = platform::ConnectionKind::WiFi;
  platform::Reachability::shared().setState(wifi);
  runFor(11);
  EXPECT_EQ(state().currentGateway(), gateway);
  platform::NetServiceDirectory::shared().unpublish("gw", record.type, record.domain);
  // Restores the published services and the real network state for the tests that follow.
  platform::Reachability::shared().useSystemState();
}

}  // namespace
}  // namespace mesh_app_test
