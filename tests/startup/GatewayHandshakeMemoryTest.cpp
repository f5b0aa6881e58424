// A gateway handshake leaves nothing of its keys once the user signs out:
// the place's gateway is found on the home network, the phone authenticates
// to it with the network key (reversed) and the gateway's DHM key (reversed),
// and after the sign-out neither key stands anywhere in the process's memory,
// live or freed. The simulated gateway runs in a process of its own (it holds
// both keys): every copy the scan finds is the application's.
#include "DemoHomeFixture.hpp"
#include "SecretCounts.hpp"
#include "mesh/app/DIZAppStateManager.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
#include "mesh/client_restful/impl/DIZNetService.hpp"
#include "mesh/client_restful/impl/RIVOzavAuthenticationApi.hpp"
#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "platform/Crypto.hpp"
#include "platform/FileManager.hpp"
#include "platform/SecureClear.hpp"
#include "sim/gateway/SimulatedGateway.hpp"
#include "support/PeerProcess.hpp"
#include "support/ProcessMemory.hpp"

namespace app_test {
namespace {

using platform::Bytes;
using razad_test::MaskedSecret;

// The keys the gateway shares with the phone, as hex text (never as the raw
// bytes the scan looks for).
constexpr const char* kNetworkKeyVariable = "RAZAD_TEST_GATEWAY_NETWORK_KEY";
constexpr const char* kDhmKeyVariable = "RAZAD_TEST_GATEWAY_DHM_KEY";
constexpr const char* kGatewayPort = "gateway.txt";
constexpr const char* kGatewayUuid = "6D1C3A52-8E0B-4F6A-9C1D-2B7E4F9A0C11";

// A network key of this run, from a new pass phrase handed to the mesh
// library as the sign-in hands it: the demo home's own is held by its
// simulated nodes and gateway in this process.
void useNewNetworkKey() {
  auto random = platform::crypto::randomBytes(20);
  const platform::SecretText passPhrase(platform::toHex(random));
  platform::clearBytes(random);
  MeshServiceApi::sharedInstance().setNetworkPassPhrase(passPhrase);
}

// `bytes` masked, by its two halves (each looked for on its own: a freed copy
// whose first bytes the allocator overwrote still holds the second).
std::pair<MaskedSecret, MaskedSecret> maskedHalves(platform::ByteView bytes) {
  std::string plain(bytes.begin(), bytes.end());
  return halves(MaskedSecret::take(plain));
}

// The gateway's DHM key by its halves, masked: as its record holds it and as
// the handshake uses it (reversed).
struct DhmKeyHalves {
  std::pair<MaskedSecret, MaskedSecret> stored, reversed;
};

// The child: the place's gateway with the keys its parent gave, its port
// written for the parent, served for as long as the parent lives.
class GatewayProcess : public razad_test::AppTest {};

TEST_F(GatewayProcess, ServesWhileItsParentLives) {
  const char* folder = razad_test::PeerProcess::folderGiven();
  const char* networkKey = std::getenv(kNetworkKeyVariable);
  const char* dhmKey = std::getenv(kDhmKeyVariable);
  if (!folder || !networkKey || !dhmKey) GTEST_SKIP() << "run by the tests of GatewayHandshakeMemoryTest";
  sim::SimulatedGateway::Options options;
  options.gatewayUUID = kGatewayUuid;
  ASSERT_TRUE(platform::fromHex(networkKey, options.networkKey) && platform::fromHex(dhmKey, options.dhmKey));
  sim::SimulatedGateway gateway(std::move(options));
  gateway.start();
  ASSERT_TRUE(platform::FileManager::writeAtomically(std::string(folder) + "/" + kGatewayPort,
                                                     std::to_string(gateway.port()) + "\n"));
  razad_test::PeerProcess::serveUntilParentEnds();
  gateway.stop();
}

class GatewayHandshakeMemoryTest : public DemoHomeFixture {
 protected:
  void TearDown() override {
    gateway_.reset();
    DemoHomeFixture::TearDown();
  }

