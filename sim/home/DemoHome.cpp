#include "sim/home/DemoHome.hpp"
#include "app/model/StoredKeys.hpp"
#include "sim/home/DemoImages.hpp"
#include "sim/home/DemoPlace.hpp"
#include "sim/cloud/WifiFanPeers.hpp"
#include "sim/home/DemoWifiFans.hpp"
#include "sim/home/DemoAccessPoint.hpp"
#include "sim/home/DemoGateway.hpp"
#include "sim/radio/SimMeshGateway.hpp"

#include "app/model/CurrentPlace.hpp"
#include "app/model/Parser.hpp"
#include "cache/CacheManager.hpp"
#include "cloud/CloudSettings.hpp"
#include "connectivity/PassphraseParameters.hpp"
#include "connectivity/PassphraseUtil.hpp"
#include "mesh/app/MeshStoreSeams.hpp"
#include "mesh/core/DIZMASP.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "platform/Keychain.hpp"
#include "platform/Reachability.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Settings.hpp"
#include "platform/URLSession.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ble/BleRadio.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/StringExtensions.hpp"

namespace sim {
namespace {

constexpr const char* kHomeWifi = "Demo Home Wi-Fi";
constexpr double kBridgeAdvertisingSeconds = 1.0;
// The pass-phrase values the cloud hands the homeowner at sign-in.
constexpr int64_t kPassphraseRandomPos = 3;
constexpr const char* kPassphraseSalt = "salt";
constexpr const char* kPassphraseHashSalt = "hashSalt";
// A batten's state when the demo starts: mid white, full level.
constexpr uint8_t kBattenWhite = 0x7F;
constexpr uint8_t kBattenLevel = 100;

platform::Bytes reversed(platform::Bytes bytes) { return platform::Bytes(bytes.rbegin(), bytes.rend()); }

}  // namespace

DemoHome::DemoHome() : cloud_(std::make_unique<SimulatedCloud>()), radio_(SimRadio::create()), air_(SimMeshAir::create()) {}

DemoHome::~DemoHome() { stop(); }

const std::vector<DemoDevice>& DemoHome::devices() {
  static const std::vector<DemoDevice> list{
      {"switchBoard", "Living Room Board", "Living Room", 0x0011},
      {"batten", "Living Room Batten", "Living Room", 0x0021},
      {"switchBoard", "Kitchen Board", "Kitchen", 0x0012},
      {"fan", "Kitchen Fan", "Kitchen", 0x0031},
      {"gateway", "Home Gateway", "Kitchen", SimMeshGateway::kMeshAddress},
      {"switchBoard", "Bedroom Board", "Bedroom", 0x0013},
      {"batten", "Bedroom Batten", "Bedroom", 0x0022},
      {"fan", "Bedroom Fan", "Bedroom", 0x0032},
      {"switchBoard", "Study Board", "Study", 0x0014},
  };
  return list;
}

// The place's pass phrase: what a phone signed in as the homeowner builds
// from the pass-phrase values of its sign-in.
std::string DemoHome::meshPassPhrase() {
  return PassphraseUtil::assemble(platform::Settings::string(PassphraseUtil::kBaseTextSetting, ""),
                                  kPassphraseRandomPos, kPassphraseSalt, kPassphraseHashSalt)
      .text();
}

void DemoHome::start() {
  loadDemoImages();
  cloud_->start();
  userUuid_ = cloud_->addUser(kUserName, sha512(kPassword), "Demo", "owner@demo.home.invalid");
  std::vector<SimWifiFan> wifiFans;
  placeUuid_ = cloud_->withData([this, &wifiFans](CloudData& data) {
    auto user = data.user(userUuid_);
    user->passphraseRandomPos = kPassphraseRandomPos;
    user->passphraseSalt = kPassphraseSalt;
    user->passphraseHashSalt = kPassphraseHashSalt;
    user->profilePicture = platform::bytesOf("\xFF\xD8\xFF\xE0 demo homeowner");  // a picture in the cloud
    auto place = makeDemoPlace([&data] { return data.newUuid(); }, userUuid_, kPlaceName);
    wifiFans = addDemoWifiFans(place, [&data] { return data.newUuid(); });
    const std::string uuid = place["uuid"];
    data.places[uuid] = place;
    return uuid;
  });
  const std::vector<SimWifiFan> fanPeers = wifiFans;
  wifiFans_ = SimulatedWifiFans::install(*cloud_, std::move(wifiFans));
  addWifiFanPeers(*cloud_, wifiFans_, fanPeers);
  platform::Settings::set(cloud_settings::kBaseUrl, cloud_->apiBaseUrl());
  platform::Settings::set(cloud_settings::kCertificatesDir, cloud_->certificateFolder());
  platform::Settings::set(Reachability::kProbeUrlSetting, cloud_->origin() + "/");
  // The probe goes through the shared session, which must trust the cloud's certificate.
  platform::URLSessionConfiguration probe;
  probe.anchorCertificatePaths = {cloud_->certificate().certificatePath};
  platform::URLSession::configureShared(probe);
  accessPoint_ = startDemoAccessPoint(*cloud_, wifiFans_);
  platform::Reachability::shared().setState(
      {.reachable = true, .kind = platform::ConnectionKind::WiFi, .flags = platform::Reachability::kReachable,
       .ssid = kHomeWifi, .bssid = "02:00:00:00:00:01"});

  const auto key = reversed(*DIZMASP::sha256OfNetworkKey(meshPassPhrase()));
  const platform::Bytes iv(8, 0);
  // Every device of the place, and the installer's boards of the second
  // homeowner's (who shares the pass phrase): a board with its loads' channels.
  std::vector<DemoDevice> meshDevices = devices();
  meshDevices.insert(meshDevices.end(), DemoNewcomers::boards().begin(), DemoNewcomers::boards().end());
  for (const auto& device : meshDevices) {
    if (device.kind == "gateway") continue;  // its node is the gateway's mesh side, below
    auto node = std::make_unique<SimMeshNode>(device.deviceId, air_, key, iv);
    if (device.kind == "switchBoard") {
      node->models().device().makeSwitchBoard(demoBoardChannels(device.name));
    } else if (device.kind == "batten") {
      node->models().device().makeBatten(kBattenWhite, kBattenWhite, kBattenLevel);
    }
    nodes_[device.deviceId] = std::move(node);
  }
  // The gateway starts offline, so the phone takes the Bluetooth road at once;
  // `peer gateway back` brings it up, and from then on it relays the cloud's
  // switch commands to the boards and reports their states back.
  gateway_ = std::make_unique<DemoGateway>(*cloud_, SimulatedHubGateway::forPlace(*cloud_, placeUuid_, /*quiet=*/true),
                                           /*quiet=*/true, air_, key, iv);
  for (const char* id : {"BRIDGE-1", "BRIDGE-2"}) {
    auto bridge = std::make_shared<SimBridge>(id, std::string("Bridge ") + id[7], air_);
    radio_->add(bridge);
    bridge->startAdvertising(kBridgeAdvertisingSeconds);
    bridges_.push_back(bridge);
    // Quiet, a bridge is as one switched off: out of the phone's range, its link gone.
    std::weak_ptr<SimRadio> radio = radio_;
    cloud_->peers().add(id, [radio, identifier = std::string(id)](bool quiet) {
      platform::RunLoop::main().post([radio, identifier, quiet] {
        if (auto r = radio.lock()) r->setInRange(identifier, !quiet);
      });
    });
  }
  newcomers_ = std::make_unique<DemoNewcomers>(*cloud_, air_, userUuid_);
  platform::BleRadio::setShared(radio_);
}

void DemoHome::stop() {
  if (platform::BleRadio::shared() == radio_) platform::BleRadio::setShared(nullptr);
  for (auto& bridge : bridges_) bridge->stopAdvertising();
  cloud_->stop();
}

SimMeshNode* DemoHome::node(uint16_t deviceId) const {
  if (gateway_ && deviceId == SimMeshGateway::kMeshAddress) return &gateway_->mesh().node();
  auto it = nodes_.find(deviceId);
  return it == nodes_.end() ? nullptr : it->second.get();
}

platform::Json DemoHome::place() const {
  return cloud_->withData([this](CloudData& data) { return data.places.at(placeUuid_); });
}

void DemoHome::storeSession(const std::string& viewType) const {
  PassphraseParameters::store(kPassphraseRandomPos, kPassphraseSalt, kPassphraseHashSalt);
  auto& keychain = platform::Keychain::shared();
  keychain.set(keychain_item::kUserName, kUserName);
  keychain.set(keychain_item::kPassword, sha512(kPassword));
  setCurrentPlaceUid(placeUuid_);
  auto& defaults = platform::UserDefaults::standard();
  defaults.set(user_default::kUserUid, userUuid_);
  defaults.set(user_default::kViewType, viewType);
  defaults.set(user_default::kIsBleDeviceExist, true);
  defaults.set(user_default::kIsGatewayExist, true);
  MeshServiceApi::sharedInstance().setNetworkPassPhrase(meshPassPhrase());
  // The place as the sign-in fetched it: in the mesh store and, queued, in the cache.
  // The parser reaches the mesh store through the seam an application's start
  // registers: registered here too, so the place is stored whether or not an
  // application started before in this process.
  registerMeshStoreSeams();
  auto parsed = Parser::shared().parsePlace(place());
  CacheManager::shared().setupDatabase();
  CacheManager::shared().savePlace(CacheManager::Places{parsed}, [](bool) {});
}

std::string DemoHome::welcome() {
  return std::string("Demo home \"") + kPlaceName + "\": sign in as " + kUserName + " with the password " +
         kPassword + ".";
}

}  // namespace sim
