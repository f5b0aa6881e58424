/*
 * Coordinates the app's shared mesh state from one resettable singleton: the selected place, the
 * chosen bearer and the gateway in use. Construction starts gateway browsing, registers with the
 * mesh service and watches store saves. setupPlace selects the remembered place and loads its pass
 * phrase or network key. switchConnectionForSelectedBearerType turns the BLE central on or off
 * and, for gateway and cloud, points the REST client at servers through setupCloudWithEndpoint.
 * The gateway path needs currentGateway_, which is set only when browsing finds a service whose
 * UUID matches one of the selected place's gateways. That match then sets up the security server
 * and starts authentication, and completed authentication sets up the control server.
 */
#include "mesh/app/DIZAppStateManager.hpp"

#include "mesh/app/DIZDatabaseManager.hpp"
#include "mesh/app/DIZDevicesManager.hpp"
#include "mesh/app/DIZPassPhraseSource.hpp"
#include "mesh/app/DIZPersistentStoreCoordinator.hpp"
#include "mesh/app/DIZUtilities.hpp"
#include "mesh/app/DIZWatchManager.hpp"
#include "mesh/app/ZUZozevSettings.hpp"
#include "mesh/client_restful/impl/DIZNetServiceBrowser.hpp"
#include "mesh/client_restful/impl/RIVOzavConfig.hpp"
#include "mesh/client_restful/impl/ZUZOzevUserManager.hpp"
#include "mesh/core/MeshError.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "platform/Log.hpp"
#include "platform/Reachability.hpp"
#include "platform/SecureClear.hpp"
#include "platform/Settings.hpp"
#include "platform/Singletons.hpp"
#include "platform/ui/Screen.hpp"

namespace {

constexpr const char* kStateLogChannel = "DIZAppStateManager";
// Appended to each authentication log line.
constexpr const char* kAuthMethodName = "-[DIZAppStateManager didNotifyAuthenticationState:]";
constexpr const char* kDefaultPlaceName = "iOSHouse";
constexpr const char* kDefaultPlaceOwner = "My place";
constexpr const char* kDefaultPlaceColor = "#2196f3";
constexpr int64_t kDefaultPlaceIcon = 8;
// Stored as the default place's "hostControllerID".
constexpr int64_t kPhoneControllerId = 32768;  // the phone's own mesh id
constexpr int32_t kConnectModeBluetooth = 2;  // bridges the roaming may connect
constexpr int32_t kConnectModeNone = 0;
constexpr const char* kGatewayCgiBase = "/cgi-bin";
constexpr const char* kCloudHttpsPort = "443";
constexpr int64_t kGatewayStateLocal = 2;  // reachable on the home network
// The gateway "state" values: 3 enables both the gateway and the cloud bearer, 2 only the gateway.
constexpr int64_t kGatewayStateCloud = 3;  // reachable through the mesh cloud

void logState(const std::string& text) { platform::Log::write(kStateLogChannel, text); }

// Any other mode gives nullptr. setupCloudWithEndpoint then stops after updating the tenant, site
// and mesh ids, without configuring a server.
const char* basePathFor(uint64_t mode) {
  switch (mode) {
    case DIZAppStateManager::kConfigurationMode:
      return "/zuzozev/config";
    case DIZAppStateManager::kControlMode:
      return "/zuzozev/cnc";
    case DIZAppStateManager::kSecurityMode:
      return "/zuzozev/security";
    default:
      return nullptr;
  }
}

// Server kind of the REST client for a mode: control 0, configuration 1, security 2.
int64_t serverKindFor(uint64_t mode) {
  // Any mode that is neither configuration nor control is mapped to the security server.
  return mode == DIZAppStateManager::kConfigurationMode ? kRIVOzavServerConfig
         : mode == DIZAppStateManager::kControlMode     ? kRIVOzavServerCNC
                                                         : kRIVOzavServerAuth;
}

std::optional<std::string> stringAt(const platform::Value& v) {
  if (const auto* s = v.asString()) return *s;
  return std::nullopt;
}

}  // namespace