  // The place's gateway, as the place's download stores it: on this machine,
  // served by a gateway process that shares the place's network key and a
  // new DHM key. Its DHM key; none when the gateway did not start.
  std::optional<DhmKeyHalves> placeGateway() {
    // Whole blocks of the random source: it keeps the last part of a block it
    // gave in part (here the key's last bytes) until its next call.
    Bytes key = platform::crypto::randomBytes(32);
    key.resize(24);
    Bytes reversed(key.rbegin(), key.rend());
    DhmKeyHalves masked{maskedHalves(key), maskedHalves(reversed)};
    std::string networkKeyText = platform::toHex(DIZDeviceManager::sharedInstance().getReverseNetworkKeyHash());
    std::string dhmKeyText = platform::toHex(reversed);
    platform::clearBytes(reversed);
    gateway_.emplace();
    const bool started = gateway_->start("GatewayProcess.ServesWhileItsParentLives",
                                         {{kNetworkKeyVariable, networkKeyText}, {kDhmKeyVariable, dhmKeyText}});
    platform::clearText(networkKeyText);
    platform::clearText(dhmKeyText);
    const auto port = started ? gateway_->lines(kGatewayPort) : std::nullopt;
    const auto place = selectedPlace();
    if (!port || port->empty() || !place) {
      platform::clearBytes(key);
      return std::nullopt;
    }
    auto gateway = DIZDatabaseManager::sharedInstance().managedObjectContext().insertNewObject("DIZGatewayEntity");
    gateway->setValue("uuid", kGatewayUuid);
    gateway->setValue("host", "127.0.0.1");
    gateway->setValue("port", std::stoi(port->front()));
    gateway->setValue("state", 2);
    gateway->setValue("dhmKey", platform::Value(std::move(key)));
    platform::clearBytes(key);
    place->addObject("gateways", gateway);
    return masked;
  }

  // The place the mesh library works on: the one selected, else the home's
  // place in the mesh store, selected.
  static DIZManagedObject::Ptr selectedPlace() {
    auto& state = DIZAppStateManager::sharedInstance();
    if (state.selectedPlace()) return state.selectedPlace();
    const auto places = DIZDatabaseManager::sharedInstance().fetchObjectsWithEntityName("DIZPlaceEntity");
    if (places && !places->empty()) state.setSelectedPlace(places->front());
    return state.selectedPlace();
  }

  // The gateway found on the home network, as its browser reports it.
  static void findGateway() {
    const std::string uuid = kGatewayUuid;
    auto service = std::make_shared<DIZGatewayNetService>(
        "Gateway", std::vector<Bytes>{}, std::map<std::string, Bytes>{{"gw_uuid", Bytes(uuid.begin(), uuid.end())}});
    DIZAppStateManager::sharedInstance().didFindService(service);
  }

  std::optional<razad_test::PeerProcess> gateway_;
};

TEST_F(GatewayHandshakeMemoryTest, AHandshakeLeavesNothingOfItsKeysOnceSignedOut) {
  auto delegate = launch();
  ASSERT_EQ(shownScene(), "HomeTabBarController");
  useNewNetworkKey();
  const auto dhmKey = placeGateway();
  ASSERT_TRUE(dhmKey);
  const auto& registry = DIZDeviceManager::sharedInstance();
  const auto networkKey = maskedHalves(registry.getNetworkKeyHash());
  const auto reversedNetworkKey = maskedHalves(registry.getReverseNetworkKeyHash());

  findGateway();
  auto& handshake = RIVOzavAuthenticationApi::sharedInstance();
  ASSERT_TRUE(runUntil([&] { return handshake.getAuthenticationState() != RIVOzavAuthenticationApi::kInProgress; },
                       "the handshake's end"));
  ASSERT_EQ(handshake.getAuthenticationState(), RIVOzavAuthenticationApi::kAuthenticated);
  drain();
  const std::vector<Named> secrets{{"DHM key first half", &dhmKey->stored.first},
                                   {"DHM key second half", &dhmKey->stored.second},
                                   {"reversed DHM key first half", &dhmKey->reversed.first},
                                   {"reversed DHM key second half", &dhmKey->reversed.second},
                                   {"network key first half", &networkKey.first},
                                   {"network key second half", &networkKey.second},
                                   {"reversed network key first half", &reversedNetworkKey.first},
                                   {"reversed network key second half", &reversedNetworkKey.second}};
  // Only the copies held for the session stand: the gateway's record holds
  // the DHM key, the handshake its reversed form and the reversed network key
  // (for the session's renewals), the mesh library the network key in both
  // forms. Each half of each key is one place.
  const std::vector<size_t> expected{1, 1, 1, 1, 1, 1, 2, 2};
  EXPECT_EQ(printCounts(secrets, "after the handshake"), expected);

  ASSERT_TRUE(signOutToLogin(*delegate));
  expectNoneLeft(secrets, "after sign-out");
}

}  // namespace
}  // namespace app_test
