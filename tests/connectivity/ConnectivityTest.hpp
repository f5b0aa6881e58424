#pragma once
// The fixture of the connectivity tests: a fresh home (AppTest), the simulated
// cloud on loopback with a signed-in user, the phone's network set by the
// test, a screen that records the status codes it is told, and a recorder of
// the notifications posted. Cloud answers arrive on the main queue; advance()
// moves the test clock in small steps and lets them in between.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/ConnectionError.hpp"
#include "app/model/ControlObject.hpp"
#include "connectivity/StatusMessageDelegate.hpp"
#include "platform/Json.hpp"
#include "platform/NotificationCenter.hpp"
#include "TestCloud.hpp"
#include "support/AppTest.hpp"

namespace connectivity_test {

// A screen that records what it is told to show.
struct StatusScreen : StatusMessageDelegate {
  std::vector<std::pair<int, DeviceIdentifier>> shown;
  int removed = 0;
  void showStatusMessage(ConnectionError code, DeviceIdentifier family) override {
    shown.emplace_back(rawValue(code), family);
  }
  void removeStatusMessage() override { ++removed; }
  std::vector<int> codes() const;
};

class ConnectivityTest : public razad_test::AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  sim::SimulatedCloud& cloud() { return *cloud_; }
  // The phone's network: Wi-Fi, cellular or none (observers are told).
  void setNetwork(bool reachable, bool cellular = false);
  // Gets the user's bearer token now, so later requests go out at once.
  void signIn();
  // The configuration flags "isGatewayExist", "isWifiDevice.wifi", "isBleDeviceExist".
  void setConfigured(bool gateway, bool wifi, bool ble);
  // Moves the test clock `seconds` ahead in steps of `step`, letting cloud
  // answers in after each step.
  void advance(double seconds, double step = 0.25);
  // The gateway's live-status record in the cloud.
  void setGatewayRecord(int connState, int US, int MP, int BAS, int GWOOS);

  // Command envelopes the cloud received, in order, and the payload of one.
  std::vector<platform::Json> envelopes() const;
  static platform::Json payloadOf(const platform::Json& envelope);
  // Names of the notifications posted so far (in order) and the last user
  // information of one name.
  std::vector<std::string> posted() const { return notifications_->names; }
  size_t postedCount(const std::string& name) const;
  platform::Value::Map lastInfo(const std::string& name) const;
  // The last text of the toasts of Helper.
  std::string toast() const;

  static ControlObject command(int64_t deviceId, uint8_t withSwitch, int64_t status,
                               std::optional<CommandModeType> mode = CommandModeType::deviceOp);

  std::shared_ptr<StatusScreen> screen = std::make_shared<StatusScreen>();

 private:
  struct Notifications {
    std::vector<std::string> names;
    std::vector<platform::Notification> all;
  };
  TestCloud cloud_;
  std::shared_ptr<Notifications> notifications_ = std::make_shared<Notifications>();
  platform::NotificationCenter::Token token_ = 0;
};

}  // namespace connectivity_test
