// The privacy page and the onboarding pages.
#include <gtest/gtest.h>

#include <fstream>

#include "AccountHarness.hpp"
#include "platform/Error.hpp"
#include "platform/Settings.hpp"
#include "screens/account/NewRegistrationViewController.hpp"
#include "screens/account/PrivacyPolicyViewController.hpp"

namespace account_test {
namespace {

// Fixture for the privacy page; each test builds its pages through page(), which shows a fresh
// navigation root and opens the page on top of it.
class PrivacyPageTest : public AccountHarness {
 protected:
  // Takes the address first and the PDF name second, but open() receives them as PDF then address.
  std::shared_ptr<PrivacyPolicyViewController> page(std::optional<std::string> url, std::optional<std::string> pdf) {
    // A plain controller is shown first so the page has a navigation controller's top controller
    // to open from.
    auto navigation = show(std::make_shared<platform::ui::ViewController>());
    return PrivacyPolicyViewController::open(*navigation->topViewController(), "Privacy Policy", pdf, url);
  }
};

TEST_F(PrivacyPageTest, AnAddressWinsOverAPdfAndABadOneLoadsNothing) {
  const std::string resources = razad_test::makeTempDir();
  // The file only needs to exist with a PDF header so that the name "help" can be found in the
  // resources folder.
  std::ofstream(resources + "/help.pdf") << "%PDF-1.4";
  // Points resource lookup at the temporary folder; it is unset at the end so later tests see the
  // default again.
  platform::Settings::set("resources.dir", resources);

  // With both values given, the one recorded load is the address, with a 60-second timeout.
  auto both = page("https://www.razad-ezed.example/terms-and-conditions.php", "help");
  auto loads = both->webView.lock()->loads();
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].target, "https://www.razad-ezed.example/terms-and-conditions.php");
  EXPECT_EQ(loads[0].timeoutInterval, 60);
  EXPECT_EQ(both->navigationTitleLabel.lock()->text(), "Privacy Policy");
  EXPECT_TRUE(hasUsageEvent("Settings_PrivacyView"));

  // A bad address loads nothing even though the PDF exists, so the PDF is not a fallback; a PDF
  // name without a file, and neither value, load nothing as well.
  EXPECT_TRUE(page("not an address", "help")->webView.lock()->loads().empty());
  EXPECT_TRUE(page(std::nullopt, "missing")->webView.lock()->loads().empty());
  EXPECT_TRUE(page(std::nullopt, std::nullopt)->webView.lock()->loads().empty());
  platform::Settings::unset("resources.dir");
  razad_test::removeTree(resources);
}

TEST_F(PrivacyPageTest, LoadingShowsTheOverlayAndTheFinishedPageIsScaled) {
  auto screen = page("https://www.razad-ezed.example/privacy-policy", std::nullopt);
  auto web = screen->webView.lock();
  // Starting a navigation raises the overlay with its loading text; finishing hides it and runs
  // exactly one script that sets the body's text size adjustment to 300%.
  screen->didStartProvisionalNavigation(*web);
  EXPECT_EQ(overlay().status, "Loading...");
  screen->didFinishNavigation(*web);
  EXPECT_FALSE(overlay().visible);
  ASSERT_EQ(web->evaluatedScripts().size(), 1u);
  EXPECT_EQ(web->evaluatedScripts()[0],
            "document.getElementsByTagName('body')[0].style.webkitTextSizeAdjust= '300%'");
  // A failure after a new start also hides the overlay, so a load error does not leave the page
  // blocked.
  screen->didStartProvisionalNavigation(*web);
  screen->didFailNavigation(*web, platform::Error{"web", 1, {}});
  EXPECT_FALSE(overlay().visible);
}

TEST_F(PrivacyPageTest, RegistrationLinksGoToTheMakersSite) {
  auto registration = NewRegistrationViewController::instantiate();
  show(registration);
  // This button hands an outside link to the system, while termsAction opens the privacy page in
  // the app with a different address.
  registration->privacypolocyButton();
  EXPECT_EQ(openedLinks(), std::vector<std::string>{"https://www.razad-ezed.example/terms-conditions"});
  registration->termsAction();
  auto terms = visible<PrivacyPolicyViewController>();
  ASSERT_TRUE(terms);
  EXPECT_EQ(terms->pdfUrl(), "https://www.razad-ezed.example/terms-and-conditions.php");
}

TEST_F(PrivacyPageTest, OnboardingPagesRoundTheirSkipButton) {
  for (const char* scene : {"OnboardViewController2", "OnboardViewController3"}) {
    auto page = std::dynamic_pointer_cast<OnboardPageViewController2>(
        platform::ui::Storyboard::main().instantiateViewController(scene));
    ASSERT_TRUE(page) << scene;
    // Loading the view runs the setup that rounds the skip button to radius 5 with clipping; both
    // scenes must cast to OnboardPageViewController2.
    page->loadViewIfNeeded();
    EXPECT_EQ(page->skipButton.lock()->layer().cornerRadius, 5);
    EXPECT_TRUE(page->skipButton.lock()->clipsToBounds());
  }
}

}  // namespace
}  // namespace account_test
