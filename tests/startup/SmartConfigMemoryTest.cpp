// A SmartConfig set-up through the gateway's screen leaves nothing of the
// home network's password in the process's memory once signed out: neither
// the password as typed nor any of its codings on the way to the wire (the
// data codes, their bytes, the datagram lengths and the list of payloads
// whose lengths they are), each of which gives back every character. The
// simulated device runs in a process of its own (it decodes the password):
// every copy the scan finds is the application's.
#include "DemoHomeFixture.hpp"
#include "SecretCounts.hpp"
#include "platform/Crypto.hpp"
#include "platform/FileManager.hpp"
#include "platform/Log.hpp"
#include "platform/SecureClear.hpp"
#include "platform/Settings.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/TabBarController.hpp"
#include "platform/ui/TextField.hpp"
#include "setup/smartconfig/SCDataCode.hpp"
#include "setup/smartconfig/SC_ByteUtil.hpp"
#include "setup/smartconfig/SC_CRC8.hpp"
#include "setup/smartconfig/SC_WifiUtil.hpp"
#include "setup/wifi/ConfigWIFIViewController.hpp"
#include "setup/wifi/SmartConfigTask.hpp"
#include "sim/wifi/SimSmartConfigDevice.hpp"
#include "sim/wifi/SmartConfigLoopback.hpp"
#include "support/LoopbackServer.hpp"
#include "support/PeerProcess.hpp"
#include "support/ProcessMemory.hpp"

namespace app_test {
namespace {

using platform::ui::Renderer;
using razad_test::MaskedSecret;

constexpr const char* kDevicePort = "device-port.txt";
// The phone's port for the device's answers, handed to the device process.
constexpr const char* kPhonePortVariable = "RAZAD_TEST_PHONE_PORT";
constexpr const char* kPhonePortSetting = "smartconfig.portListening4";

// The child: a gateway waiting in SmartConfig mode on loopback, its port
// written for the parent, answering for as long as the parent lives.
class SmartConfigDeviceProcess : public razad_test::AppTest {};

TEST_F(SmartConfigDeviceProcess, AnswersWhileItsParentLives) {
  const char* folder = razad_test::PeerProcess::folderGiven();
  const char* phonePort = std::getenv(kPhonePortVariable);
  if (!folder || !phonePort) GTEST_SKIP() << "run by the tests of SmartConfigMemoryTest";
  platform::Settings::set(kPhonePortSetting, phonePort);
  sim::SimSmartConfigDevice device(sim::SimSmartConfigDevice::Options{});
  ASSERT_TRUE(platform::FileManager::writeAtomically(std::string(folder) + "/" + kDevicePort,
                                                     std::to_string(device.port()) + "\n"));
  razad_test::PeerProcess::serveUntilParentEnds();
}

// What the encoding makes of the password, each looked for as a whole: the
// phone's address takes positions 5 to 8, the password's bytes 9 on.
struct Codings {
  static constexpr int kFirstIndex = 9;

  explicit Codings(const MaskedSecret& password) {
    std::string codes, datum, lengths, views;
    const size_t n = password.size();
    codes.reserve(5 * n);  // grown, each would leave a copy
    datum.reserve(6 * n);
    lengths.reserve(6 * n);
    views.reserve(3 * n * sizeof(platform::ByteView));
    const uint8_t* ones = SC_ByteUtil::genSpecBytesWithU16(0).data();
    for (size_t k = 0; k < n; ++k) {
      const auto d = static_cast<uint8_t>(static_cast<unsigned char>(password.masked()[k]) ^ MaskedSecret::kMask);
      const auto i = static_cast<uint8_t>(kFirstIndex + k);
      SC_CRC8 crc;
      crc.updateWithValue(d);
      crc.updateWithValue(i);
      const uint8_t c = crc.getValue();
      // SCDataCode: index, data high and low nibble, CRC high and low nibble.
      for (uint8_t b : {i, static_cast<uint8_t>(d >> 4), static_cast<uint8_t>(d & 15), static_cast<uint8_t>(c >> 4),
                        static_cast<uint8_t>(c & 15)})
        codes.push_back(static_cast<char>(b));
      const uint8_t high = static_cast<uint8_t>((c >> 4) << 4 | d >> 4), low = static_cast<uint8_t>((c & 15) << 4 | (d & 15));
      for (uint8_t b : {uint8_t{0}, high, uint8_t{1}, i, uint8_t{0}, low}) datum.push_back(static_cast<char>(b));
      for (uint16_t length : {static_cast<uint16_t>(high + 40), static_cast<uint16_t>(256 + i + 40),
                              static_cast<uint16_t>(low + 40)}) {
        lengths.append(reinterpret_cast<const char*>(&length), sizeof length);
        const platform::ByteView view(ones, length);
        views.append(reinterpret_cast<const char*>(&view), sizeof view);
      }
    }
    this->codes = MaskedSecret::take(codes);
    this->datum = MaskedSecret::take(datum);
    this->lengths = MaskedSecret::take(lengths);
    this->views = MaskedSecret::take(views);
  }
  std::vector<Named> all() const {
    return {{"data codes", &codes}, {"datum bytes", &datum}, {"lengths", &lengths}, {"payload list", &views}};
  }

