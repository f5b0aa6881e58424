#include "screens/account/SignInReplyHandler.hpp"

#include "app/model/CurrentPlace.hpp"
#include "app/model/Parser.hpp"
#include "app/model/StoredKeys.hpp"
#include "cache/CacheManager.hpp"
#include "cloud/UserProfileNetworkInterface.hpp"
#include "platform/Dispatch.hpp"
#include "platform/Keychain.hpp"
#include "platform/SecretJson.hpp"
#include "platform/SecureClear.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ProgressHUD.hpp"
#include "platform/ui/Storyboard.hpp"
#include "platform/ui/TabBarController.hpp"
#include "screens/account/LoginViewController.hpp"
#include "screens/account/PassphraseHandOver.hpp"
#include "screens/account/VerifyOTpViewController.hpp"
#include "screens/common/CloudReplyReading.hpp"
#include "screens/common/SetupScreens.hpp"
#include "screens/common/WindowRoot.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/CrashReporter.hpp"
#include "utilities/Helper.hpp"
#include "utilities/NWLog.hpp"

using namespace platform::ui;
using platform::Json;

namespace {

platform::UserDefaults& defaults() { return platform::UserDefaults::standard(); }

template <typename T>
void setOrRemove(const char* key, const std::optional<T>& value) {
  if (value)
    defaults().set(key, platform::Value(*value));
  else
    defaults().remove(key);
}

void endEditing(ViewController& screen) {
  if (auto view = screen.viewIfLoaded()) view->endEditing(true);
}

// The screen the next start opens, stored in the settings write that
// finishes the sign-in: the cache's rows and key stop being a sign-in's under
// way in that same write, so a kill before it leaves the mark (and the next
// start deletes them) and a kill after it starts on this screen.
void storeNextScreen(const char* viewType) {
  defaults().set(user_default::kViewType, viewType);
  CacheManager::signInFinished();
}

}  // namespace

bool openHomeTabs() {
  platform::Keychain::shared().remove(keychain_item::kInstallerOtp);
  auto tabs = Storyboard::main().instantiate<TabBarController>("HomeTabBarController");
  return makeWindowRoot(tabs);
}

SignInReplyHandler::SignInReplyHandler(std::weak_ptr<ViewController> screen, Road road,
                                       std::shared_ptr<SignInAttempt> attempt)
    : screen_(std::move(screen)), road_(road), attempt_(std::move(attempt)) {
  if (!attempt_) attempt_ = SignInAttempt::begin();
  // A reply handed over while another sign-in is under way (not from a
  // request of its own) still puts back what it changes.
  if (!attempt_) attempt_ = SignInAttempt::alongside();
}

bool SignInReplyHandler::send(const std::weak_ptr<ViewController>& screen, Road road, const User& sent) {
  if (SignInAttempt::isUnderway()) return false;
  if (SignInAttempt::heldBySignOut()) {
    if (auto shown = screen.lock()) LoginViewController::presentSignInHeld(*shown);
    return false;
  }
  auto attempt = SignInAttempt::begin();
  if (!attempt) return false;
  attempt->showProgress("Loading...");
  UserProfileNetworkInterface::shared().getUser(sent, [screen, road, sent, attempt](CloudReply reply) {
    // The reply carries the mesh pass phrase's salts.
    const platform::ClearedOnExit cleared{[&reply] {
      if (reply) platform::clearJson(*reply);
    }};
    if (screen.expired()) return attempt->hideProgress();
    SignInReplyHandler(screen, road, attempt).handleLoginResponse(reply, sent);
  });
  return true;
}

