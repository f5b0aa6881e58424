#pragma once
// Reads the cloud's answer to a sign-in (getUser) and takes the application to
// the next screen. Two roads run it: the sign-in screen's request, and the
// one-time-password screen's sign-in again after a successful verification.
// It keeps no state: what it leaves is stored state and the next screen. The
// settings it stores reach their files only once the place is in the cache
// (savePlace), so a process killed midway starts again from the state before
// the sign-in or signed in with the place cached.
// Main thread only; the screen that made the request is held weakly.
//
// Routing of a readable user reply ("id" an integer):
//   "status" 0 and "uuid"                 -> one-time-password screen
//   no pass-phrase values                  -> nothing
//   "place" an object:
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
// when the home tab opens; the configuration screen also writes view.type
// "configuration" and is presented in the default style; the home-name
// screen becomes the window's root instead of being pushed.
#include <functional>
#include <memory>
#include <optional>

#include "app/model/Place.hpp"
#include "app/model/PlaceAuthConfig.hpp"
#include "app/model/User.hpp"
#include "cloud/CloudReply.hpp"
#include "platform/ui/ViewController.hpp"

class SignInReplyHandler {
 public:
  enum class Road { signIn, afterOtp };

  SignInReplyHandler(std::weak_ptr<platform::ui::ViewController> screen, Road road)
      : screen_(std::move(screen)), road_(road) {}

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
  void savePlace(const std::shared_ptr<Place>& place) const;

  std::weak_ptr<platform::ui::ViewController> screen_;
  Road road_;
};

// The home tab (scene "HomeTabBarController") as the window's root; the
// installer's one-time password is forgotten on the way. False when the scene
// or the window is missing.
bool openHomeTabs();
