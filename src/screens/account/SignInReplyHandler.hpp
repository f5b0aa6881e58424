#pragma once
// Reads the cloud's answer to a sign-in (getUser) and takes the application to
// the next screen. Two roads run it: the sign-in screen's request, and the
// one-time-password screen's sign-in again after a successful verification;
// both send their request with send(), one sign-in at a time
// (SignInAttempt). It keeps no state but the attempt it carries on: what it
// leaves is stored state and the next screen.
//
// The request's overlay (held by the attempt, so that no other screen's
// hide takes it down) stays until the next screen opens or the sign-in
// ends where it started, so the screen beneath is never usable meanwhile.
// The settings the reply stores are kept back (the attempt's batch) until
// the next screen is about to open (openNext): on a road with a place, only
// once the place is in the cache (and, for a finished installer, before the
// status goes to the cloud), so a process killed before the place is
// cached starts again from the state as the sign-in began. The rows and the
// cache key that a sign-in makes are marked as its own until the write that
// stores its next screen ("view.type", the home's "zone" included; after a
// status update, the home's write; CacheManager::keepPlaceOfSignIn makes
// the mark), and a start or the next sign-in that finds the mark deletes
// them (CacheManager::deleteWhatAnUnfinishedSignInLeft): a kill
// before that write, the status update's answer awaited included, leaves
// the login screen and nothing of the sign-in in the cache. An attempt that
// ends without its next screen drops the cloud's tokens of its grant.
// Settings that cannot be stored, or a place the cache cannot take even when
// tried again, refuse the sign-in on every road: what it changed is put back
// (the settings, a cache key it made with the rows written under it) and
// the login screen shows the alert that the start shows for unusable saved
// data, never a next screen. Main thread only; the screen that made the
// request is held weakly.
//
// Routing of a readable user reply ("id" an integer):
//   "status" 0 and "uuid"                 -> one-time-password screen
//   no pass-phrase values                  -> nothing
//   "place" an object (sign-in road: once the cache took it, else the
//   login screen with the saved-data alert):
//     authorisation status 1 or 2          -> configuration screen
//     authorisation status 3               -> status "4" to the cloud, then the home tab
//                                             (after-OTP: once the cache took the place)
//     place status present: status 4       -> home tab
//       authorisation "otp" text not "-1"  -> installer's one-time-password screen
//       otherwise                          -> home tab
//     place status absent                  -> home-name screen
//   no place: top-level "otp" non-zero and "uuid" -> one-time-password screen
//             otherwise                             -> home-name screen
//
// Where the roads differ (after-OTP): no crash-report id and no "login"
// event; the unverified user keeps only its uuid; the place is saved only
// before the home tab opens or, for a finished installer, before the status
// goes to the cloud (each waits for it, and gives way to the login screen
// with the saved-data alert when the cache cannot take it); the
// configuration screen is presented in the default style; the home-name
// screen becomes the window's root instead of being pushed.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/model/Place.hpp"
#include "app/model/PlaceAuthConfig.hpp"
#include "app/model/User.hpp"
#include "cloud/CloudReply.hpp"
#include "platform/ui/ViewController.hpp"
#include "screens/account/SignInAttempt.hpp"

class SignInReplyHandler {
 public:
  enum class Road { signIn, afterOtp };

  // `attempt`: the sign-in whose reply this is; a new one when none (a reply
  // handed over without a request of its own).
  SignInReplyHandler(std::weak_ptr<platform::ui::ViewController> screen, Road road,
                     std::shared_ptr<SignInAttempt> attempt = nullptr);

  // Sends the sign-in of `sent` (getUser, with the credentials in the
  // keychain) with the overlay "Loading..." shown; its reply is handled from
  // `screen` while that lives (the overlay goes when it does not). False,
  // sending nothing, while another sign-in is under way, or while a
  // sign-out's mark stands that cannot be finished (then `screen` says so).
  static bool send(const std::weak_ptr<platform::ui::ViewController>& screen, Road road, const User& sent);

  void handleLoginResponse(const CloudReply& reply, const User& sent);

  std::optional<User> makeUnverifiedUser(const platform::Json& reply) const;
  bool storeLoginData(const platform::Json& reply) const;
  void showOtpScreen(const User& user) const;
  void handlePlaceStatus(const platform::Json& reply) const;
  void showConfigurationScreen(const PlaceAuthConfig& config, const std::shared_ptr<Place>& place) const;
  void showElectricianOtpScreen(const std::string& otp, const PlaceAuthConfig& config) const;
  void showHomeNameScreen() const;
  // `place` is saved first on the after-OTP road.
  void showHomeScreen(const std::shared_ptr<Place>& place) const;
  // Hides the request's overlay and shows the failure's toast unless the
  // cloud took the status (then the completion's next screen dismisses the
  // overlay).
  void handleStatusUpdateResponse(const CloudReply& reply, const std::function<void(bool)>& completion) const;

 private:
  // The next screen for a reply with a place, by the authorisation's and the
  // place's status; `installerOtp` is the authorisation's code unless "-1".
  void routePlace(const PlaceAuthConfig& config, const std::shared_ptr<Place>& place,
                  const std::optional<std::string>& installerOtp) const;
  // The home's settings stored (a batch of their own after a status
  // update), then the home tab; the place is already kept.
  void openHome(const std::shared_ptr<Place>& place) const;
  // Status "4" to the cloud once the place is kept and the settings are
  // stored, then the home.
  void reportConfigurationDone(const PlaceAuthConfig& config, const std::shared_ptr<Place>& place) const;
  // Stores the settings kept back, hides the request's overlay, then runs
  // `open`; refuseSignIn() instead when they cannot be stored.
  void openNext(const std::function<void()>& open) const;
  // Stores the settings kept back; false, having refused the sign-in, when
  // they cannot be stored.
  bool settingsStored() const;
  // Saves the place after trying the cache again, the settings kept back
  // meanwhile, then, on the main queue, `then` when it was saved, else
  // refuseSignIn().
  void savePlace(const std::shared_ptr<Place>& place, std::function<void()> then) const;
  // Why a sign-in that the cloud accepted is not kept on the phone.
  enum class Refusal { placeNotKept, settingsNotStored };
  // Back to the login screen with the saved-data alert (the user name in
  // its field), what the sign-in changed put back and, unless a session was
  // stored before it, the credentials it was sent with forgotten.
  void refuseSignIn(Refusal why) const;
  // A sign-in whose settings were stored before the cloud refused its status
  // update ends where it started, taking back what it stored (the place's
  // identifiers, the pass-phrase values, the user id, the mesh places) and
  // the cache's rows and key it made; on the sign-in road, whose screen is
  // the login screen, the credentials too: the login screen holds nothing of
  // its user. (The one-time-password screen keeps the credentials its next
  // try signs in with.)
  void takeBackStoredSignIn() const;
  // The user name, the password digest and the first name of the person the
  // sign-in was sent for, for an ending that shows the login screen with no
  // session stored before it. (A sign-in the cloud refused, which stored
  // nothing else, keeps them.)
  static void forgetCredentials();

  std::weak_ptr<platform::ui::ViewController> screen_;
  Road road_;
  std::shared_ptr<SignInAttempt> attempt_;
};

// The home tab (scene "HomeTabBarController") as the window's root; the
// installer's one-time password is forgotten on the way. False when the scene
// or the window is missing.
bool openHomeTabs();
