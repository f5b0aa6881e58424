#pragma once
// The voice assistant's account-link return: the universal link through which
// linking comes back to the application, its query carrying "client_id" (ask
// the cloud for the assistant application's address and open it) or "code"
// (complete the link by sending the returned address to the cloud).
//
// The completing request carries the user's bearer token, so it is sent only
// to the configured cloud API's own origin over https; any other address is
// refused with the failure text and nothing is sent.
//
// Lives on the main thread; cloud replies arrive on the main queue.
#include <memory>
#include <optional>
#include <string>

#include "cloud/CloudReply.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/WebAuthenticationSession.hpp"

class AccountLinkReturn {
 public:
  static constexpr const char* kSignInFirst = "Login and try to link Alexa";
  static constexpr const char* kLinkFailed = "Alexa linking failed, try again";
  static constexpr const char* kLinkDone = "Alexa linking is successful";
  static constexpr const char* kLoading = "Loading...";
  static constexpr int kNoInternetStatus = 2;

  AccountLinkReturn() = default;
  AccountLinkReturn(const AccountLinkReturn&) = delete;
  AccountLinkReturn& operator=(const AccountLinkReturn&) = delete;

  // Whose window anchors the web sign-in session.
  void setPresentationContextProvider(std::weak_ptr<platform::ui::WebAuthenticationPresentationContextProviding> p) {
    anchor_ = std::move(p);
  }

  void handleUserActivity(const platform::ui::UserActivity& activity);
  void handleAlexaLink(const std::string& address);
  void handleAlexaLinkResponse(CloudReply value, std::optional<long> status, bool failed);
  void openAlexaAppLink(const std::string& address);
  void openLinkFallback(bool opened, const std::string& address);
  void completeAlexaLink(const std::string& address);
  void handleAlexaCodeResponse(CloudReply value, std::optional<long> status, bool failed);

  // Whether `address` is https on the configured cloud API's origin.
  static bool isCloudAddress(const std::string& address);
  // The web sign-in session started last (by this fallback or a linking screen), if any.
  static std::shared_ptr<platform::ui::WebAuthenticationSession> session();

 private:
  // Runs `step` on this object while it exists (replies may outlive it).
  template <typename Step>
  auto whileAlive(Step step) {
    return [alive = std::weak_ptr<AccountLinkReturn*>(alive_), step = std::move(step)](auto&&... args) {
      if (auto self = alive.lock()) step(**self, std::forward<decltype(args)>(args)...);
    };
  }

  std::weak_ptr<platform::ui::WebAuthenticationPresentationContextProviding> anchor_;
  std::shared_ptr<AccountLinkReturn*> alive_ = std::make_shared<AccountLinkReturn*>(this);
};
