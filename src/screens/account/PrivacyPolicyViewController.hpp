#pragma once
// A full-screen web page with its own header: a web address (`pdfUrl`, which
// wins) or a PDF among the application's resources (`pdfName`). The
// registration, settings and help screens open it. Scene
// "PrivacyPolicyViewController". The activity overlay shows while a page
// loads. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/WebView.hpp"

inline constexpr const char* kTextSizeScript =
    "document.getElementsByTagName('body')[0].style.webkitTextSizeAdjust= '300%'";

class PrivacyPolicyViewController : public platform::ui::ViewController,
                                    public platform::ui::WebViewNavigationDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "PrivacyPolicyViewController";
  static constexpr double kLoadTimeoutSeconds = 60;
  // The page titled `title` showing `pdfUrl`, else the resource `pdfName`,
  // pushed on the opener's navigation with its bar shown (in `style` when one
  // is given).
  static std::shared_ptr<PrivacyPolicyViewController> open(
      platform::ui::ViewController& opener, std::string title, std::optional<std::string> pdfName,
      std::optional<std::string> pdfUrl, std::optional<platform::ui::ModalPresentationStyle> style = std::nullopt);
  const char* kind() const override { return "PrivacyPolicyViewController"; }

  std::weak_ptr<platform::ui::WebView> webView;
  std::weak_ptr<platform::ui::View> navigationView;
  std::weak_ptr<platform::ui::Button> backButton;
  std::weak_ptr<platform::ui::Label> navigationTitleLabel;

  // What it was opened with.
  const std::optional<std::string>& titleName() const { return titleName_; }
  const std::optional<std::string>& pdfName() const { return pdfName_; }
  const std::optional<std::string>& pdfUrl() const { return pdfUrl_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void didTapOnback();

  void didStartProvisionalNavigation(platform::ui::WebView&) override;
  void didFinishNavigation(platform::ui::WebView& web) override;
  void didFailNavigation(platform::ui::WebView&, const platform::Error&) override;

 private:
  static std::shared_ptr<PrivacyPolicyViewController> instantiate();

  std::optional<std::string> titleName_, pdfName_, pdfUrl_;
};

// The two middle pages of the onboarding; their content lies in the scene,
// the code only rounds the skip button (corner radius 5, clipped).
class OnboardPageViewController2 : public platform::ui::ViewController {
 public:
  static constexpr const char* kSceneIdentifier = "OnboardViewController2";
  const char* kind() const override { return "OnboardPageViewController2"; }
  std::weak_ptr<platform::ui::Button> skipButton;
  void loadView() override;
  void viewDidLoad() override;
};

class OnboardPageViewController3 : public OnboardPageViewController2 {
 public:
  static constexpr const char* kSceneIdentifier = "OnboardViewController3";
  const char* kind() const override { return "OnboardPageViewController3"; }
};