// The overlay of the request stays until the next screen opens or the
// sign-in ends where it started: the screen beneath is never usable while
// the sign-in goes on.
void SignInReplyHandler::handleLoginResponse(const CloudReply& reply, const User& sent) {
  // The reply's settings wait until the next screen is about to open.
  attempt_->holdSettings();
  const auto storedName = platform::Keychain::shared().string(keychain_item::kUserName);
  const auto loggedName = road_ == Road::signIn ? sent.firstName : storedName;
  NWLog::log("Login with user : " + loggedName.value_or(""), LogCategory::login);
  if (road_ == Road::signIn) {
    if (storedName) CrashReporter::shared().setUserID(*storedName);
    AnalyticsManager::shared().logEvent("login", platform::Value::Map{{"user_id", storedName.value_or("")}});
  }

  ReadReply read = readReply(reply);
  const platform::ClearedOnExit cleared{[&read] { platform::clearJson(read.dictionary); }};
  if (read.is(ReadReply::Kind::unreadable) || read.is(ReadReply::Kind::refused)) {
    attempt_->hideProgress();
    Helper::showToast(read.message);
    return;
  }
  if (!integerOf(read.dictionary, "id")) return attempt_->hideProgress();
  if (auto unverified = makeUnverifiedUser(read.dictionary)) return showOtpScreen(*unverified);
  if (auto uuid = textOf(read.dictionary, "uuid")) attempt_->before().noteUser(*uuid);
  if (!storeLoginData(read.dictionary)) return attempt_->hideProgress();
  handlePlaceStatus(read.dictionary);
}

std::optional<User> SignInReplyHandler::makeUnverifiedUser(const Json& reply) const {
  auto uuid = textOf(reply, "uuid");
  if (integerOf(reply, "status") != 0 || !uuid) return std::nullopt;
  User user;
  user.uuid = uuid;
  if (road_ == Road::signIn) {
    user.email = textOf(reply, "email");
    user.phoneNumber = textOf(reply, "contactNumber");
  }
  if (auto name = textOf(reply, "firstName")) defaults().set(user_default::kName, *name);
  return user;
}

bool SignInReplyHandler::storeLoginData(const Json& reply) const {
  auto position = integerOf(reply, "passphraseRandomPos");
  auto salt = secretTextOf(reply, "passphraseSalt");
  auto hashSalt = secretTextOf(reply, "passphraseHashSalt");
  if (!position || !salt || !hashSalt) return false;
  setOrRemove(user_default::kUserUid, textOf(reply, "uuid"));
  handOverPassphraseParameters(static_cast<long>(*position), *salt, *hashSalt);
  if (auto name = textOf(reply, "firstName")) defaults().set(user_default::kName, *name);
  return true;
}

void SignInReplyHandler::showOtpScreen(const User& user) const {
  auto screen = screen_.lock();
  if (!screen) return attempt_->hideProgress();
  openNext([screen, user] {
    endEditing(*screen);
    VerifyOTpViewController::open(*screen, user.phoneNumber, user.email, user.uuid, false);
  });
}

// Every next screen opens here, once the settings that the sign-in kept back
// are stored: when neither their files nor the journal can be written, the
// sign-in is refused instead (memory already holds what the files hold), so
// no screen ever shows a user or a place the phone did not keep. The
// request's overlay goes as the next screen opens (what `open` shows of its
// own, a success or a status, comes after it): the next screen is usable at
// once.
void SignInReplyHandler::openNext(const std::function<void()>& open) const {
  if (!settingsStored()) return;
  attempt_->opened();
  attempt_->hideProgress();
  open();
}

bool SignInReplyHandler::settingsStored() const {
  if (attempt_->storeSettings()) return true;
  refuseSignIn(Refusal::settingsNotStored);
  return false;
}

// Stored data that could not be opened is tried again first (a folder in the
// file's place removed since, a file that can now be set aside): the screen
// after a sign-in shows the place, never an empty home because the cache
// could not take it. The settings stay kept back meanwhile, so a process
// killed before the place is in the cache starts again from the state as
// the sign-in began; the rows and the key it makes are marked as the
// sign-in's until its next screen is stored, so that start deletes them.
void SignInReplyHandler::savePlace(const std::shared_ptr<Place>& place, std::function<void()> then) const {
  attempt_->holdSettings();
  auto settle = [self = *this, then = std::move(then)](bool saved) mutable {
    platform::DispatchQueue::main().async([self = std::move(self), then = std::move(then), saved] {
      if (!saved) return self.refuseSignIn(Refusal::placeNotKept);
      then();
    });
  };
  CacheManager::shared().keepPlaceOfSignIn(place, std::move(settle));
}

// What the sign-in changed is put back before the settings batch closes, so
// the files keep the state before the sign-in: the next start says again
// that the saved data cannot be opened, or, once it can, the sign-in
// downloads the place anew.
void SignInReplyHandler::refuseSignIn(Refusal why) const {
  NWLog::log(why == Refusal::placeNotKept
                 ? "Login: the place could not be kept on this phone; the saved data cannot be opened"
                 : "Login: the settings of the sign-in could not be stored on this phone",
             LogCategory::login);
  const auto typed = platform::Keychain::shared().string(keychain_item::kUserName);
  attempt_->before().putBack();
  if (!attempt_->before().sessionWasStored()) forgetCredentials();
  attempt_->storeSettings();
  attempt_->hideProgress();
  LoginViewController::openOverUnusableSavedData(typed);
}

