#pragma once
// A phone on a home network and SmartConfig devices on loopback (see
// sim/wifi/SmartConfigLoopback). The log is captured so tests can check that no secret reached it.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Log.hpp"
#include "platform/Settings.hpp"
#include "setup/smartconfig/SC_WifiUtil.hpp"
#include "sim/wifi/SimSmartConfigDevice.hpp"
#include "sim/wifi/SmartConfigLoopback.hpp"
#include "support/AppTest.hpp"

namespace razad_test {

using sim::freeUdpPort;
using sim::pointSmartConfigAtLoopback;
using sim::scaleSmartConfigWindows;
using sim::startSmartConfigDevice;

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
