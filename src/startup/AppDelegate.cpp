#include "startup/AppDelegate.hpp"

#include "app/model/CurrentPlace.hpp"
#include "app/model/StoredKeys.hpp"
#include "startup/ApplicationResources.hpp"
#include "startup/FirstScreen.hpp"
#include "startup/StartupConnectivity.hpp"
#include "startup/StartupMeshState.hpp"
#include "startup/StartupRegistration.hpp"
#include "cache/CacheManager.hpp"
#include "cloud/OAuthUtility.hpp"
#include "mesh/app/DIZBluetoothLE.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
#include "platform/BindAtLoad.hpp"
#include "platform/FileManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/Reachability.hpp"
#include "platform/StaleTemporaries.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Keyboard.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ProgressHUD.hpp"
#include "platform/ui/TabBarController.hpp"
#include "platform/ui/Window.hpp"
#include "screens/account/LoginViewController.hpp"
#include "screens/common/SignOutWipe.hpp"
#include "setup/wifi/SmartConfigNetworkDelegate.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/CrashReporter.hpp"
#include "utilities/DateText.hpp"
#include "utilities/NWLog.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/StoredPlace.hpp"

// Made before launch: what a killed write left behind is cleared before any
// store writes again, the layers are connected, then the Bluetooth routing
// manager that the delegate holds.
AppDelegate::AppDelegate() {
  platform::removeStaleTemporaries(platform::FileManager::home());
  registerApplicationLayers();
  makeBluetoothRoutingManager();
}

AppDelegate::~AppDelegate() = default;

bool AppDelegate::didFinishLaunching(const platform::Value::Map&) {
  launch();
  return true;
}

// The launch, in this order (each step named after what it brings up).
void AppDelegate::launch() {
  checkApplicationResources();
  accountLink_.setPresentationContextProvider(
      std::static_pointer_cast<platform::ui::WebAuthenticationPresentationContextProviding>(shared_from_this()));
  platform::UserDefaults::standard().remove(user_default::kConfigMacAddress);
  AnalyticsManager::shared();
  CrashReporter::shared().configure();
  // Before anything reads what a sign-out cut short left (the mesh store
  // first): its user is then signed out as if it had ended. A mark that
  // cannot be finished yet holds the start on the login screen.
  const bool signedOutWhole = local_data::finishUnfinishedSignOut();
  const bool onLogin = !signedOutWhole || startsOnTheLoginScreen();
  if (onLogin) forgetWhatNoSessionKeeps();
  setupMesh();
  platform::ui::ProgressHUD::setFadeInAnimationDuration(0);
  platform::ui::ProgressHUD::setFadeOutAnimationDuration(0);
  platform::ui::ProgressHUD::setDefaultMaskType(platform::ui::ProgressHUDMaskType::Custom);
  setupLocation();
  setupLog();
  prepareCache();
  if (!signedOutWhole) {
    showLoginOverAnUnfinishedSignOut();
  } else if (auto user = platform::Keychain::shared().string(keychain_item::kUserName)) {
    CrashReporter::shared().setUserID(*user);
    showFirstScreen();
  } else if (window) {
    FirstScreen{FirstScreen::kLoginScene, true}.install(*window);
  }
  if (window) window->overrideUserInterfaceStyle = platform::ui::UserInterfaceStyle::Light;
  sessionRequestTimeout = kSessionTimeoutSeconds;
  sessionResourceTimeout = kSessionTimeoutSeconds;
  platform::ui::KeyboardManager::shared().enable = true;
  if (Reachability::connectionType() == Reachability::ConnectionType::wifi) {
    Reachability::probeInternet(
        platform::whileAlive(this, [](AppDelegate& self, bool reachable) { self.storeCurrentSsid(reachable); }));
  }
  AnalyticsManager::shared().logEvent("AppDelegate");
}

void AppDelegate::setupMesh() {
  setUpMeshPlace();
  // Scanning stays off until a screen asks for it.
  DIZBluetoothLE::sharedInstance().setScanner(false, this);
}

void AppDelegate::setupLocation() {
  locationManagerMade = true;
  auto& phone = platform::Reachability::shared();
  switch (phone.locationAuthorization()) {
    case platform::LocationAuthorization::Restricted:
    case platform::LocationAuthorization::Denied: {
      auto alert = std::make_shared<platform::ui::AlertController>(
          "Location Services are disabled", "Please enable Location Services in your Settings",
          platform::ui::AlertController::Style::Alert);
      alert->addAction(std::make_shared<platform::ui::AlertAction>("OK", platform::ui::AlertAction::Style::Default));
      presentOnRoot(alert, true);
      break;
    }
    case platform::LocationAuthorization::NotDetermined:
      phone.requestLocationAuthorization();
      break;
    case platform::LocationAuthorization::AuthorizedWhenInUse:
    case platform::LocationAuthorization::AuthorizedAlways:
      break;
  }
}

void AppDelegate::setupLog() {
  NWLog::setup(NWDebugLevel::debug, kMaximumLogFiles, kLogRollingSeconds);
  NWLog::startLog(kLogFilePrefix + DateText::format(platform::RunLoop::main().now(), "dd-MM-yyyy"));
  // Said on standard error before the day's log was there.
  if (const auto& refused = platform::bindAtLoadRefusal(); !refused.empty()) NWLog::log(refused, LogCategory::error);
}

