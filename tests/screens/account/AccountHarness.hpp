#pragma once
// The account screens' fixture: the screens' harness with stand-ins for the
// scenes the sign-in opens in other layers (the home tab, the installer's
// configuration and one-time-password screens), and a verified homeowner.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/FileManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Storyboard.hpp"
#include "platform/ui/TabBarController.hpp"
#include "platform/ui/Window.hpp"
#include "screens/account/AccountRules.hpp"
#include "screens/account/LoginViewController.hpp"
#include "screens/account/NewRegistrationViewController.hpp"
#include "screens/account/SignInAttempt.hpp"
#include "screens/account/VerifyOTpViewController.hpp"
#include "screens/common/SetupScreens.hpp"
#include "screens/support/ScreenHarness.hpp"
#include "support/ScopedSeam.hpp"
#include "utilities/StringExtensions.hpp"

namespace account_test {

inline constexpr const char* kMobile = "9876543210";
inline constexpr const char* kPassword = "secret123";

// Stands in for the home tab until its screens exist: one tab, "Welcome".
struct HomeTabs : platform::ui::TabBarController {
  HomeTabs() {
    auto home = std::make_shared<platform::ui::ViewController>();
    home->setTitle("Home");
    home->loadViewIfNeeded();
    home->view()->addSubview(std::make_shared<platform::ui::Label>("Welcome"));
    setViewControllers({home});
  }
  const char* kind() const override { return "HomeTabBarController"; }
};

struct InstallerScreen : platform::ui::ViewController {
  explicit InstallerScreen(std::string name) : name(std::move(name)) {}
  const char* kind() const override { return name.c_str(); }
  std::string name;
  PlaceAuthConfig received;
  std::vector<std::string> otpArray;
};

// Opens stand-ins of the installer's screens with what they were handed.
struct StandInInstallerScreens : InstallerScreensHook {
  ScreenPtr openInstallerConfiguration(platform::ui::ViewController& opener, PlaceAuthConfig config,
                                       ShowAs how) override {
    return show(opener, "ConfigurationViewController", std::move(config), {}, how);
  }
  ScreenPtr openInstallerOtp(platform::ui::ViewController& opener, PlaceAuthConfig config,
                             std::vector<std::string> otpArray, ShowAs how) override {
    return show(opener, "OtpVerificationViewController", std::move(config), std::move(otpArray), how);
  }
  ScreenPtr openInstallerProceed(platform::ui::ViewController& opener) override {
    return show(opener, "ProceedConfigurationViewController", {}, {},
                {.pushed = true, .animated = false, .style = std::nullopt});
  }
  static ScreenPtr show(platform::ui::ViewController& opener, const char* name, PlaceAuthConfig config,
                        std::vector<std::string> otpArray, const ShowAs& how) {
    auto screen = std::make_shared<InstallerScreen>(name);
    screen->received = std::move(config);
    screen->otpArray = std::move(otpArray);
    return showScreen(opener, screen, how) ? screen : nullptr;
  }
};

class AccountHarness : public razad_test::ScreenHarness {
 protected:
  void SetUp() override {
    ScreenHarness::SetUp();
    using platform::ui::Storyboard;
    for (const char* image : {"checkbox", "uncheckbox", "green_tick", "red_check", "view_icon", "hide_icon"})
      platform::ui::ImageCatalog::shared().add(image);
    Storyboard::registerScene("Main", "HomeTabBarController", [] { return std::make_shared<HomeTabs>(); });
    installerScreens_.emplace(&standIns_);
  }
  void TearDown() override {
    installerScreens_.reset();
    platform::ui::Storyboard::unregisterScene("Main", "HomeTabBarController");
    ScreenHarness::TearDown();
  }

  // A verified homeowner in the cloud; returns its uuid.
  std::string addHomeowner() { return cloud().addUser(kMobile, sha512(kPassword), "Asha", "asha@example.com"); }