// In one write of both stores; the rows go on the cache queue, then the key
// with the sign-in's mark (a kill before that leaves the mark, and the next
// start deletes them).
void SignInReplyHandler::takeBackStoredSignIn() const {
  NWLog::log("Login: the configuration status was not accepted; the sign-in's settings are taken back",
             LogCategory::login);
  attempt_->holdSettings();
  attempt_->before().putBack();
  if (road_ == Road::signIn && !attempt_->before().sessionWasStored()) forgetCredentials();
  attempt_->storeSettings();
}

void SignInReplyHandler::forgetCredentials() {
  platform::Keychain::shared().removeItems({keychain_item::kUserName, keychain_item::kPassword});
  platform::UserDefaults::standard().remove(user_default::kName);
}

void SignInReplyHandler::handlePlaceStatus(const Json& reply) const {
  const PlaceAuthConfig config = Parser::shared().parsePlaceAuthConfig(reply);
  auto placeObject = reply.find("place");
  if (placeObject == reply.end() || !placeObject->is_object()) {
    auto uuid = textOf(reply, "uuid");
    auto otp = integerOf(reply, "otp");
    if (otp && *otp != 0 && uuid) {
      User user;
      user.uuid = uuid;
      if (road_ == Road::signIn) {
        user.email = textOf(reply, "email");
        user.phoneNumber = textOf(reply, "contactNumber");
      }
      return showOtpScreen(user);
    }
    return showHomeNameScreen();
  }

  auto place = Parser::shared().parsePlace(*placeObject);
  setOrRemove(user_default::kCurrentPlaceUid, place->uuid);
  setOrRemove(user_default::kPlaceAuthUID, config.uuid);
  setOrRemove(user_default::kInstallerPlaceUid, config.placeUid);
  setOrRemove(user_default::kStatus, config.status);
  std::optional<std::string> installerOtp;
  auto authObject = reply.find("placeAuthConfig");
  if (authObject != reply.end() && authObject->is_object()) installerOtp = textOf(*authObject, "otp");
  if (installerOtp == "-1") installerOtp.reset();
  if (road_ == Road::afterOtp) return routePlace(config, place, installerOtp);
  savePlace(place, [self = *this, config, place, installerOtp] {
    setCurrentPlaceUid(place->uuid);
    self.routePlace(config, place, installerOtp);
  });
}

void SignInReplyHandler::routePlace(const PlaceAuthConfig& config, const std::shared_ptr<Place>& place,
                                    const std::optional<std::string>& installerOtp) const {
  if (config.status == 1 || config.status == 2) return showConfigurationScreen(config, place);
  if (config.status == 3) {
    // The cloud is told only once the place is kept, on both roads: a place
    // the cache cannot take refuses the sign-in before the status goes.
    if (road_ == Road::signIn) return reportConfigurationDone(config, place);
    return savePlace(place, [self = *this, config, place] { self.reportConfigurationDone(config, place); });
  }
  if (place->status) {
    if (config.status == 4) return showHomeScreen(place);
    if (installerOtp) return showElectricianOtpScreen(*installerOtp, config);
    return showHomeScreen(place);
  }
  showHomeNameScreen();
}

// The place is kept and the settings are stored before the cloud is told: a
// sign-in refused here sends nothing, and no reply opens a home behind the
// refusal. The sign-in finishes only with the home: until then its rows and
// key stay marked as under way. The overlay stays up, with the update's
// status.
void SignInReplyHandler::reportConfigurationDone(const PlaceAuthConfig& config,
                                                 const std::shared_ptr<Place>& place) const {
  if (!settingsStored()) return;
  attempt_->showProgress("Updation configuration status..");
  UserProfileNetworkInterface::shared().updateStatus(
      config.placeUid.value_or(""), "4", [self = *this, place](CloudReply answer) {
        self.handleStatusUpdateResponse(answer, [self, place](bool ok) {
          if (!ok) return self.takeBackStoredSignIn();
          self.openHome(place);
        });
      });
}

