/*
 * Drives account linking: requestLinkUrls fetches the address list and handleLinkUrls picks the
 * addresses. The screen then either tries the assistant's app first or goes straight to the web
 * sign-in, which it anchors to its own window.
 */
#include "screens/settings/AlexaLinkScreen.hpp"

#include "platform/WhileAlive.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Window.hpp"
#include "screens/common/CloudReplyReading.hpp"
#include "screens/settings/AlexaNetworkInterface.hpp"
#include "screens/settings/WebSession.hpp"
#include "utilities/Helper.hpp"
#include "utilities/ProgressView.hpp"

using namespace platform::ui;
using platform::whileAlive;

void AlexaLinkScreen::requestLinkUrls(bool appLink) {
  ProgressView::showWithStatus(kLoading);
  // The request holds the screen strongly, so the reply is handled even if the screen has been
  // closed in the meantime.
  auto self = std::dynamic_pointer_cast<AlexaLinkScreen>(shared_from_this());
  AlexaNetworkInterface::shared().getLWAUrl([self, appLink](CloudReply reply) { self->handleLinkUrls(reply, appLink); });
}

void AlexaLinkScreen::handleLinkUrls(const CloudReply& reply, bool appLink) {
  ProgressView::hide();
  const auto list = alexaUrlList(reply);
  if (!list) return Helper::showToast(kSomethingWentWrong);
  const auto addresses = chooseLinkAddresses(*list);
  // Unusable addresses end the linking silently; only an unreadable reply shows a toast.
  if (!addresses) return;
  if (appLink) return openAlexaApp(*addresses);
  openWebSignIn(*addresses);
}

void AlexaLinkScreen::openAlexaApp(const AlexaLinkAddresses& addresses) {
  Application::shared().open(addresses.app, true, whileAlive(this, [addresses](AlexaLinkScreen& self, bool opened) {
                               // A failed open falls back to the web sign-in, but only while the
                               // screen is still alive.
                               if (!opened) self.openWebSignIn(addresses);
                             }));
}

void AlexaLinkScreen::openWebSignIn(const AlexaLinkAddresses& addresses) {
  WebSession::startPresentedWebAuthenticationSession(
      addresses.lwa, std::dynamic_pointer_cast<WebAuthenticationPresentationContextProviding>(shared_from_this()));
}

std::shared_ptr<Window> AlexaLinkScreen::presentationAnchor(WebAuthenticationSession&) {
  auto* window = view()->window();
  // With no window the anchor is null.
  return window ? std::static_pointer_cast<Window>(window->shared_from_this()) : nullptr;
}
