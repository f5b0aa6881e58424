/*
 * A web screen with its own header band that shows a web address or a bundled PDF, plus the
 * onboarding pages' skip button. open() fills in the title and sources before the scene loads, and
 * viewDidLoad reads them once to choose and start a single load. The page becomes its web view's
 * navigation delegate only when a load starts, so the progress overlay appears only for a real
 * load.
 */
#include "screens/account/PrivacyPolicyViewController.hpp"

#include <filesystem>
#include <fstream>

#include "platform/Settings.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Storyboard.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/ViewControllerExtensions.hpp"

using namespace platform::ui;

std::shared_ptr<PrivacyPolicyViewController> PrivacyPolicyViewController::instantiate() {
  return instantiateScene<PrivacyPolicyViewController>();
}

// The configure lambda runs on the new page before it is pushed, so the title and sources are in
// place by the time viewDidLoad reads them.
std::shared_ptr<PrivacyPolicyViewController> PrivacyPolicyViewController::open(
    ViewController& opener, std::string title, std::optional<std::string> pdfName, std::optional<std::string> pdfUrl,
    std::optional<ModalPresentationStyle> style) {
  return pushScene<PrivacyPolicyViewController>(opener, false, [&](PrivacyPolicyViewController& page) {
    opener.navigationController()->setNavigationBarHidden(false);
    page.titleName_ = std::move(title);
    page.pdfName_ = std::move(pdfName);
    page.pdfUrl_ = std::move(pdfUrl);
    if (style) page.modalPresentationStyle = *style;
  });
}

void PrivacyPolicyViewController::loadView() {
  ViewController::loadView();
  // The header band's back button calls didTapOnback.
  auto band = addHeaderBand(*this, [this] { didTapOnback(); });
  auto web = std::make_shared<WebView>();
  view()->addSubview(web);
  navigationView = band.header;
  backButton = band.back;
  navigationTitleLabel = band.title;
  webView = web;
}

void PrivacyPolicyViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  setTabBarHidden(*this, true);
  setNavigationBarHidden(*this, true);
  setStatusBarColor(*this);
  raiseHeaderBand(navigationView, backButton, navigationTitleLabel);
  if (auto title = navigationTitleLabel.lock()) title->setText(titleName_);
  auto web = webView.lock();
  if (!web) return;
  // A web address takes precedence. When it has no scheme or host, as with a bare path, the page
  // stays blank and pdfName_ is not tried.
  if (pdfUrl_) {
    if (urlScheme(*pdfUrl_).empty() || urlHost(*pdfUrl_).empty()) return;  // not an address
    web->setNavigationDelegate(weakAs<WebViewNavigationDelegate>());
    web->load(WebRequest{*pdfUrl_, kLoadTimeoutSeconds});
    return;
  }
  if (!pdfName_) return;
  // For example, pdfName_ "terms" is looked up as the resource "terms.pdf".
  const std::string path = platform::Settings::resourcePath(*pdfName_ + ".pdf");
  // The file is opened once only to check that it can be read, so a missing resource leaves the
  // page blank instead of starting a load.
  if (!std::ifstream(path, std::ios::binary).good()) return;  // missing or unreadable
  web->setNavigationDelegate(weakAs<WebViewNavigationDelegate>());
  // The PDF's own folder is passed as the second argument, next to the file's path.
  web->loadFileURL(path, std::filesystem::path(path).parent_path().string());
}

void PrivacyPolicyViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // Logged on every appearance, not only the first.
  AnalyticsManager::shared().logScreenView("Settings_PrivacyView", "PrivacyPolicyViewController");
}

void PrivacyPolicyViewController::didTapOnback() {
  // Pops without animation. Without a navigation controller the tap does nothing.
  if (auto* navigation = navigationController()) navigation->popViewController(false);
}

void PrivacyPolicyViewController::didStartProvisionalNavigation(WebView&) { ProgressView::showWithStatus("Loading..."); }

void PrivacyPolicyViewController::didFinishNavigation(WebView& web) {
  // Sets the body's text-size adjustment to 300% once the page has loaded, then removes the
  // overlay.
  web.evaluateJavaScript(kTextSizeScript);
  ProgressView::hide();
}

// A failed load only removes the overlay. No message is shown.
void PrivacyPolicyViewController::didFailNavigation(WebView&, const platform::Error&) { ProgressView::hide(); }

// Builds a skip button titled "Skip". viewDidLoad then rounds its corners.
void OnboardPageViewController2::loadView() {
  ViewController::loadView();
  auto skip = std::make_shared<Button>();
  skip->setTitle("Skip");
  view()->addSubview(skip);
  skipButton = skip;
}

void OnboardPageViewController2::viewDidLoad() {
  ViewController::viewDidLoad();
  if (auto skip = skipButton.lock()) {
    skip->layer().cornerRadius = 5;
    skip->setClipsToBounds(true);
  }
}