void SignInReplyHandler::showConfigurationScreen(const PlaceAuthConfig& config,
                                                 const std::shared_ptr<Place>& place) const {
  auto screen = screen_.lock();
  if (!screen) return attempt_->hideProgress();
  ShowAs how{.pushed = false, .animated = true, .style = std::nullopt};
  if (road_ == Road::signIn) {
    AnalyticsManager::shared().logEvent("create_place",
                                        platform::Value::Map{{"place_uid", place->uuid.value_or("")}});
    how.style = ModalPresentationStyle::FullScreen;
  }
  // On the sign-in road too (the screen stores it again as it loads): the
  // write that finishes the sign-in names its next screen.
  storeNextScreen("configuration");
  openNext([screen, config, how] {
    setup_screens::openInstallerConfiguration(*screen, config, how);
  });
}

void SignInReplyHandler::showElectricianOtpScreen(const std::string& otp, const PlaceAuthConfig& config) const {
  auto screen = screen_.lock();
  if (!screen) return attempt_->hideProgress();
  std::vector<std::string> characters;
  for (char c : otp) characters.emplace_back(1, c);
  const std::shared_ptr<User> owner = config.userDet;
  setOrRemove(user_default::kOtpFirstName, owner ? owner->firstName : std::nullopt);
  setOrRemove(user_default::kOtpLastName, owner ? owner->lastName : std::nullopt);
  setOrRemove(user_default::kOtpPhoneNumber, owner ? owner->phoneNumber : std::nullopt);
  // The installer's code is a secret of the place: keychain only, until the
  // flow reaches the home.
  platform::Keychain::shared().set(keychain_item::kInstallerOtp, otp);
  storeNextScreen("verify");
  openNext([screen, config, characters = std::move(characters)]() mutable {
    setup_screens::openInstallerOtp(*screen, config, std::move(characters),
                                    {.pushed = true, .animated = true, .style = ModalPresentationStyle::FullScreen});
  });
}

void SignInReplyHandler::showHomeNameScreen() const {
  auto screen = screen_.lock();
  if (!screen) return attempt_->hideProgress();
  endEditing(*screen);
  CacheManager::shared().setupDatabase();
  // By its scene name: the place screens build on the account ones, not the
  // other way round.
  auto homeName = Storyboard::main().instantiateViewController("HomeNameViewController");
  if (!homeName) return attempt_->hideProgress();
  storeNextScreen("homeName");
  homeName->modalPresentationStyle = ModalPresentationStyle::FullScreen;
  openNext([screen, homeName, road = road_] {
    // After the overlay operations already queued (they run on the main queue).
    platform::DispatchQueue::main().async([] {
      ProgressHUD::showSuccess("Login success");
      ProgressHUD::dismiss(0.8);
    });
    if (road == Road::afterOtp) {
      makeWindowRootInNavigation(homeName);
    } else if (auto* navigation = screen->navigationController()) {
      navigation->pushViewController(homeName, true);
    }
  });
}

void SignInReplyHandler::showHomeScreen(const std::shared_ptr<Place>& place) const {
  if (road_ == Road::signIn) return openHome(place);
  savePlace(place, [self = *this, place] { self.openHome(place); });
}

// "zone" is stored with the sign-in's other settings (the home stores it
// again as it loads): a start after that write opens the home with its
// place. After a status update the batch before it has closed: the home's
// settings take one of their own.
void SignInReplyHandler::openHome(const std::shared_ptr<Place>& place) const {
  if (auto screen = screen_.lock()) endEditing(*screen);
  attempt_->holdSettings();
  defaults().set(user_default::kIsConfigDone, true);
  if (road_ == Road::afterOtp) setCurrentPlaceUid(place->uuid);
  storeNextScreen("zone");
  openNext([] { openHomeTabs(); });
}

void SignInReplyHandler::handleStatusUpdateResponse(const CloudReply& reply,
                                                    const std::function<void(bool)>& completion) const {
  const ReadReply read = readReply(reply);
  // On success the overlay stays until the home opens (the place may be
  // saved first).
  if (read.is(ReadReply::Kind::success)) return completion(true);
  attempt_->hideProgress();
  Helper::showToast(read.is(ReadReply::Kind::unreadable) ? kSomethingWentWrong : kFailedTryAgain);
  completion(false);
}
