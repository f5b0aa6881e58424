#include "screens/account/SignInReplyHandler.hpp"

#include "app/model/CurrentPlace.hpp"
#include "app/model/Parser.hpp"
#include "app/model/StoredKeys.hpp"
#include "cache/CacheManager.hpp"
#include "cloud/UserProfileNetworkInterface.hpp"
#include "platform/Dispatch.hpp"
#include "platform/Keychain.hpp"
#include "platform/StoreWriteBatch.hpp"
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
#include "utilities/ProgressView.hpp"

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

}  // namespace

bool openHomeTabs() {
  platform::Keychain::shared().remove(keychain_item::kInstallerOtp);
  auto tabs = Storyboard::main().instantiate<TabBarController>("HomeTabBarController");
  return makeWindowRoot(tabs);
}

void SignInReplyHandler::handleLoginResponse(const CloudReply& reply, const User& sent) {
  // The reply sets many defaults and keychain items: one write of each file.
  platform::StoreWriteBatch oneWritePerStore;
  const auto storedName = platform::Keychain::shared().string(keychain_item::kUserName);
  const auto loggedName = road_ == Road::signIn ? sent.firstName : storedName;
  NWLog::log("Login with user : " + loggedName.value_or(""), LogCategory::login);
  if (road_ == Road::signIn) {
    if (storedName) CrashReporter::shared().setUserID(*storedName);
    AnalyticsManager::shared().logEvent("login", platform::Value::Map{{"user_id", storedName.value_or("")}});
  }
  ProgressView::hide();

  const ReadReply read = readReply(reply);
  if (read.is(ReadReply::Kind::unreadable) || read.is(ReadReply::Kind::refused)) {
    Helper::showToast(read.message);
    return;
  }
  if (!integerOf(read.dictionary, "id")) return;
  if (auto unverified = makeUnverifiedUser(read.dictionary)) return showOtpScreen(*unverified);
  before_ = StoredBeforeSignIn::take();
  if (storeLoginData(read.dictionary)) handlePlaceStatus(read.dictionary);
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
  auto salt = textOf(reply, "passphraseSalt");
  auto hashSalt = textOf(reply, "passphraseHashSalt");
  if (!position || !salt || !hashSalt) return false;
  setOrRemove(user_default::kUserUid, textOf(reply, "uuid"));
  handOverPassphraseParameters(static_cast<long>(*position), *salt, *hashSalt);
  if (auto name = textOf(reply, "firstName")) defaults().set(user_default::kName, *name);
  return true;
}

void SignInReplyHandler::showOtpScreen(const User& user) const {
  auto screen = screen_.lock();
  if (!screen) return;
  endEditing(*screen);
  ProgressView::hide();
  VerifyOTpViewController::open(*screen, user.phoneNumber, user.email, user.uuid, false);
}

// The settings this sign-in stores (the user's and the place's identifiers,
// the configuration state) say "signed in with this place": they reach their
// files only once the place is in the cache, so a process killed in between
// starts again from the state before the sign-in, never on a home whose place
// is missing. The batch opened here stays open until the next screen is open
// or the sign-in refused; every settings change made meanwhile is written
// with it, as one.
//
// Stored data that could not be opened is tried again first (a folder in the
// file's place removed since, a file that can now be set aside): the screen
// after a sign-in shows the place, never an empty home because the cache
// could not take it.
void SignInReplyHandler::savePlace(const std::shared_ptr<Place>& place, std::function<void()> then) const {
  auto heldUntilSaved = std::make_shared<platform::StoreWriteBatch>();
  auto settle = [self = *this, heldUntilSaved, then = std::move(then)](bool saved) mutable {
    platform::DispatchQueue::main().async([self = std::move(self), heldUntilSaved = std::move(heldUntilSaved),
                                           then = std::move(then), saved]() mutable {
      if (!saved) {
        self.refuseSignIn(Refusal::placeNotKept);
        heldUntilSaved.reset();  // the files keep the state before the sign-in
        return;
      }
      then();
      // The settings reach their files here. When neither they nor their
      // journal can be written, memory goes back to what the files hold (the
      // state before the sign-in): the screen just opened would show a home
      // without its user.
      if (!heldUntilSaved->close()) self.refuseSignIn(Refusal::settingsNotStored);
    });
  };
  auto& cache = CacheManager::shared();
  if (!cache.openAgainIfUnusable()) return settle(false);
  cache.setupDatabase();
  cache.savePlace(CacheManager::Places{place}, std::move(settle));
}

