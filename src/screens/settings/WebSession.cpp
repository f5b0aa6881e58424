/*
 * Keeps at most one web authentication session in a ResettableSingleton slot, so it outlives the
 * call that started it. Starting cancels the slot's session, builds a new one that ends at the
 * token callback address with a completion that only logs, and sets the presentation provider
 * before start. current reads the slot without changing it.
 */
#include "screens/settings/WebSession.hpp"

#include "platform/Singletons.hpp"
#include "platform/ui/Console.hpp"
#include "screens/account/MakerWebPages.hpp"

namespace {

struct WebSessionSlot {
  std::shared_ptr<platform::ui::WebAuthenticationSession> session;
};

std::shared_ptr<platform::ui::WebAuthenticationSession>& webSessionSlot() {
  return platform::ResettableSingleton<WebSessionSlot>::get().session;
}

}  // namespace

std::string WebSession::tokenCallbackAddress() { return makerWebPage(kTokenPath); }

std::shared_ptr<platform::ui::WebAuthenticationSession> WebSession::current() { return webSessionSlot(); }

void WebSession::startPresentedWebAuthenticationSession(
    const std::string& url, std::weak_ptr<platform::ui::WebAuthenticationPresentationContextProviding> provider) {
  // The old session is cancelled while the slot still holds it, before the assignment below drops
  // that reference.
  if (webSessionSlot()) webSessionSlot()->cancel();
  webSessionSlot() = std::make_shared<platform::ui::WebAuthenticationSession>(
      url, tokenCallbackAddress(),
      [](const std::optional<std::string>& callbackURL, const std::optional<platform::Error>& error) {
        // The callback carries the authorisation code: it is not written anywhere.
        platform::ui::Console::shared().print(!error && callbackURL ? "Web sign-in finished"
                                                                    : "Web sign-in ended without a callback");
      });
  // The provider is set before start, so the session has its window anchor when it presents.
  webSessionSlot()->setPresentationContextProvider(std::move(provider));
  webSessionSlot()->start();
}
