#pragma once
// What the two voice-assistant linking screens share: asking the cloud for the
// address list, choosing the addresses (AlexaLinkAddresses), opening the
// assistant application's address as a universal link and, when no
// application takes it, the web sign-in (WebSession) anchored on this
// screen's window. Main thread only; the address-list request keeps the
// screen until its reply.
//
//   tap -> "Loading..." -> address list                     requestLinkUrls
//   list -> addresses, or a message / nothing               handleLinkUrls
//   app address opened -> done; not opened -> web sign-in   openAlexaApp, openWebSignIn
#include <memory>

#include "cloud/CloudReply.hpp"
#include "platform/ui/WebAuthenticationSession.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/settings/AlexaLinkAddresses.hpp"

class AlexaLinkScreen : public BaseViewController,
                        public platform::ui::WebAuthenticationPresentationContextProviding {
 public:
  static constexpr const char* kLoading = "Loading...";

  // Shows the overlay and asks for the address list; `appLink` chooses what
  // the reply opens (the application first, or the web sign-in at once).
  void requestLinkUrls(bool appLink);
  void handleLinkUrls(const CloudReply& reply, bool appLink);
  virtual void openAlexaApp(const AlexaLinkAddresses& addresses);
  void openWebSignIn(const AlexaLinkAddresses& addresses);

  std::shared_ptr<platform::ui::Window> presentationAnchor(platform::ui::WebAuthenticationSession&) override;
};