// Forwards the service browser's reports to the shared state manager; holds
// nothing, so a reset of the singletons leaves it harmless.
class DIZAppStateManager::BrowserListener final : public DIZNetServiceBrowserDelegate {
 public:
  void didFindService(const std::shared_ptr<DIZGatewayNetService>& service) override {
    // Checking exists() first means a report that arrives after the manager has been reset is
    // dropped instead of going through sharedInstance().
    if (platform::ResettableSingleton<DIZAppStateManager>::exists())
      DIZAppStateManager::sharedInstance().didFindService(service);
  }
};

DIZAppStateManager& DIZAppStateManager::sharedInstance() {
  return platform::ResettableSingleton<DIZAppStateManager>::get();
}

// browserListener_ is created in the initializer list because callBonjour, called just below,
// registers it with the browser.
DIZAppStateManager::DIZAppStateManager() : browserListener_(std::make_shared<BrowserListener>()) {
  // The cloud host is read once here and is used by every cloud endpoint setup.
  globalCloudHost = platform::Settings::find(kCloudHostSetting);
  callBonjour();
  MeshServiceApi::sharedInstance().addDelegate(this);
  // The token is kept so the destructor can remove the observer; the handler itself does nothing.
  didSaveObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      DIZManagedObjectContext::kDidSaveNotification,
      [this](const platform::Notification& notification) { handleDataModelChange(notification); });
}

DIZAppStateManager::~DIZAppStateManager() {
  // Each singleton is unregistered from only if it still exists. The BLE delegate is cleared only
  // while it is still this manager, so another delegate is left in place.
  platform::NotificationCenter::defaultCenter().removeObserver(didSaveObserver_);
  if (reachabilityObserver_) platform::Reachability::shared().removeObserver(*reachabilityObserver_);
  if (platform::ResettableSingleton<MeshServiceApi>::exists()) MeshServiceApi::sharedInstance().removeDelegate(this);
  if (platform::ResettableSingleton<DIZNetServiceBrowser>::exists())
    DIZNetServiceBrowser::sharedInstance().removeDelegate(browserListener_);
  if (platform::ResettableSingleton<DIZBluetoothLE>::exists()) {
    auto& central = DIZBluetoothLE::sharedInstance();
    if (central.bleDelegate() == this) central.setBleDelegate(nullptr);
  }
}

void DIZAppStateManager::handleDataModelChange(const platform::Notification&) {}

// --- Places ------------------------------------------------------------------------

void DIZAppStateManager::createDefaultPlace() {
  auto& store = DIZDatabaseManager::sharedInstance();
  auto places = store.fetchObjectsWithEntityName("DIZPlaceEntity");
  // A failed fetch, or any existing place, leaves the store unchanged. The default place is made
  // only when there are zero places.
  if (!places || !places->empty()) return;
  auto place = store.managedObjectContext().insertNewObject("DIZPlaceEntity");
  place->setValue("name", kDefaultPlaceName);
  // The pass phrase is set only if a source is installed and produces a non-empty phrase;
  // otherwise the place has none.
  if (auto* source = DIZPassPhraseSeam::get()) {
    const auto passPhrase = source->generatePhaprase();
    if (passPhrase && !passPhrase->empty()) place->setValue("passPhrase", passPhrase->text());
  }
  place->setValue("color", DIZUtilities::rgbFromColor(DIZUtilities::colorFromHex(kDefaultPlaceColor)));
  place->setValue("iconID", kDefaultPlaceIcon);
  place->setValue("owner", kDefaultPlaceOwner);
  place->setValue("hostControllerID", kPhoneControllerId);
  store.saveContext();
  // The URI is taken after saveContext and remembered, so a later setupPlace can select this
  // place.
  DIZUtilities::saveObject(place->objectID().URIRepresentation(), kLastSelectedPlaceKey);
}

bool DIZAppStateManager::isDefaultPlace(const DIZManagedObject& place) {
  const auto* name = place.valueForKey("name").asString();
  const auto* owner = place.valueForKey("owner").asString();
  // Both name and owner must match, so a renamed default place no longer counts as the default.
  return name && *name == kDefaultPlaceName && owner && *owner == kDefaultPlaceOwner;
}

