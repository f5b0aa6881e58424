// An access-point set-up leaves nothing of the home network's password in
// the process's memory, live or freed: neither the request that carries it
// to the device nor the screens a person types it on and watches the set-up
// on. The simulated access point the screens talk to runs in a process of
// its own (it keeps the requests it got): every copy the scan finds is the
// application's.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "DemoHomeFixture.hpp"
#include "SecretCounts.hpp"
#include "platform/Crypto.hpp"
#include "platform/FileManager.hpp"
#include "platform/SecureClear.hpp"
#include "platform/Settings.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/TabBarController.hpp"
#include "platform/ui/TextField.hpp"
#include "setup/wifi/ConfigureWifiDeviceViewController.hpp"
#include "setup/wifi/WiFiDeviceNetworkInterface.hpp"
#include "sim/wifi/SimulatedAccessPoint.hpp"
#include "support/PeerProcess.hpp"
#include "support/ProcessMemory.hpp"
#include "tests/setup/wifi/AccessPointFixture.hpp"

namespace app_test {
namespace {

using platform::ui::Renderer;
using razad_test::MaskedSecret;

// ---- The request to the device ----

// A loopback port that takes connections into its queue and never answers:
// a request sent there waits, its body held, until the port closes, which
// resets every connection it queued.
class SilentPort {
 public:
  SilentPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd_, 4) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      close();
    else
      port_ = ntohs(address.sin_port);
  }
  ~SilentPort() { close(); }
  SilentPort(const SilentPort&) = delete;
  SilentPort& operator=(const SilentPort&) = delete;

