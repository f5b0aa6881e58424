// Linking the account with the voice assistant: the address list's reading,
// the two linking screens through the simulated cloud's sign-in, and what a
// linking request from outside may send on.
#include <gtest/gtest.h>

#include "platform/Keychain.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Console.hpp"
#include "screens/settings/AlexaLinkAddresses.hpp"
#include "screens/settings/AlexaLinkingViewController.hpp"
#include "screens/settings/AlexaViewController.hpp"
#include "screens/settings/WebSession.hpp"
#include "screens/support/ScreenHarness.hpp"
#include "startup/AccountLinkReturn.hpp"
#include "utilities/StringExtensions.hpp"
#include "utilities/KeyWindowBanner.hpp"
#include "utilities/Toast.hpp"

namespace {

using namespace platform::ui;

// Each case pairs a list of typed entries with the app and sign-in pair that chooseLinkAddresses
// must return, or with nothing; SCOPED_TRACE puts the case's name on any failure inside the loop.
TEST(AlexaLinkAddressesTest, TheAddressListTable) {
  using List = std::vector<AlexaUrl>;
  const std::string app = "https://alexa.example/link", lwa = "https://signin.example/oauth";
  struct Case {
    const char* what;
    List list;
    // Empty means chooseLinkAddresses must return no value; otherwise first is the expected app
    // address and second the expected sign-in address.
    std::optional<std::pair<std::string, std::string>> chosen;  // app, lwa
  };
  // The cases show the choice's rules. Both types in either order give a pair, and a later "app"
  // entry replaces an earlier one. A first "app" entry without a url gives nothing even though
  // valid entries follow. A sign-in entry alone gives nothing. Entries of another type or with no
  // type are skipped. The app address is percent-encoded, a blank becoming %20. A blank in the
  // sign-in address is not encoded, and the whole choice fails. An empty list gives nothing.
  const Case cases[] = {
      {"both", {{"lwa", lwa}, {"app", app}}, std::pair{app, lwa}},
      {"the later app wins", {{"app", app}, {"lwa", lwa}, {"app", app + "/2"}}, std::pair{app + "/2", lwa}},
      {"a first entry without url stops", {{"app", std::nullopt}, {"app", app}, {"lwa", lwa}}, std::nullopt},
      {"lwa alone opens nothing", {{"lwa", lwa}}, std::nullopt},
      {"other types are skipped", {{"web", "x"}, {std::nullopt, "y"}, {"app", app}, {"lwa", lwa}}, std::pair{app, lwa}},
      {"the app address is encoded", {{"app", "https://alexa.example/a b"}, {"lwa", lwa}},
       std::pair{std::string("https://alexa.example/a%20b"), lwa}},
      {"a sign-in address with a blank does not parse", {{"app", app}, {"lwa", "https://signin.example/a b"}},
       std::nullopt},
      {"empty list", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto chosen = chooseLinkAddresses(c.list);
    // Presence is compared first, so the dereferences below never touch an empty optional;
    // continue skips the field checks for cases that expect nothing.
    ASSERT_EQ(chosen.has_value(), c.chosen.has_value());
    if (!chosen) continue;
    EXPECT_EQ(chosen->app, c.chosen->first);
    EXPECT_EQ(chosen->lwa, c.chosen->second);
  }
  // alexaUrlList gives nothing for a JSON object, such as an error body, or for no body at all. An
  // array still parses when an entry's url is a number: the type is kept and the url is left
  // empty.
  EXPECT_FALSE(alexaUrlList(platform::Json{{"code", "500"}}));
  EXPECT_FALSE(alexaUrlList(std::nullopt));
  const auto parsed = alexaUrlList(platform::Json::array({{{"type", "app"}, {"url", 5}}}));
  ASSERT_TRUE(parsed);
  EXPECT_EQ((*parsed)[0].type, "app");
  EXPECT_FALSE((*parsed)[0].url);
}

// The cloud holds one user, and the keychain holds that user's name and the same hashed password,
// so the screens' sign-in to the simulated cloud can succeed; userUuid keys the cloud's
// account-link record.
class AlexaLinkingTest : public razad_test::ScreenHarness {
 protected:
  void populateCloud(sim::SimulatedCloud& simulated) override {
    userUuid = simulated.addUser("9876543210", sha512("secret123"), "Asha");
    platform::Keychain::shared().set("UserName", "9876543210");
    platform::Keychain::shared().set("Password", sha512("secret123"));
  }
  bool linked() {
    return cloud().withData([&](sim::CloudData& data) {
      auto link = data.accountLinks.find(userUuid);
      // A missing record and a record without "linked" both read as not linked, through find and
      // value's false default.
      return link != data.accountLinks.end() && link->second.value("linked", false);
    });
  }
  // What the sign-in page gives when the person allows, as the launcher's
  // `signin allow` reads it.
  std::string allowedCallback(const std::string& signInUrl) {
    // Everything after the first "state=" is taken as the state, so the state is assumed to be the
    // address's last parameter. The state is then put into both code and state. For example,
    // "...signin?state=abc" gives the token path followed by "?code=abc&state=abc".
    const auto state = signInUrl.substr(signInUrl.find("state=") + 6);
    return cloud().origin() + "/api/user/alexa/token?code=" + state + "&state=" + state;
  }
  std::string userUuid;
};

// Tapping the sign-in button starts a web authentication session whose callback scheme is the
// token path and whose presentation context is the screen itself; the account stays unlinked until
// the callback is handled.
TEST_F(AlexaLinkingTest, TheWebSignInLinksTheAccount) {
  auto screen = AlexaLinkingViewController::instantiate();
  show(screen);
  EXPECT_TRUE(hasUsageEvent("AlexaLinking_View"));
  screen->didTapOnLwa();
  drain();
  auto session = WebSession::current();
  ASSERT_TRUE(session);
  EXPECT_EQ(session->state(), WebAuthenticationSession::State::Started);
  EXPECT_EQ(session->callbackURLScheme(), "https://www.razad-ezed.example/api/user/alexa/token");
  EXPECT_EQ(session->presentationContextProvider(), screen);
  EXPECT_EQ(session->url().rfind(cloud().origin() + "/alexa/signin?state=", 0), 0u);
  EXPECT_FALSE(linked());

  // The session completes with the callback, and the application delegate's handler also receives
  // the same address, as on a device where it returns as a universal link. Only after both steps
  // do the success toast and the linked record appear.
  const auto callback = allowedCallback(session->url());
  session->complete(callback);
  AccountLinkReturn universalLinks;  // the application delegate's part
  universalLinks.handleAlexaLink(callback);
  drain();
  EXPECT_EQ(lastToast(), "Alexa linking is successful");
  EXPECT_TRUE(linked());
  // The callback's code is written nowhere.
  const auto code = callback.substr(callback.find("code=") + 5, 10);
  for (const auto& line : Console::shared().lines()) EXPECT_EQ(line.find(code), std::string::npos) << line;
}

TEST_F(AlexaLinkingTest, TheAppAddressFirstThenTheSignInWhenNoAppTakesIt) {
  auto screen = AlexaLinkingViewController::instantiate();
  show(screen);
  // While the network is marked unreachable, the tap sends no request under /alexa to the cloud.
  setReachable(false);
  screen->didTapOnLink();
  drain();
  EXPECT_TRUE(cloud().requests("/alexa").empty());

  setReachable(true);
  // The session from before the tap is kept, so that a session started by this tap can be told
  // apart from it.
  auto before = WebSession::current();
  screen->didTapOnLink();
  drain();
  ASSERT_FALSE(Application::shared().openedURLs().empty());
  const auto& opened = Application::shared().openedURLs().back();
  // The app address is opened with the universal-links-only option; no installed application
  // claims its host yet, so a web sign-in session starts at a different address.
  EXPECT_TRUE(opened.universalLinksOnly);
  EXPECT_EQ(opened.url.rfind("https://alexa.razad.invalid/", 0), 0u);
  ASSERT_TRUE(WebSession::current());
  EXPECT_NE(WebSession::current(), before);
  EXPECT_NE(WebSession::current()->url(), opened.url);  // the sign-in address

  // A second start cancels the first.
  auto first = WebSession::current();
  // Starting the sign-in again while a session runs leaves the earlier session in the Cancelled
  // state.
  screen->didTapOnLwa();
  drain();
  EXPECT_EQ(first->state(), WebAuthenticationSession::State::Cancelled);

  // With the assistant application installed, its address is taken and no sign-in starts.
  Application::shared().addUniversalLinkHost("alexa.razad.invalid");
  auto last = WebSession::current();
  screen->didTapOnLink();
  drain();
  EXPECT_EQ(WebSession::current(), last);
}

// A server error on the sign-in list's path ends in the generic failure toast, and the progress
// overlay is gone afterwards.
TEST_F(AlexaLinkingTest, AnUnreadableListIsAMessage) {
  auto screen = AlexaLinkingViewController::instantiate();
  show(screen);
  cloud().injectFault(sim::CloudFault::serverError, "/alexa/lwaUrl");
  screen->didTapOnLwa();
  drain();
  EXPECT_EQ(lastToast(), "Something went wrong. Please try again");
  EXPECT_FALSE(overlay().visible);
}

// The instructions table has two rows, the second holding the linking texts. Tapping the second
// row while unreachable shows toast text 2 in the banner. The first row never calls the cloud. The
// second row, once reachable, logs the usage event and asks for the address list exactly once.
TEST_F(AlexaLinkingTest, TheInstructionsScreen) {
  auto screen = AlexaViewController::instantiate();
  show(screen);
  auto table = screen->listTableView.lock();
  ASSERT_EQ(table->numberOfRows(0), 2);
  auto second = std::dynamic_pointer_cast<AlexaTableViewCell>(table->cellForRow({0, 1}));
  ASSERT_TRUE(second);
  EXPECT_EQ(second->infoLabel->text(), "2. Click on Link Amazon Alexa to link alexa skill.");
  EXPECT_EQ(second->nameLabel->text(), "Link Amazon Alexa");

  setReachable(false);
  table->tapRow({0, 1});
  drain();
  EXPECT_EQ(Toast::banner().label()->text(), Toast::text(2));
  setReachable(true);
  table->tapRow({0, 0});
  drain();
  EXPECT_TRUE(cloud().requests("/alexa").empty());
  table->tapRow({0, 1});
  drain();
  EXPECT_TRUE(hasUsageEvent("alexaLink_initiated"));
  EXPECT_EQ(cloud().requests("/alexa/lwaUrl").size(), 1u);
}

// The incoming address's query is sent on to the cloud item by item. The already encoded "%20" in
// client_id stays as it is. In scope's value "a b#x=1", the blank, '#' and '=' are encoded, so the
// fragment stays inside scope. The item "redirect", which has no '=', passes unchanged.
TEST_F(AlexaLinkingTest, ALinkingRequestFromOutsideIsSentOnItemByItem) {
  show(std::make_shared<ViewController>());
  AccountLinkReturn universalLinks;
  universalLinks.handleAlexaLink("https://link.razad.invalid/alexa?client_id=j%20c&scope=a b#x=1&redirect");
  drain();
  const auto sent = cloud().requests("/api/alexa/appUrl");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, "/api/alexa/appUrl?client_id=j%20c&scope=a%20b%23x%3D1&redirect");
  // The cloud's answer, the sign-in address, is opened (no application takes it: the web sign-in).
  ASSERT_TRUE(WebSession::current());
  EXPECT_EQ(WebSession::current()->url().rfind(cloud().origin() + "/alexa/signin?state=", 0), 0u);
}

}  // namespace