void DIZAppStateManager::setupPlace() {
  auto& store = DIZDatabaseManager::sharedInstance();
  const auto remembered = DIZUtilities::getValueFromDefaultsForKey(kLastSelectedPlaceKey);
  const auto coordinator = store.persistentStoreCoordinator();
  // With nothing remembered or no coordinator, selectedPlace_ keeps its previous value.
  if (!remembered || !remembered->isString() || !coordinator) return;
  const auto id = coordinator->managedObjectIDForURIRepresentation(*remembered->asString());
  if (!id) return;
  auto places = store.fetchObjectsWithEntityName("DIZPlaceEntity");
  if (!places) return;
  for (const auto& place : *places) {
    if (place->objectID() != *id) continue;
    selectedPlace_ = place;
    auto& registry = DIZDevicesManager::sharedInstance();
    DIZWatchManager::sharedInstance();  // takes the favourites of every place loaded
    // A non-empty pass phrase takes priority over the network key. A key the registry rejects is
    // only logged, and the place stays selected.
    if (!DIZUtilities::isStringEmpty(place->valueForKey("passPhrase")))
      registry.setNetworkPassPhrase(*place->valueForKey("passPhrase").asString());
    else if (const auto* key = place->valueForKey("networkKey").asBytes(); key && !registry.setNetworkKey(*key))
      logState("the place's network key is not a mesh network key");
    store.loadDatabase();  // also makes missing settings
    if (auto settings = store.settingsForCurrentlySelectedPlace())
      settings->setValue("cloudMeshID", ZUZOzevUserManager::sharedInstance().meshId());
    return;
  }
}

// --- Bearers -----------------------------------------------------------------------

std::optional<platform::Error> DIZAppStateManager::switchConnectionForSelectedBearerType(int64_t bearer) {
  auto& service = MeshServiceApi::sharedInstance();
  // The refusal comes before bearerType_ changes, so a refused switch keeps the previous bearer.
  if ((bearer == kGateway || bearer == kCloud) && !service.cloudClient())
    return platform::Error(kMeshErrorDomain, kMeshErrorRefused,
                           {{"NSLocalizedDescription",
                             "The gateway and cloud bearers need the mesh cloud client, which is not available"}});
  bearerType_ = bearer;
  auto& central = DIZBluetoothLE::sharedInstance();
  switch (bearer) {
    case kBluetooth:
      central.powerOnCentralManager();
      ZUZozevSettings::sharedInstance().setBleConnectMode(kConnectModeBluetooth);
      service.setBluetoothBearerEnabled();
      // Only the Bluetooth bearer makes this manager the central's BLE delegate.
      central.setBleDelegate(this);
      return std::nullopt;
    case kGateway:
    case kCloud: {
      central.powerOffCentralManager();
      ZUZozevSettings::sharedInstance().setBleConnectMode(kConnectModeNone);
      if (auto error = service.setRestBearerEnabled()) return error;
      central.setBleDelegate(nullptr);
      // The cloud gets only a control server. The gateway gets control and security servers and
      // then authentication.
      if (bearer == kCloud) {
        setupCloudWithEndpoint(kCloudEndpoint, kControlMode);
        return std::nullopt;
      }
      setupCloudWithEndpoint(kGatewayEndpoint, kControlMode);
      setupCloudWithEndpoint(kGatewayEndpoint, kSecurityMode);
      authenticateWithCurrentGateway();
      return std::nullopt;
    }
    // An unknown bearer is stored in bearerType_, but nothing else changes.
    default:
      return std::nullopt;
  }
}