  int port() const { return port_; }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A random password of 40 characters (found by its last 24): no earlier test
// of this program has held it.
std::string newWifiPassword() {
  auto random = platform::crypto::randomBytes(20);
  std::string plain = platform::toHex(random);
  platform::clearBytes(random);
  return plain;
}

class AccessPointMemoryTest : public AppFixture {};

// The home network's password goes to a fan's access point: while the
// request waits for the device its body holds the password; once it has
// ended (here the device went away), nothing of the password is left.
TEST_F(AccessPointMemoryTest, ASetUpLeavesNothingOfTheHomeNetworksPassword) {
  SilentPort device;
  ASSERT_GT(device.port(), 0);
  platform::Settings::set(WiFiDeviceNetworkInterface::kBaseAddressSetting,
                          "http://127.0.0.1:" + std::to_string(device.port()) + "/api/");
  WiFiDeviceNetworkInterface accessPoint;
  std::string plain = newWifiPassword();
  bool ended = false;
  accessPoint.postWifiDetails("HomeWiFi", plain, [&](const std::optional<platform::Json>& reply) {
    EXPECT_FALSE(reply);
    ended = true;
  });
  const MaskedSecret password = MaskedSecret::take(plain);
  const std::vector<Named> secrets{{"Wi-Fi password", &password}};
  const size_t inFlight = printCounts(secrets, "the set-up waiting for the device")[0];
  device.close();
  ASSERT_GT(inFlight, 0u) << "the password on its way to the device";
  ASSERT_TRUE(runUntil([&] { return ended; }, "the set-up's request ended"));
  drain();
  expectNoneLeft(secrets, "after the set-up");
}

// The password of an open or old network may be shorter than the count's
// shortest pattern: it is looked for with the bytes that always stand beside
// it in the body that carries it, its JSON key and closing quote. How often
// that pattern stands here by chance is measured before the password exists
// and held to at most one in a million runs (measured so, it stood nowhere
// for any length: a chance of 0, as ProcessMemoryTest measures too). While
// the request waits, the body shows the password is seen; once it ended, it
// is left nowhere.
TEST_F(AccessPointMemoryTest, AShortPasswordLeavesNothingEither) {
  constexpr double kMostChance = 1e-6;
  constexpr std::string_view kCharacters = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const std::string key = "\"password\":\"", quote = "\"";
  for (size_t length = 4; length < razad_test::kShortestPattern; ++length) {
    const std::string where = std::to_string(length) + " characters";
    EXPECT_LE(razad_test::chanceOfAFalseFind(key, length, kCharacters, quote), kMostChance) << where;
    SilentPort device;
    ASSERT_GT(device.port(), 0);
    platform::Settings::set(WiFiDeviceNetworkInterface::kBaseAddressSetting,
                            "http://127.0.0.1:" + std::to_string(device.port()) + "/api/");
    WiFiDeviceNetworkInterface accessPoint;
    const MaskedSecret password = razad_test::randomSecret(length, kCharacters);
    const MaskedSecret inBody = password.beside(key, quote);
    bool ended = false;
    {
      std::string plain;
      plain.reserve(length);
      for (char c : password.masked())
        plain.push_back(static_cast<char>(static_cast<unsigned char>(c) ^ MaskedSecret::kMask));
      accessPoint.postWifiDetails("HomeWiFi", platform::SecretText(std::move(plain)),
                                  [&](const std::optional<platform::Json>& reply) {
                                    EXPECT_FALSE(reply);
                                    ended = true;
                                  });
    }
    const std::vector<Named> secrets{{"Wi-Fi password in its body", &inBody}};
    const size_t inFlight = printCounts(secrets, where + ", the set-up waiting for the device")[0];
    device.close();
    ASSERT_GT(inFlight, 0u) << where << ": the password on its way to the device";
    ASSERT_TRUE(runUntil([&] { return ended; }, "the set-up's request ended"));
    drain();
    expectNoneLeft(secrets, where + ", after the set-up");
  }
}

// ---- The set-up screens, against an access point in another process ----

constexpr const char* kAccessPointAddress = "access-point.txt";

// The child: a fan's access point that joins the home network at its first
// status poll, its base address written for the parent, served for as long
// as the parent lives.
class AccessPointProcess : public razad_test::AppTest {};

TEST_F(AccessPointProcess, ServesWhileItsParentLives) {
  const char* folder = razad_test::PeerProcess::folderGiven();
  if (!folder) GTEST_SKIP() << "run by the tests of AccessPointScreensMemoryTest";
  sim::SimulatedAccessPoint device;
  ASSERT_TRUE(platform::FileManager::writeAtomically(std::string(folder) + "/" + kAccessPointAddress,
                                                     device.baseAddress() + "\n"));
  razad_test::PeerProcess::serveUntilParentEnds();
}

class AccessPointScreensMemoryTest : public DemoHomeFixture {
 protected:
  void TearDown() override {
    device_.reset();
    DemoHomeFixture::TearDown();
  }

  // The fan's access point in its own process, the phone's device address
  // pointed at it; false when it did not start.
  bool startAccessPointProcess() {
    device_.emplace();
    if (!device_->start("AccessPointProcess.ServesWhileItsParentLives")) return false;
    const auto lines = device_->lines(kAccessPointAddress);
    if (!lines || lines->empty()) return false;
    platform::Settings::set(WiFiDeviceNetworkInterface::kBaseAddressSetting, lines->front());
    return WiFiDeviceNetworkInterface::shared().ipAddress == lines->front();
  }

  // The set-up's first screen for the fan, over the home tab (as the fan's
  // entry opens it). The test keeps no screen: the sign-out lets them all go.
  static bool openSetUp() {
    auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(root());
    auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        tabs ? tabs->selectedViewController() : nullptr);
    if (!navigation) return false;
    return ConfigureWifiDeviceViewController::open(*navigation->topViewController(), razad_test::provisionedFan(),
                                                   platform::LocationCoordinate{12.9715987, 77.5945623}) != nullptr;
  }

