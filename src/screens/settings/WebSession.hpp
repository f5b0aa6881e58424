#pragma once
// The running web sign-in of the voice assistant's account linking: one
// process-wide slot holding at most one session. Starting a session cancels
// the one in the slot and takes its place; a finished session stays until
// the next start. The session's callback is the cloud's token address on the
// maker's web site; its result reaches the application as a universal link,
// so the completion only notes whether the sign-in ended well (never the
// callback address or the code it carries). Main thread only.
#include <memory>
#include <string>

#include "platform/ui/WebAuthenticationSession.hpp"

class WebSession {
 public:
  static constexpr const char* kTokenPath = "/api/user/alexa/token";

  // Starts a web sign-in on `url`, anchored on `provider`'s window.
  static void startPresentedWebAuthenticationSession(
      const std::string& url, std::weak_ptr<platform::ui::WebAuthenticationPresentationContextProviding> provider);
  // The session in the slot, if any.
  static std::shared_ptr<platform::ui::WebAuthenticationSession> current();
  // The address the web sign-in ends at.
  static std::string tokenCallbackAddress();
};