// No user is stored, or no sign-in stored its next screen: the login screen.
bool AppDelegate::startsOnTheLoginScreen() {
  if (!platform::Keychain::shared().contains(keychain_item::kUserName)) return true;
  const auto viewType = platform::UserDefaults::standard().string(user_default::kViewType);
  return FirstScreen::forViewType(viewType).scene == FirstScreen::kLoginScene;
}

// A start on the login screen keeps nothing of a sign-in that ended without
// its next screen (a kill, or a sign-in whose end could not take back all it
// stored): the cloud's tokens of its grant go, and its mesh places, which
// seal its pass phrase and network key, before the mesh reads them.
void AppDelegate::forgetWhatNoSessionKeeps() {
  OAuthUtility::forgetTokens();
  deleteMeshPlacesOfTheCloud();
}

// A sign-out's mark that still cannot be finished: no session goes on (none
// is stored beside the mark but what an older version of the application
// left), and the login screen says so; a login tries to finish it first.
void AppDelegate::showLoginOverAnUnfinishedSignOut() {
  if (!window) return;
  FirstScreen{FirstScreen::kLoginScene, true}.install(*window);
  presentOnRoot(signOutAlert(kSignOutFailedTitle, local_data::kSignOutHeldMessage), false);
}

// What a sign-in cut short (by a kill, or a status update refused before a
// sign-out or a reset) wrote to the cache goes before anything reads it,
// whether or not a user name is stored: its next screen was never stored, so
// no screen of it opens, and no later sign-in finds its rows. A home that
// another user finished since keeps its rows.
void AppDelegate::prepareCache() {
  const bool userStored = platform::Keychain::shared().contains(keychain_item::kUserName);
  if (!userStored && !CacheManager::signInLeftUnfinished()) return;
  auto& cache = CacheManager::shared();
  cache.migrateDatabase();
  cache.deleteWhatAnUnfinishedSignInLeft();
}

// A home whose place is not in the cache would stay empty: nothing else
// fills it. The place is then downloaded again as the sign-in does, from the
// login screen with the stored user name, which stays when that cannot be
// done.
void AppDelegate::showFirstScreen() {
  const auto viewType = platform::UserDefaults::standard().string(user_default::kViewType);
  auto& cache = CacheManager::shared();
  if (!window) return;
  if (cache.cannotBeOpened()) return showSavedDataUnusable();
  const FirstScreen first = FirstScreen::forViewType(viewType);
  if (first.scene == FirstScreen::kHomeScene && !cache.holdsPlace(currentPlaceUid())) {
    auto& keychain = platform::Keychain::shared();
    if (LoginViewController::openToSignInAgain(keychain.string(keychain_item::kUserName).value_or(""),
                                               keychain.contains(keychain_item::kPassword)))
      return;
  }
  first.install(*window);
}

// Stored data that cannot be opened (and could not be set aside) would show
// every screen empty, as if the place held nothing, and no download could be
// kept: the person is told so, in front of the login screen with the stored
// user name, and nothing is signed in.
void AppDelegate::showSavedDataUnusable() {
  if (LoginViewController::openOverUnusableSavedData()) return;
  FirstScreen{FirstScreen::kLoginScene, true}.install(*window);
  if (auto root = window->rootViewController()) LoginViewController::presentSavedDataUnusable(*root);
}

void AppDelegate::storeCurrentSsid(bool internetReachable) {
  if (!internetReachable) return;
  if (auto ssid = SmartConfigNetworkDelegate::currentSSID()) {
    platform::UserDefaults::standard().set(user_default::kLastUsedSsid, *ssid);
  }
}

void AppDelegate::willEnterForeground() {
  DIZDatabaseManager::sharedInstance().saveContext();
  checkMeshConnectivity();
  refreshLiveStatus();
}

void AppDelegate::willTerminate() {
  if (timer) timer->invalidate();
  timer.reset();
}

bool AppDelegate::openURL(const std::string&, const platform::Value::Map&) { return true; }

bool AppDelegate::continueUserActivity(const platform::ui::UserActivity& activity) {
  accountLink_.handleUserActivity(activity);
  return false;
}

// A navigation controller gives the topmost screen of its top screen, a tab
// bar controller that of its selected screen, any other screen that of the
// screen it presents, or itself when it presents none.
std::shared_ptr<platform::ui::ViewController> AppDelegate::topViewController(
    const std::shared_ptr<platform::ui::ViewController>& controller) {
  if (!controller) return nullptr;
  if (auto nav = std::dynamic_pointer_cast<platform::ui::NavigationController>(controller)) {
    return topViewController(nav->topViewController());
  }
  if (auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(controller)) {
    return topViewController(tabs->selectedViewController());
  }
  if (auto presented = controller->presentedViewController(); presented && presented != controller) {
    return topViewController(presented);
  }
  return controller;
}

void AppDelegate::presentOnRoot(std::shared_ptr<platform::ui::ViewController> controller, bool animated) {
  if (!window) return;
  if (auto root = window->rootViewController()) root->present(std::move(controller), animated);
}