  // The screen a person sees, rendered as they see it (a password field as
  // dots).
  static platform::ui::Rendering seen() { return Renderer::render(); }
  static bool shows(const std::string& text) { return seen().text.find(text) != std::string::npos; }
  // Types `text` in the text field labelled `label` on the screen in reach.
  static bool typeIn(const std::string& label, const std::string& text) {
    const auto rendering = seen();
    const auto* element = rendering.find(label);
    auto field = element ? std::dynamic_pointer_cast<platform::ui::TextField>(element->view.lock()) : nullptr;
    return field && field->typeText(text);
  }
  static bool tap(const std::string& label) {
    const auto rendering = seen();
    const auto* element = rendering.find(label);
    return element && element->tap && element->tap();
  }
  // Erases the text of the field labelled `label` key by key.
  static bool erase(const std::string& label) {
    const auto rendering = seen();
    const auto* element = rendering.find(label);
    auto field = element ? std::dynamic_pointer_cast<platform::ui::TextField>(element->view.lock()) : nullptr;
    if (!field || !field->becomeFirstResponder()) return false;
    for (int key = 0; key < 64 && !field->text().empty(); ++key) field->deleteBackward();
    return field->text().empty();
  }

  // Lets the set-up's time pass (its status poll runs every 4 s) until
  // `text` shows, looking at the screen after each step; at most 60 s.
  ::testing::AssertionResult passTimeUntilShown(const std::string& text) {
    for (int step = 0; step < 120; ++step) {
      if (shows(text)) return ::testing::AssertionSuccess();
      runFor(0.5);
      drain();
    }
    if (shows(text)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\" not shown within 60 s of the set-up:\n"
                                         << seen().text;
  }

  std::optional<razad_test::PeerProcess> device_;
};

// A person types the home network's password in the set-up's field (shown as
// dots), proceeds, watches the set-up run to its end against the fan's access
// point, confirms the banner and reaches the naming screen. The field keeps
// its text while its screen lives (one copy). They name the fan and go home,
// as the launcher's road does (the set-up's screens let go); once signed
// out, nothing of the password is left.
TEST_F(AccessPointScreensMemoryTest, TheScreensLeaveOnlyTheFieldsTextAndNothingAfterSignOut) {
  ASSERT_TRUE(startAccessPointProcess());
  auto delegate = launch();
  ASSERT_EQ(shownScene(), "HomeTabBarController");
  razad_test::joinWifi("kas_Fan_1A2B");  // the phone on the fan's own network
  ASSERT_TRUE(openSetUp());
  drain();
  ASSERT_TRUE(shows("Enter your home WiFi details"));

  ASSERT_TRUE(typeIn("WiFi Name", "HomeWiFi"));
  std::string plain = newWifiPassword();
  ASSERT_TRUE(typeIn("Password", plain));
  const MaskedSecret password = MaskedSecret::take(plain);
  ASSERT_TRUE(shows(std::string(40, '*')));
  ASSERT_TRUE(tap("Proceed"));
  drain();

  ASSERT_TRUE(passTimeUntilShown("Device succesfully connected to network"));
  ASSERT_TRUE(tap("OK"));
  ASSERT_TRUE(runUntil([] { return shows("Enter device name"); }, "the naming screen"));
  drain();
  const std::vector<Named> secrets{{"Wi-Fi password", &password}};
  EXPECT_EQ(printCounts(secrets, "after the set-up")[0], 1u) << "the field's own text only";

  ASSERT_TRUE(erase("Enter device name"));
  ASSERT_TRUE(typeIn("Enter device name", "Study Fan"));
  ASSERT_TRUE(tap("Done"));
  ASSERT_TRUE(passTimeUntilShown("Awesome! You are all set"));
  ASSERT_TRUE(tap("Go to Home"));
  ASSERT_TRUE(runUntil([] { return !shows("Awesome! You are all set"); }, "the home again"));
  drain();
  printCounts(secrets, "back home");

  ASSERT_TRUE(signOutToLogin(*delegate));
  expectNoneLeft(secrets, "after sign-out");
}

}  // namespace
}  // namespace app_test