void DIZAppStateManager::setupCloudWithEndpoint(uint64_t endpoint, uint64_t mode) {
  auto& rest = ZUZOzevUserManager::sharedInstance();
  rest.setApplicationId(platform::Settings::string(kApplicationCodeSetting, kDefaultApplicationCode));
  auto& store = DIZDatabaseManager::sharedInstance();
  auto settings = store.settingsForCurrentlySelectedPlace();
  if (rest.tenant())
    rest.tenant()->setTenantId(settings ? stringAt(settings->valueForKey("cloudTenancyID")) : std::nullopt);
  if (rest.site())
    rest.site()->setSiteId(selectedPlace_ ? stringAt(selectedPlace_->valueForKey("cloudSiteID")) : std::nullopt);
  // The mesh id is written only when the stored one is empty, unlike setupPlace, which always
  // overwrites it.
  if (settings && DIZUtilities::isStringEmpty(settings->valueForKey("cloudMeshID")))
    settings->setValue("cloudMeshID", rest.meshId());

  const char* basePath = basePathFor(mode);
  if (!basePath) return;
  if (endpoint == kGatewayEndpoint) {
    // Before discovery there is no gateway host. didFindService runs this setup again once a
    // matching gateway appears.
    if (!currentGateway_) {
      logState("no gateway found yet: the gateway's servers are set up once it is");
      return;
    }
    const auto& port = currentGateway_->valueForKey("port");
    // Only a numeric port is used: 8080 or 8080.0 gives "8080", and a string port gives no port.
    const std::optional<std::string> portText =
        port.isNumber() ? std::optional<std::string>(std::to_string(port.intOr(static_cast<int64_t>(*port.asDouble()))))
                        : std::nullopt;
    // For the security mode, the path becomes "/cgi-bin/zuzozev/security".
    rest.setupCloud("http", stringAt(currentGateway_->valueForKey("host")), portText,
                    std::string(kGatewayCgiBase) + basePath, serverKindFor(mode), kRIVOzavChannelGateway);
  } else if (endpoint == kCloudEndpoint) {
    // The cloud has no security server of its own: its control path serves.
    const char* cloudPath = mode == kSecurityMode ? "/zuzozev/cnc" : basePath;
    rest.setupCloud("https", globalCloudHost, std::string(kCloudHttpsPort), std::string(cloudPath),
                    serverKindFor(mode), kRIVOzavChannelCloud);
  }
}

void DIZAppStateManager::authenticateWithCurrentGateway() {
  // Authentication needs the current gateway's "dhmKey" bytes; with no gateway or an empty key,
  // nothing is sent.
  const auto* key = currentGateway_ ? currentGateway_->valueForKey("dhmKey").asBytes() : nullptr;
  if (!key || key->empty()) {
    logState("no gateway key yet: authentication waits for the place's gateway");
    return;
  }
  const std::string clientId = platform::ui::Device::current().identifierForVendor;
  // The key is passed to authenticateRest in reversed byte order.
  platform::Bytes reversed = DIZUtilities::reverseData(*key);
  const auto error = MeshServiceApi::sharedInstance().authenticateRest(clientId, reversed);
  platform::clearBytes(reversed);  // the handshake keeps its own copy
  if (error) logState("authentication not started: " + error->localizedDescription());
}

void DIZAppStateManager::didNotifyAuthenticationState(int state) {
  switch (state) {
    case kAuthCompleted:
      logState(std::string("Auth completed [") + kAuthMethodName + "]");
      // After completion, the control server is set up again for the current bearer. On Bluetooth
      // nothing happens.
      if (bearerType_ == kGateway) setupCloudWithEndpoint(kGatewayEndpoint, kControlMode);
      if (bearerType_ == kCloud) setupCloudWithEndpoint(kCloudEndpoint, kControlMode);
      break;
    case kAuthInProgress:
      logState(std::string("Auth in progress [") + kAuthMethodName + "]");
      break;
    case kAuthExpired:
      logState(std::string("Authentication expired [") + kAuthMethodName + "]");
      // An expired authentication is restarted at once with the current gateway's key.
      authenticateWithCurrentGateway();
      break;
    default:
      break;
  }
}