  MaskedSecret codes, datum, lengths, views;
};
static_assert(sizeof(SCDataCode) == 5, "the data codes are looked for as they lie in memory");

class SmartConfigMemoryTest : public DemoHomeFixture {
 protected:
  void SetUp() override {
    DemoHomeFixture::SetUp();
    sim::pointSmartConfigAtLoopback();
    // A sending window long enough for a scan while it sends.
    sim::scaleSmartConfigWindows(/*sendingMs=*/60000, /*receivingMs=*/150);
    probe_.on("GET", "/probe", [](const auto&, razad_test::LoopbackResponse& response) { response.status = 200; });
    // The run says when it starts sending (the list of payloads is made).
    platform::Log::setSink([this](std::string_view, std::string_view message) {
      if (message.find("send gc code") != std::string_view::npos) sendingStarted_ = true;
    });
  }
  void TearDown() override {
    device_.reset();
    SC_WifiUtil::setAddressProvider(nullptr);
    platform::Log::restoreDefault();
    DemoHomeFixture::TearDown();
  }

  // The gateway in its own process, the phone's SmartConfig targets pointed
  // at it; false when it did not start.
  bool startDeviceProcess() {
    device_.emplace();
    const std::string phonePort = platform::Settings::string(kPhonePortSetting, "");
    if (!device_->start("SmartConfigDeviceProcess.AnswersWhileItsParentLives", {{kPhonePortVariable, phonePort}}))
      return false;
    const auto lines = device_->lines(kDevicePort);
    if (!lines || lines->empty()) return false;
    platform::Settings::set("smartconfig.targetPort4", lines->front());
    platform::Settings::set("smartconfig.targetPort6", lines->front());
    return true;
  }

  // The phone on the home network, whose Internet answers the probe.
  void joinHomeWifi() {
    platform::Settings::set("net.probeUrl", probe_.baseURL() + "/probe");
    platform::Reachability::shared().setState({.reachable = true,
                                               .kind = platform::ConnectionKind::WiFi,
                                               .flags = platform::Reachability::kReachable,
                                               .ssid = std::string("HomeWiFi"),
                                               .bssid = std::string("c:a:3:44:5:66")});
  }

  // The gateway's Wi-Fi screen over the home tab, as `open` of the launcher
  // shows it.
  static std::shared_ptr<ConfigWIFIViewController> openScreen() {
    auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(root());
    auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        tabs ? tabs->selectedViewController() : nullptr);
    auto screen = ConfigWIFIViewController::instantiate();
    if (!navigation || !screen) return nullptr;
    navigation->pushViewController(screen, false);
    return screen;
  }

  static platform::ui::Rendering seen() { return Renderer::render(); }
  static bool tap(const std::string& label) {
    const auto rendering = seen();
    const auto* element = rendering.find(label);
    return element && element->tap && element->tap();
  }
  static bool typeIn(const std::string& label, const std::string& text) {
    const auto rendering = seen();
    const auto* element = rendering.find(label);
    auto field = element ? std::dynamic_pointer_cast<platform::ui::TextField>(element->view.lock()) : nullptr;
    return field && field->typeText(text);
  }

  std::optional<razad_test::PeerProcess> device_;
  std::atomic<bool> sendingStarted_{false};

 private:
  razad_test::LoopbackServer probe_;
};

// A person types the home network's password on the gateway's screen and
// taps "Configure"; the run sends until the gateway answers, which ends it.
// While it sends, the list of payloads stands; once it ended, only the
// password as the screen keeps it (the field's text and the text it took
// from the field); once they went back home, and once signed out, nothing.
TEST_F(SmartConfigMemoryTest, ASetUpLeavesNothingOfThePasswordOrItsCodingsOnceSignedOut) {
  ASSERT_TRUE(startDeviceProcess());
  auto delegate = launch();
  ASSERT_EQ(shownScene(), "HomeTabBarController");
  joinHomeWifi();
  auto screen = openScreen();
  ASSERT_TRUE(screen);
  drain();
  ASSERT_TRUE(tap("OK"));  // the reset instruction

  auto random = platform::crypto::randomBytes(20);
  std::string plain = platform::toHex(random);  // 40 characters
  platform::clearBytes(random);
  ASSERT_TRUE(typeIn("Password", plain));
  const MaskedSecret password = MaskedSecret::take(plain);
  const Codings codings(password);
  ASSERT_TRUE(device_->pause());  // no answer yet: the run sends on
  ASSERT_TRUE(tap("Configure"));
  auto& controller = *screen->smartConfigController;
  ASSERT_TRUE(runUntil([&] { return sendingStarted_.load(); }, "the run's first datagrams"));
  const size_t sending = printCounts({{"payload list", &codings.views}}, "while the run sends")[0];
  device_->resume();
  EXPECT_EQ(sending, 1u) << "the run's own list";
  ASSERT_TRUE(runUntil([&] { return controller.results.size() == 1; }, "the gateway's answer"));
  // The run has ended once its sender and listener let the task go.
  ASSERT_TRUE(runUntil([&] { return controller.smartConfigTask.use_count() == 1; }, "the run's end"));
  ASSERT_TRUE(controller.smartConfigTask->isCancelled());

  std::vector<Named> secrets{{"Wi-Fi password", &password}};
  for (const Named& coding : codings.all()) secrets.push_back(coding);
  const std::vector<size_t> afterSetUp = printCounts(secrets, "after the set-up");
  EXPECT_EQ(afterSetUp, (std::vector<size_t>{2, 0, 0, 0, 0})) << "the field's text and the screen's";

  // Back home, as the launcher's road goes: the screen let go.
  screen.reset();
  ASSERT_TRUE(tap("< Back"));
  drain();
  expectNoneLeft(secrets, "back home");

  ASSERT_TRUE(signOutToLogin(*delegate));
  expectNoneLeft(secrets, "after sign-out");
}

}  // namespace
}  // namespace app_test