// What the reply stored is put back before the batch closes, so the files
// keep the state before the sign-in: the next start says again that the
// saved data cannot be opened, or, once it can, the sign-in downloads the
// place anew.
void SignInReplyHandler::refuseSignIn(Refusal why) const {
  NWLog::log(why == Refusal::placeNotKept
                 ? "Login: the place could not be kept on this phone; the saved data cannot be opened"
                 : "Login: the settings of the sign-in could not be stored on this phone",
             LogCategory::login);
  if (before_) before_->putBack();
  LoginViewController::openOverUnusableSavedData(
      platform::Keychain::shared().string(keychain_item::kUserName).value_or(""));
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
    ProgressView::showWithStatus("Updation configuration status..");
    SignInReplyHandler self = *this;
    UserProfileNetworkInterface::shared().updateStatus(
        config.placeUid.value_or(""), "4", [self, place](CloudReply answer) {
          handleStatusUpdateResponse(answer, [self, place](bool ok) {
            if (ok) self.showHomeScreen(place);
          });
        });
    return;
  }
  if (place->status) {
    if (config.status == 4) return showHomeScreen(place);
    if (installerOtp) return showElectricianOtpScreen(*installerOtp, config);
    return showHomeScreen(place);
  }
  showHomeNameScreen();
}

void SignInReplyHandler::showConfigurationScreen(const PlaceAuthConfig& config,
                                                 const std::shared_ptr<Place>& place) const {
  auto screen = screen_.lock();
  if (!screen) return;
  ShowAs how{.pushed = false, .animated = true, .style = std::nullopt};
  if (road_ == Road::signIn) {
    AnalyticsManager::shared().logEvent("create_place",
                                        platform::Value::Map{{"place_uid", place->uuid.value_or("")}});
    how.style = ModalPresentationStyle::FullScreen;
  } else {
    defaults().set(user_default::kViewType, "configuration");
  }
  setup_screens::openInstallerConfiguration(*screen, config, how);
}

void SignInReplyHandler::showElectricianOtpScreen(const std::string& otp, const PlaceAuthConfig& config) const {
  auto screen = screen_.lock();
  if (!screen) return;
  std::vector<std::string> characters;
  for (char c : otp) characters.emplace_back(1, c);
  const std::shared_ptr<User> owner = config.userDet;
  setOrRemove(user_default::kOtpFirstName, owner ? owner->firstName : std::nullopt);
  setOrRemove(user_default::kOtpLastName, owner ? owner->lastName : std::nullopt);
  setOrRemove(user_default::kOtpPhoneNumber, owner ? owner->phoneNumber : std::nullopt);
  // The installer's code is a secret of the place: keychain only, until the
  // flow reaches the home.
  platform::Keychain::shared().set(keychain_item::kInstallerOtp, otp);
  defaults().set(user_default::kViewType, "verify");
  setup_screens::openInstallerOtp(*screen, config, std::move(characters),
                                  {.pushed = true, .animated = true, .style = ModalPresentationStyle::FullScreen});
}

void SignInReplyHandler::showHomeNameScreen() const {
  auto screen = screen_.lock();
  if (!screen) return;
  endEditing(*screen);
  CacheManager::shared().setupDatabase();
  // After the overlay operations already queued (they run on the main queue).
  platform::DispatchQueue::main().async([] {
    ProgressHUD::showSuccess("Login success");
    ProgressHUD::dismiss(0.8);
  });
  // By its scene name: the place screens build on the account ones, not the
  // other way round.
  auto homeName = Storyboard::main().instantiateViewController("HomeNameViewController");
  if (!homeName) return;
  defaults().set(user_default::kViewType, "homeName");
  homeName->modalPresentationStyle = ModalPresentationStyle::FullScreen;
  if (road_ == Road::afterOtp) {
    makeWindowRootInNavigation(homeName);
  } else if (auto* navigation = screen->navigationController()) {
    navigation->pushViewController(homeName, true);
  }
}

void SignInReplyHandler::showHomeScreen(const std::shared_ptr<Place>& place) const {
  if (auto screen = screen_.lock()) endEditing(*screen);
  if (road_ == Road::signIn) return openHome(place);
  savePlace(place, [self = *this, place] { self.openHome(place); });
}

void SignInReplyHandler::openHome(const std::shared_ptr<Place>& place) const {
  defaults().set(user_default::kIsConfigDone, true);
  if (road_ == Road::afterOtp) setCurrentPlaceUid(place->uuid);
  platform::DispatchQueue::main().async([] { ProgressHUD::dismiss(0.8); });
  openHomeTabs();
}

void SignInReplyHandler::handleStatusUpdateResponse(const CloudReply& reply,
                                                    const std::function<void(bool)>& completion) {
  ProgressView::hide();
  const ReadReply read = readReply(reply);
  if (read.is(ReadReply::Kind::success)) return completion(true);
  Helper::showToast(read.is(ReadReply::Kind::unreadable) ? kSomethingWentWrong : kFailedTryAgain);
  completion(false);
}