void DIZAppStateManager::selectGatewayCommunicationChannel() {
  if (!currentGateway_) return;
  // A gateway state other than 2 or 3 leaves the REST setup unchanged.
  const auto state = currentGateway_->valueForKey("state").intOr(0);
  if (state == kGatewayStateCloud) setupCloudWithEndpoint(kCloudEndpoint, kControlMode);
  if (state == kGatewayStateLocal) setupCloudWithEndpoint(kGatewayEndpoint, kControlMode);
}

std::vector<std::string> DIZAppStateManager::getAvaialableBearersList() const {
  bool gateway = false, cloud = false;
  for (const auto& g : placeGateways()) {
    const auto state = g->valueForKey("state").intOr(0);
    // State 3 counts for both bearers. One gateway in state 2 gives Bluetooth and Gateway; one in
    // state 3 gives all three.
    gateway = gateway || state == kGatewayStateLocal || state == kGatewayStateCloud;
    cloud = cloud || state == kGatewayStateCloud;
  }
  std::vector<std::string> bearers{"Bluetooth"};
  if (gateway) bearers.push_back("Gateway");
  if (cloud) bearers.push_back("Cloud");
  return bearers;
}

bool DIZAppStateManager::isGatewayAlreadySaved(const std::string& uuid) const {
  for (const auto& g : placeGateways())
    if (g->valueForKey("uuid") == platform::Value(uuid)) return true;
  return false;
}

std::vector<DIZManagedObject::Ptr> DIZAppStateManager::placeGateways() const {
  // With no selected place, there are no gateways, so lookups find nothing and the bearer list is
  // Bluetooth only.
  return selectedPlace_ ? selectedPlace_->toMany("gateways") : std::vector<DIZManagedObject::Ptr>{};
}

DIZManagedObject::Ptr DIZAppStateManager::createUserForCurrentlyLoggedInUser() {
  auto& store = DIZDatabaseManager::sharedInstance();
  DIZManagedObject::Ptr user;
  // The first user without a "userId" is reused, and a new one is made only when none exists. The
  // context is saved in both cases.
  if (auto users = store.fetchObjectsWithEntityName("DIZUserEntity"))
    for (const auto& u : *users)
      if (u->valueForKey("userId").isNull()) {
        user = u;
        break;
      }
  if (!user) user = store.managedObjectContext().insertNewObject("DIZUserEntity");
  store.saveContext();
  return user;
}

// --- Gateway discovery -------------------------------------------------------------

void DIZAppStateManager::callBonjour() {
  auto& browser = DIZNetServiceBrowser::sharedInstance();
  // The shared listener, not this manager, is registered, so the browser holds nothing that dies
  // with the manager.
  browser.addDelegate(browserListener_);
  browser.startBrowsing(kGatewayServiceType, kGatewayServiceDomain);
}

void DIZAppStateManager::connectivityCheck() {
  auto& reachability = platform::Reachability::shared();
  // Only one reachability observer is kept: calling this again replaces the previous one.
  if (reachabilityObserver_) reachability.removeObserver(*reachabilityObserver_);
  // The closure captures nothing and looks the manager up again, so a reset singleton is never
  // called.
  reachabilityObserver_ = reachability.addObserver([](const platform::NetworkState& state) {
    if (state.reachable && state.kind == platform::ConnectionKind::WiFi &&
        platform::ResettableSingleton<DIZAppStateManager>::exists())
      DIZAppStateManager::sharedInstance().callBonjour();
  });
}

void DIZAppStateManager::didFindService(const std::shared_ptr<DIZGatewayNetService>& service) {
  // A service with no gateway UUID cannot match a stored gateway and is ignored.
  if (!service || service->gatewayUUID.empty()) return;
  for (const auto& gateway : placeGateways()) {
    const std::string uuid = gateway->valueForKey("uuid").stringOr("");
    logState("GWE :" + uuid + " and BGW :" + service->gatewayUUID);
    if (uuid != service->gatewayUUID) continue;
    // Host and port come from the stored record, never from the network.
    currentGateway_ = gateway;
    setupCloudWithEndpoint(kGatewayEndpoint, kSecurityMode);
    authenticateWithCurrentGateway();
  }
}
