// The voice assistant's account-link return: which addresses are followed,
// and that the bearer token goes only to the cloud over https.
#include "DemoHomeFixture.hpp"
#include "startup/AccountLinkReturn.hpp"
#include "platform/Keychain.hpp"
#include "platform/Dispatch.hpp"
#include "utilities/Helper.hpp"
#include "utilities/KeyWindowBanner.hpp"
#include "utilities/Toast.hpp"
#include "platform/ui/ProgressHUD.hpp"
#include "platform/ui/Renderer.hpp"
#include "screens/account/SignInAttempt.hpp"

namespace app_test {
namespace {

class AccountLinkReturnTest : public DemoHomeFixture {
 protected:
  static std::string statusToast() {
    return Toast::banner().label() ? Toast::banner().label()->displayText() : "";
  }
};

TEST_F(AccountLinkReturnTest, OnlyTheCloudOverHttpsReceivesTheBearerToken) {
  onNetwork(platform::ConnectionKind::WiFi, "Demo Home Wi-Fi");
  auto delegate = launch();
  const std::string cloud = home->cloud().origin();  // https://127.0.0.1:<port>
  const std::string plain = "http" + cloud.substr(5);
  struct Case {
    std::string link;
    std::string requestPath;  // "" when nothing may be sent
    std::string toast;
  };
  const Case cases[] = {
      // "client_id" wins over "code": the assistant application's address is asked for.
      {"https://link.razad.invalid/alexa?client_id=joc&code=1", "/api/alexa/appUrl", ""},
      {cloud + "/api/alexa/link?code=abc&state=1", "/api/alexa/link", ""},
      // The same host over plain http, another host, and a look-alike host: refused.
      {plain + "/api/alexa/link?code=abc", "", AccountLinkReturn::kLinkFailed},
      {"https://link.razad.invalid/api/alexa/link?code=abc", "", AccountLinkReturn::kLinkFailed},
      {"https://127.0.0.1.razad.invalid/api/alexa/link?code=abc", "", AccountLinkReturn::kLinkFailed},
      // No query, or a query with neither word: nothing happens.
      {cloud + "/api/alexa/link", "", ""},
      {cloud + "/api/alexa/link?state=1", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    home->cloud().clearRequests();
    Helper::banner().show("");
    delegate->continueUserActivity({platform::ui::UserActivity::kBrowsingWeb, c.link});
    drain();
    const auto sent = home->cloud().requests("/alexa");
    if (c.requestPath.empty()) {
      EXPECT_TRUE(sent.empty());
    } else {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].path, c.requestPath);
      EXPECT_EQ(sent[0].header("Authorization").rfind("Bearer ", 0), 0u);
    }
    EXPECT_EQ(toast(), c.toast);
    EXPECT_FALSE(platform::ui::ProgressHUD::isVisible());  // hidden again after a 404 reply
  }
}

TEST_F(AccountLinkReturnTest, ASignedOutUserOrAPhoneOfflineIsToldSo) {
  auto delegate = launch();
  const std::string link = home->cloud().origin() + "/api/alexa/link?code=abc";
  onNetwork(platform::ConnectionKind::None);
  delegate->accountLink().handleAlexaLink(link);
  EXPECT_EQ(statusToast(), Toast::text(AccountLinkReturn::kNoInternetStatus));

  platform::Keychain::shared().remove("Password");
  onNetwork(platform::ConnectionKind::WiFi);
  delegate->accountLink().handleAlexaLink(link);
  drain();
  EXPECT_EQ(toast(), AccountLinkReturn::kSignInFirst);
  EXPECT_TRUE(home->cloud().requests("/alexa").empty());
}

TEST_F(AccountLinkReturnTest, AnAnsweredLinkSaysWhetherItSucceeded) {
  auto delegate = launch();
  auto& link = delegate->accountLink();
  link.handleAlexaCodeResponse(platform::Json("https://link.razad.invalid/done"), 200, false);
  EXPECT_EQ(toast(), AccountLinkReturn::kLinkDone);
  link.handleAlexaCodeResponse(platform::Json("not an address"), 200, false);
  EXPECT_EQ(toast(), AccountLinkReturn::kLinkFailed);
  Helper::banner().show("");
  link.handleAlexaCodeResponse(platform::Json("https://link.razad.invalid/done"), 500, false);
  EXPECT_EQ(toast(), "");

  // The assistant application's address opens it; when nothing opens it, a
  // web sign-in session on the address starts, anchored on the window.
  link.handleAlexaLinkResponse(platform::Json("https://assistant.razad.invalid/link"), 200, false);
  drain();
  ASSERT_FALSE(platform::ui::Application::shared().openedURLs().empty());
  EXPECT_TRUE(platform::ui::Application::shared().openedURLs().back().universalLinksOnly);
  ASSERT_TRUE(link.session());
  EXPECT_EQ(link.session()->url(), "https://assistant.razad.invalid/link");
  EXPECT_EQ(link.session()->presentationContextProvider(), delegate);
}

// A link that comes in while a sign-in waits for the cloud shows and hides
// the overlay of its own request: the sign-in's overlay stays up over the
// login screen until the sign-in ends, and goes with it.
TEST_F(AccountLinkReturnTest, ALinkDuringASignInLeavesTheSignInsOverlayUp) {
  auto delegate = launch();
  ASSERT_TRUE(signOutToLogin(*delegate));
  home->cloud().injectFault(sim::CloudFault::noAnswer, "/api/user");
  ASSERT_TRUE(signInOnTheLoginScreen(sim::DemoHome::kUserName, sim::DemoHome::kPassword));
  ASSERT_TRUE(runUntil([&] { return home->cloud().requests("/api/user").size() == 1; }, "the held sign-in"));
  ASSERT_TRUE(platform::ui::ProgressHUD::blocksTouches());

  platform::ui::Application::shared().addUniversalLinkHost("127.0.0.1");
  delegate->continueUserActivity(
      {platform::ui::UserActivity::kBrowsingWeb, "https://link.razad.invalid/alexa?client_id=joc"});
  // The link's request answered and its overlay hidden: the assistant's
  // address, which its application takes, is opened just after.
  ASSERT_TRUE(runUntil([] { return !platform::ui::Application::shared().openedURLs().empty(); },
                       "the link's answer"));
  bool past = false;  // queued after the link's hide (the sign-in's request stays held)
  platform::DispatchQueue::main().async([&past] { past = true; });
  ASSERT_TRUE(runUntil([&] { return past; }, "the main queue past the link's hide"));
  EXPECT_TRUE(platform::ui::ProgressHUD::blocksTouches());
  EXPECT_TRUE(platform::ui::Renderer::render().blockedByOverlay);
  EXPECT_EQ(platform::ui::ProgressHUD::state().status, "Loading...");

  home->cloud().releaseHeldRequests();
  ASSERT_TRUE(runUntil([] { return !SignInAttempt::isUnderway(); }, "the sign-in's end"));
  drain();
  EXPECT_FALSE(platform::ui::ProgressHUD::isVisible());
}

}  // namespace
}  // namespace app_test
