#pragma once
// A phone on a home network (192.168.1.5 on its Wi-Fi interface) and
// SmartConfig devices on loopback: every target points at the simulated
// device's port on 127.0.0.1, the listener binds to loopback, and the time
// windows are scaled down (45 s of sending becomes a few hundred ms).
// The log is captured so tests can check that no secret reached it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Log.hpp"
#include "platform/Settings.hpp"
#include "setup/wifi/SC_WifiUtil.hpp"
#include "sim/wifi/SimSmartConfigDevice.hpp"
#include "support/AppTest.hpp"

namespace razad_test {

// A UDP port free on both 127.0.0.1 and ::1 at the time of asking.
inline int freeUdpPort() {
  for (int attempt = 0; attempt < 20; ++attempt) {
    int v4 = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    bind(v4, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(v4, reinterpret_cast<sockaddr*>(&a), &length);
    int v6 = socket(AF_INET6, SOCK_DGRAM, 0);
    sockaddr_in6 b{};
    b.sin6_family = AF_INET6;
    b.sin6_addr = in6addr_loopback;
    b.sin6_port = a.sin_port;
    const bool both = bind(v6, reinterpret_cast<sockaddr*>(&b), sizeof b) == 0;
    close(v4);
    close(v6);
    if (both) return ntohs(a.sin_port);
  }
  return 0;
}

// Every SmartConfig target and the listener on loopback, the phone at
// 192.168.1.5, and the time windows scaled down.
inline void scaleSmartConfigWindows(int sendingMs, int receivingMs) {
  using platform::Settings;
  Settings::set("smartconfig.intervalGuideCodeMillisecond", "1");
  Settings::set("smartconfig.intervalDataCodeMillisecond", "1");
  Settings::set("smartconfig.timeoutGuideCodeMillisecond", "10");
  Settings::set("smartconfig.timeoutTotalCodeMillisecond", "100");
  Settings::set("smartconfig.waitUdpSendingMillisecond", std::to_string(sendingMs));
  Settings::set("smartconfig.waitUdpReceivingMillisecond", std::to_string(receivingMs));
}

inline void pointSmartConfigAtLoopback() {
  SC_WifiUtil::setAddressProvider([] { return SC_WifiUtil::Addresses{{"en0/ipv4", "192.168.1.5"}}; });
  using platform::Settings;
  Settings::set("smartconfig.targetHost", "127.0.0.1");
  Settings::set("smartconfig.listenAddress4", "127.0.0.1");
  Settings::set("smartconfig.listenAddress6", "::1");
  Settings::set("smartconfig.portListening4", std::to_string(freeUdpPort()));
  // A run ends as soon as the devices it waits for have answered; the
  // sending window only bounds a machine under load, where a device needs
  // longer to hear the whole sequence.
  scaleSmartConfigWindows(/*sendingMs=*/3000, /*receivingMs=*/150);
}

// A simulated device that the phone's datagrams reach.
inline std::unique_ptr<sim::SimSmartConfigDevice> startSmartConfigDevice(sim::SimSmartConfigDevice::Options options) {
  auto device = std::make_unique<sim::SimSmartConfigDevice>(std::move(options));
  const std::string port = std::to_string(device->port());
  platform::Settings::set("smartconfig.targetPort4", port);
  platform::Settings::set("smartconfig.targetPort6", port);
  return device;
}

class SmartConfigFixture : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    platform::Log::setSink([this](std::string_view channel, std::string_view message) {
      std::lock_guard lock(logMutex_);
      log_.push_back(std::string(channel) + ": " + std::string(message));
    });
    pointSmartConfigAtLoopback();
  }

  void TearDown() override {
    devices_.clear();
    SC_WifiUtil::setAddressProvider(nullptr);
    platform::Log::restoreDefault();
    AppTest::TearDown();
  }

  static void scaleWindows(int sendingMs, int receivingMs) { scaleSmartConfigWindows(sendingMs, receivingMs); }

  // A simulated device (or several) that the phone's datagrams reach.
  sim::SimSmartConfigDevice& startDevices(sim::SimSmartConfigDevice::Options options = {}) {
    devices_.push_back(startSmartConfigDevice(std::move(options)));
    return *devices_.back();
  }

  std::vector<std::string> logLines() {
    std::lock_guard lock(logMutex_);
    return log_;
  }

  bool logMentions(const std::string& text) {
    for (const auto& line : logLines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  std::mutex logMutex_;
  std::vector<std::string> log_;
  std::vector<std::unique_ptr<sim::SimSmartConfigDevice>> devices_;
};

}  // namespace razad_test
