#pragma once
// The application delegate: the root of the application. The application
// object makes it before anything else and keeps it for the life of the
// process. It registers the layers into one another, brings them up in a
// fixed order at launch, picks the first screen from what the previous run
// left (FirstScreen), refreshes the mesh store and the cloud status when the
// application returns to the foreground, signs a refused user out, and takes
// the account-link return of the voice assistant (AccountLinkReturn).
//
// Lives on the main thread: every callback and step runs there, except the
// Internet probe's completion (the URL session's queue) and the end of the
// sign-out's cache clearing (the cache's serial queue).
//
// Window root transitions (the only state the delegate drives):
//   storyboard's initial screen -> login or first screen    launch()
//   storyboard's initial screen -> login, "Logout failed"   launch(), a sign-out's mark that
//                                                           cannot be finished yet
//   any screen -> login inside a navigation controller      signOut(), once done
//   any screen -> login, "Logout" alert over it             signOut(), signed out but unfinished
//   any screen -> "Logout failed" alert over it              signOut(), when nothing was stored
//   any screen -> session-expired alert over it             gotoLogin()
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "startup/AccountLinkReturn.hpp"
#include "platform/RunLoop.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/WebAuthenticationSession.hpp"

namespace platform::ui {
class AlertController;
class ViewController;
}

class AppDelegate : public platform::ui::ApplicationDelegate,
                    public platform::ui::WebAuthenticationPresentationContextProviding,
                    public std::enable_shared_from_this<AppDelegate> {
 public:
  // The log file's name: this text followed by the launch date "dd-MM-yyyy".
  static constexpr const char* kLogFilePrefix = "Razad Ezed ";
  static constexpr int kMaximumLogFiles = 10;
  static constexpr double kLogRollingSeconds = 86400;
  // HTTP session time-outs set at launch.
  static constexpr double kSessionTimeoutSeconds = 10;
  // The titles of what the sign-out says: nothing stored (the message
  // local_data::kSignOutFailedMessage, or local_data::kSignOutHeldMessage
  // while an older mark stands that cannot be finished, as at a start), or
  // signed out but not all removed (local_data::kSignOutUnfinishedMessage).
  static constexpr const char* kSignOutFailedTitle = "Logout failed";
  static constexpr const char* kSignOutUnfinishedTitle = "Logout";

  AppDelegate();
  ~AppDelegate() override;

  // ---- Callbacks of the application object ----
  bool didFinishLaunching(const platform::Value::Map& options) override;
  void willEnterForeground() override;
  void willTerminate() override;
  // Accepts any address and does nothing with it.
  bool openURL(const std::string& url, const platform::Value::Map& options) override;
  // Hands a web-browsing activity's address to the account-link return;
  // always false.
  bool continueUserActivity(const platform::ui::UserActivity& activity) override;
  std::shared_ptr<platform::ui::Window> presentationAnchor(platform::ui::WebAuthenticationSession&) override {
    return window;
  }

  // The entry for a user whom the cloud no longer accepts: the alert
  // "Authentication failed, Please relogin to continue" whose action signs
  // out, unless the login screen is already in front.
  void gotoLogin();
  // Signs the user out (screens/common/SignOutWipe.hpp) and returns to the
  // login screen, which says so when not all could be removed yet; or, when
  // nothing could be stored, says so over the screen in front ("Logout
  // failed"), which stays. `ended` learns which (true: signed out), on the
  // main queue, before the login screen replaces the screen in front. A call
  // while a sign-out runs (a second Logout, a second "Authentication failed"
  // alert) begins none of its own: its `ended` waits for the one under way,
  // whose one ending every caller hears, in the order they called.
  void signOut(std::function<void(bool signedOut)> ended = {});

  // The topmost screen under `controller` (see the .cpp).
  static std::shared_ptr<platform::ui::ViewController> topViewController(
      const std::shared_ptr<platform::ui::ViewController>& controller);

  // ---- Steps, public for the tests that follow them ----
  void launch();
  // What a sign-in cut short left in the cache goes before anything reads it,
  // whoever is stored; the cache is made only when there is such a thing or
  // a stored user.
  void prepareCache();
  // Whether the start shows the login screen: no user stored, or a view
  // type that names no other screen.
  static bool startsOnTheLoginScreen();
  // For a start on the login screen: the tokens and mesh places a sign-in
  // that ended without its next screen left.
  static void forgetWhatNoSessionKeeps();
  void showFirstScreen();
  void storeCurrentSsid(bool internetReachable);
  AccountLinkReturn& accountLink() { return accountLink_; }

  // Invalidated at termination; the delegate starts none itself.
  std::shared_ptr<platform::Timer> timer;
  int64_t counter = 0;
  // Whether launch made the location manager (it asks for permission).
  bool locationManagerMade = false;
  // The HTTP session's time-outs, replaced at launch.
  double sessionRequestTimeout = 60;
  double sessionResourceTimeout = 604800;

 private:
  void setupMesh();
  void setupLocation();
  void setupLog();
  void showLogin();
  void showAuthenticationFailed();
  static std::shared_ptr<platform::ui::AlertController> signOutAlert(const char* title, const char* message);
  void showLoginOverAnUnfinishedSignOut();
  void showSavedDataUnusable();
  void presentOnRoot(std::shared_ptr<platform::ui::ViewController> controller, bool animated);

  AccountLinkReturn accountLink_;
  // The callers waiting for the sign-out under way; empty when none runs
  // (a caller without `ended` waits with an empty one).
  std::vector<std::function<void(bool signedOut)>> signOutWaiting_;
};
