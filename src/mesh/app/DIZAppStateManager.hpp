#pragma once
// The mesh layer's application state: the selected place, the gateway in
// use and the selected bearer (the road of model messages: 0 Bluetooth
// through a bridge, 1 the mesh gateway on the home network, 2 the mesh
// cloud). It makes the default place on a first start, restores the last
// selected place, switches the Bluetooth central and the mesh library
// between the bearers, sets up the mesh REST client for the gateway or the
// cloud, follows the REST authentication state, and finds the place's
// gateway on the local network by service discovery.
//
// Invariants: `bearerType` is the last bearer a switch accepted; a switch
// to a REST bearer that the mesh library cannot take (no mesh cloud client)
// is refused before anything changes; authentication is started only with
// the current gateway's key, never with an absent one.
//
// Transitions of the bearer (switchConnectionForSelectedBearerType):
//   any -> 0  central on, connect mode 2, Bluetooth bearer, central reports here
//   any -> 1  central off, connect mode 0, REST bearer, gateway control and
//             security servers, authentication with the current gateway
//   any -> 2  central off, connect mode 0, REST bearer, cloud control server
// Reactions to the REST authentication (didNotifyAuthenticationState):
//   1 completed  the control server again for bearer 1 (gateway) or 2 (cloud)
//   3 expired    authentication again with the current gateway
//
// Thread: the main thread only (the service browser, the reachability
// monitor and the mesh library report there).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mesh/app/DIZBluetoothLE.hpp"
#include "mesh/app/DIZManagedObject.hpp"
#include "mesh/core/MeshServiceApiDelegate.hpp"
#include "platform/Error.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/ui/Color.hpp"

class DIZGatewayNetService;

class DIZAppStateManager : public DIZBluetoothLEDelegate, public MeshServiceApiDelegate {
 public:
  // User default holding the selected place's object URI.
  static constexpr const char* kLastSelectedPlaceKey = "kDIZLastSelectedPlaceID";
  // The application code the mesh REST client sends with its requests.
  static constexpr const char* kApplicationCodeSetting = "mesh.rest.applicationCode";
  static constexpr const char* kDefaultApplicationCode = "7c2f5a90-3bd1-4e6a-9f08-c41e6b2d73a5";
  // The mesh cloud's host name; none until a deployment sets it.
  static constexpr const char* kCloudHostSetting = "mesh.cloud.host";
  static constexpr const char* kGatewayServiceType = "_radezarev._tcp.";
  static constexpr const char* kGatewayServiceDomain = "local";

  enum Bearer : int64_t { kBluetooth = 0, kGateway = 1, kCloud = 2 };
  enum Endpoint : uint64_t { kCloudEndpoint = 0, kGatewayEndpoint = 1 };
  enum Mode : uint64_t { kConfigurationMode = 0, kControlMode = 1, kSecurityMode = 2 };
  enum AuthenticationState : int { kAuthCompleted = 1, kAuthInProgress = 2, kAuthExpired = 3 };

  static DIZAppStateManager& sharedInstance();
  DIZAppStateManager();
  ~DIZAppStateManager() override;
  DIZAppStateManager(const DIZAppStateManager&) = delete;
  DIZAppStateManager& operator=(const DIZAppStateManager&) = delete;

  const DIZManagedObject::Ptr& selectedPlace() const { return selectedPlace_; }
  void setSelectedPlace(DIZManagedObject::Ptr place) { selectedPlace_ = std::move(place); }
  const DIZManagedObject::Ptr& currentGateway() const { return currentGateway_; }
  void setCurrentGateway(DIZManagedObject::Ptr gateway) { currentGateway_ = std::move(gateway); }
  int64_t bearerType() const { return bearerType_; }
  void setBearerType(int64_t bearer) { bearerType_ = bearer; }
  bool isBearerModeAutomatic = false;
  std::optional<std::string> globalCloudHost;
  // Kept for the layers above; nothing in the mesh layer reads or sets them.
  std::optional<platform::ui::Color> globalTintColor;
  DIZManagedObject::Ptr currentUser;  // a DIZUserEntity

  // A place "iOSHouse" when the store holds none; saved and remembered.
  void createDefaultPlace();
  // Whether `place` is one that createDefaultPlace made (its name and owner),
  // not one stored for a place of the cloud.
  static bool isDefaultPlace(const DIZManagedObject& place);
  // Selects the place whose object URI the user default names, hands its
  // mesh credentials to the device registry and has the store load it. A
  // missing default, or one naming no stored place, changes nothing.
  void setupPlace();
  // Stores `bearer` and switches to it; an error (and nothing changed) when
  // the mesh library cannot take the REST bearer.
  std::optional<platform::Error> switchConnectionForSelectedBearerType(int64_t bearer);
  void setupCloudWithEndpoint(uint64_t endpoint, uint64_t mode);
  // Restarts the gateway browse whenever the phone reaches Wi-Fi.
  void connectivityCheck();
  void callBonjour();
  void didFindService(const std::shared_ptr<DIZGatewayNetService>& service);
  void selectGatewayCommunicationChannel();
  std::vector<std::string> getAvaialableBearersList() const;
  bool isGatewayAlreadySaved(const std::string& uuid) const;
  DIZManagedObject::Ptr createUserForCurrentlyLoggedInUser();

  // Observer of the place store's saves, from creation on: a save of the
  // place changes nothing in the application state.
  void handleDataModelChange(const platform::Notification& notification);

  // MeshServiceApiDelegate
  void didNotifyAuthenticationState(int state) override;
  // The library's scanner wish reaches the application through the event
  // bridge's notification; taking it here keeps the library from starting or
  // stopping the central's scan behind the back of its shared owners.
  void setScannerEnabled(bool /*enabled*/) override {}
  bool respondsToSetScannerEnabled() const override { return true; }

 private:
  class BrowserListener;
  void authenticateWithCurrentGateway();
  std::vector<DIZManagedObject::Ptr> placeGateways() const;

  DIZManagedObject::Ptr selectedPlace_;
  DIZManagedObject::Ptr currentGateway_;
  int64_t bearerType_ = kBluetooth;
  std::shared_ptr<BrowserListener> browserListener_;
  std::optional<int> reachabilityObserver_;
  platform::NotificationCenter::Token didSaveObserver_ = 0;
};
