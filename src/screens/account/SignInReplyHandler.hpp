#pragma once
// Reads the cloud's answer to a sign-in (getUser) and takes the application to
// the next screen. Two roads run it: the sign-in screen's request, and the
// one-time-password screen's sign-in again after a successful verification.
// It keeps no state but what the reply's settings replaced: what it leaves
// is stored state and the next screen. The settings it stores reach their
// files only once the place is in the cache (savePlace), so a process killed
// midway starts again from the state before the sign-in or signed in with the
// place cached. A reply with a place opens the next screen only once the
// cache has taken the place; stored data that cannot take it, even when
// tried again, leaves the state before the sign-in and shows the login
// screen with the alert that the start shows for it, never an empty home.
// Main thread only; the screen that made the request is held weakly.
//
// Routing of a readable user reply ("id" an integer):
//   "status" 0 and "uuid"                 -> one-time-password screen
//   no pass-phrase values                  -> nothing
//   "place" an object (sign-in road: once the cache took it, else the
//   login screen with the saved-data alert):
//     authorisation status 1 or 2          -> configuration screen
//     authorisation status 3               -> status "4" to the cloud, then the home tab
//     place status present: status 4       -> home tab
//       authorisation "otp" text not "-1"  -> installer's one-time-password screen
//       otherwise                          -> home tab
//     place status absent                  -> home-name screen
//   no place: top-level "otp" non-zero and "uuid" -> one-time-password screen
//             otherwise                             -> home-name screen
//
// Where the roads differ (after-OTP): no crash-report id and no "login"
// event; the unverified user keeps only its uuid; the place is saved only
// when the home tab opens (which waits for it, and gives way to the login
// screen with the saved-data alert when the cache cannot take it); the
// configuration screen also writes view.type
// "configuration" and is presented in the default style; the home-name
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
#include "screens/account/StoredBeforeSignIn.hpp"

class SignInReplyHandler {
 public:
  enum class Road { signIn, afterOtp };

  SignInReplyHandler(std::weak_ptr<platform::ui::ViewController> screen, Road road)
      : screen_(std::move(screen)), road_(road) {}

  // Takes what the reply's settings replace before storing them.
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
  static void handleStatusUpdateResponse(const CloudReply& reply, const std::function<void(bool)>& completion);

 private:
  // The next screen for a reply with a place, by the authorisation's and the
  // place's status; `installerOtp` is the authorisation's code unless "-1".
  void routePlace(const PlaceAuthConfig& config, const std::shared_ptr<Place>& place,
                  const std::optional<std::string>& installerOtp) const;
  void openHome(const std::shared_ptr<Place>& place) const;
  // Saves the place after trying the cache again, then, on the main queue,
  // `then` when it was saved and the settings of the sign-in could be stored
  // with it, else refuseSignIn().
  void savePlace(const std::shared_ptr<Place>& place, std::function<void()> then) const;
  // Why a sign-in that the cloud accepted is not kept on the phone.
  enum class Refusal { placeNotKept, settingsNotStored };
  // Back to the login screen with the saved-data alert, the settings as they
  // were before the reply.
  void refuseSignIn(Refusal why) const;

  std::weak_ptr<platform::ui::ViewController> screen_;
  Road road_;
  // The settings as they were before this reply (handleLoginResponse).
  std::shared_ptr<const StoredBeforeSignIn> before_;
};

// The home tab (scene "HomeTabBarController") as the window's root; the
// installer's one-time password is forgotten on the way. False when the scene
// or the window is missing.
bool openHomeTabs();