  // A new sign-in screen, the credentials typed and Login tapped; nothing
  // run yet.
  std::shared_ptr<LoginViewController> typeAndLogin(const std::string& mobile,
                                                    const std::string& password = kPassword) {
    auto login = LoginViewController::instantiate();
    show(login);
    login->userNameTextField.lock()->typeText(mobile);
    login->passwordTextField.lock()->typeText(password);
    login->login();
    return login;
  }
  // An account not verified yet signs in and verifies its one-time password;
  // the verification's success alert is left for the person's OK. Null when
  // the verification screen did not show.
  std::shared_ptr<VerifyOTpViewController> verifyNewAccount(const std::string& mobile) {
    typeAndLogin(mobile);
    drain();
    auto otp = visible<VerifyOTpViewController>();
    if (!otp) return nullptr;
    enterTheCode(*otp);
    drain();
    return otp;
  }
  // Types the cloud's last one-time password into the code's screen and
  // verifies it.
  void enterTheCode(VerifyOTpViewController& otp) {
    const std::string code = cloud().oneTimePassword();
    for (size_t i = 0; i < 4; ++i) otp.numberFields[i].lock()->typeText(code.substr(i, 1));
    otp.verifyOtp();
  }
  // Every field of the registration filled as given, each then left (which
  // judges it).
  static void fillRegistration(NewRegistrationViewController& screen, const std::string& name,
                               const std::string& email, const std::string& mobile, const std::string& password,
                               const std::string& confirmation) {
    const std::pair<std::weak_ptr<platform::ui::FloatingLabelTextField>, const std::string*> fields[] = {
        {screen.userNameTextField, &name},       {screen.emaiTextFeild, &email},
        {screen.phoneNumberTextField, &mobile},  {screen.passwordTextField, &password},
        {screen.confirmPasswordTextField, &confirmation}};
    for (const auto& [slot, text] : fields) {
      auto field = slot.lock();
      field->setText(*text);
      screen.textFieldDidEndEditing(*field);
    }
  }

  // The sign-in that `begin` starts, killed while its request to `heldPath`
  // waits for the cloud: the sign-in then ends in this process, and the
  // settings files are put back as the kill left them and read again, as the
  // next start reads them (the cache keeps what the ending left).
  void killedWhileWaitingFor(const std::string& heldPath, const std::function<void()>& begin) {
    cloud().injectFault(sim::CloudFault::noAnswer, heldPath);
    begin();
    ASSERT_TRUE(razad_test::runUntil([&] { return !cloud().requests(heldPath).empty(); }, "the held request"));
    const std::string library = platform::FileManager::libraryDir();
    const std::string kept = razad_test::makeTempDir();
    std::filesystem::copy(library, kept, std::filesystem::copy_options::recursive);
    cloud().releaseHeldRequests();
    ASSERT_TRUE(razad_test::runUntil([] { return !SignInAttempt::isUnderway(); }, "the held sign-in's end"));
    drain();
    std::filesystem::remove_all(library);
    std::filesystem::copy(kept, library, std::filesystem::copy_options::recursive);
    razad_test::removeTree(kept);
    platform::Keychain::shared().reload();
    platform::UserDefaults::standard().reload();
  }

  bool onHomeTabs() { return std::dynamic_pointer_cast<HomeTabs>(window().rootViewController()) != nullptr; }
  std::shared_ptr<InstallerScreen> installerScreen() {
    auto top = window().topPresentedController();
    if (auto shown = std::dynamic_pointer_cast<InstallerScreen>(top)) return shown;
    return visible<InstallerScreen>();
  }
  static std::optional<std::string> keychain(const char* key) { return platform::Keychain::shared().string(key); }
  static platform::UserDefaults& defaults() { return platform::UserDefaults::standard(); }

 private:
  StandInInstallerScreens standIns_;
  std::optional<razad_test::ScopedSeam<InstallerScreensSeam>> installerScreens_;
};

}  // namespace account_test
