// The cloud road: single commands with their time-out, master on/off in three
// passes, diagnostics, and the live-status records.
#include <gtest/gtest.h>

#include <future>
#include <set>
#include <string>
#include <utility>

#include "ConnectivityTest.hpp"
#include "app/model/AppNotifications.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/InternetCommunicationHandler.hpp"
#include "connectivity/MqttManager.hpp"
#include "connectivity/WiFiManager.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Settings.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/ProgressHUD.hpp"
#include "support/PeerWaits.hpp"
#include "utilities/Helper.hpp"
#include "utilities/KeyWindowBanner.hpp"

namespace connectivity_test {
namespace {

using platform::Json;
using sim::CloudFault;

class InternetCommunicationHandlerTest : public ConnectivityTest {
 protected:
  void SetUp() override {
    ConnectivityTest::SetUp();
    platform::Settings::set("cloud.requestTimeout", "60");  // longer than any command time-out here
    setNetwork(true);
    signIn();
  }
  InternetCommunicationHandler& handler() { return InternetCommunicationHandler::shared(); }
  // A state answer of board `did` as the cloud relays it.
  static Json stateAnswer(int did, const std::string& frame = "00000101") {
    Json payload = {{"OC", 1}, {"DT", 1}, {"DID", std::to_string(did)}, {"PL", frame},
                    {"TS", platform::RunLoop::main().now()}};
    return {{"code", "200"}, {"payload", payload.dump()}};
  }
  void answerFor(std::function<std::optional<Json>(const Json& payload)> answer) {
    cloud().withData([&](sim::CloudData& data) {
      data.commandRelay = [answer](const Json& envelope) { return answer(payloadOf(envelope)); };
    });
  }
  static std::string pl(const Json& envelope) { return payloadOf(envelope).value("PL", ""); }
};

TEST_F(InternetCommunicationHandlerTest, ASingleCommandGivesUpAtTheNinthTick) {
  cloud().injectFault(CloudFault::noAnswer, "/iot/operation");
  MqttManager::sendCommand(command(5, 2, 1));
  ASSERT_TRUE(razad_test::runUntilRequests(cloud(), "/iot/operation", 1));
  auto& loop = platform::RunLoop::main();
  loop.runFor(8.9);
  EXPECT_TRUE(platform::ui::ProgressHUD::isVisible());
  EXPECT_EQ(toast(), "");
  loop.runFor(0.2);
  EXPECT_EQ(toast(), "No response from device");
  EXPECT_FALSE(platform::ui::ProgressHUD::isVisible());
  EXPECT_FALSE(handler().commandTimer);
}

// The person's master (showStatus false) is told as a single command is: no
// answer to its first pass by the ninth tick, or the device offline; a list
// sent with its status (the boards' queries) says nothing of either.
TEST_F(InternetCommunicationHandlerTest, AMasterSaysWhatASingleCommandSays) {
  cloud().injectFault(CloudFault::noAnswer, "/iot/operation", 2);
  MqttManager::sendCommandList({command(1, 255, 1), command(2, 255, 1)}, false);
  ASSERT_TRUE(razad_test::runUntilRequests(cloud(), "/iot/operation", 2));
  auto& loop = platform::RunLoop::main();
  loop.runFor(8.9);
  EXPECT_EQ(toast(), "");
  loop.runFor(0.2);
  EXPECT_EQ(toast(), "No response from device");
  cloud().releaseHeldRequests();
  advance(12);

  answerFor([](const Json&) -> std::optional<Json> {
    return Json{{"code", "404"}, {"message", Json{{"errorCode", 404103}, {"message", "offline"}}.dump()}};
  });
  for (bool showStatus : {true, false}) {
    Helper::banner().label()->setText("");
    MqttManager::sendCommandList({command(1, 255, 0), command(2, 255, 0)}, showStatus);
    drain();
    EXPECT_EQ(toast(), showStatus ? "" : "Device is offline") << showStatus;
    advance(12);
    EXPECT_FALSE(handler().commandTimer);
  }
}

TEST_F(InternetCommunicationHandlerTest, AnAnswerStopsTheTimeOutAndAQueryHasNone) {
  // The cloud holds its answer while five seconds pass on the test clock.
  std::promise<void> gate;
  answerFor([opened = gate.get_future().share()](const Json&) -> std::optional<Json> {
    opened.wait();
    return std::nullopt;  // the usual answer
  });
  MqttManager::sendCommand(command(5, 2, 1));
  ASSERT_TRUE(razad_test::runUntilRequests(cloud(), "/iot/operation", 1));
  platform::RunLoop::main().runFor(5.0);
  EXPECT_TRUE(handler().commandTimer);
  gate.set_value();
  ASSERT_TRUE(runUntil([&] { return !handler().commandTimer; }, "the answer ending the command's time-out"));
  advance(10);
  EXPECT_EQ(toast(), "");

  cloud().injectFault(CloudFault::noAnswer, "/iot/operation");
  MqttManager::sendCommand(command(5, 0, 0, CommandModeType::query));
  ASSERT_TRUE(razad_test::runUntilRequests(cloud(), "/iot/operation", 2));
  platform::RunLoop::main().runFor(12.0);
  EXPECT_EQ(toast(), "");
  EXPECT_FALSE(platform::ui::ProgressHUD::isVisible());
}

TEST_F(InternetCommunicationHandlerTest, AnswersThatAreNoSuccess) {
  // An offline device.
  answerFor([](const Json&) -> std::optional<Json> {
    return Json{{"code", "404"}, {"message", Json{{"errorCode", 404103}, {"message", "offline"}}.dump()}};
  });
  MqttManager::sendCommand(command(5, 2, 1));
  drain();
  EXPECT_EQ(toast(), "Device is offline");

  // An answer without "code" is a failure, never a success.
  answerFor([](const Json&) -> std::optional<Json> { return Json{{"payload", "{}"}}; });
  MqttManager::sendCommand(command(5, 2, 1));
  drain();
  EXPECT_EQ(toast(), "No response from device");
  EXPECT_FALSE(handler().commandTimer);
}

TEST_F(InternetCommunicationHandlerTest, MasterOnOffRunsThreePasses) {
  // Board 2 answers its command, board 3 answers only the query, board 1 never.
  answerFor([](const Json& p) -> std::optional<Json> {
    int did = p.value("DID", 0);
    bool query = p.value("PL", "") == "7e100000ffffffffffff";
    if (did == 2 || (did == 3 && query)) return stateAnswer(did);
    return std::nullopt;
  });
  MqttManager::sendCommandList({command(1, 255, 1), command(2, 255, 1), command(3, 255, 1)}, false);
  advance(4.9);
  EXPECT_TRUE(platform::ui::ProgressHUD::isVisible());
  auto sent = envelopes();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(handler().originalList.size(), 2u);

  advance(0.25);  // the query pass at about 5.003 s
  sent = envelopes();
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_FALSE(platform::ui::ProgressHUD::isVisible());
  // Both boards left are asked for their state; the two requests travel at
  // once, so the cloud may hear them in either order.
  std::multiset<std::pair<int, std::string>> queries;
  for (size_t i : {3u, 4u}) queries.emplace(sent[i]["DID"].get<int>(), pl(sent[i]));
  EXPECT_EQ(queries, (std::multiset<std::pair<int, std::string>>{{1, "7e100000ffffffffffff"},
                                                                 {3, "7e100000ffffffffffff"}}));
  ASSERT_EQ(handler().originalList.size(), 1u);

  advance(4.7);  // 9.9 s: the second pass is not due yet
  EXPECT_EQ(envelopes().size(), 5u);
  advance(0.3);  // the second pass at about 10.005 s: board 1's command again
  sent = envelopes();
  ASSERT_EQ(sent.size(), 6u);
  EXPECT_EQ(sent[5]["DID"], 1);
  EXPECT_EQ(pl(sent[5]), "7e10ff01ffffffffffff");
  EXPECT_TRUE(handler().originalList.empty());
  advance(20);
  EXPECT_EQ(envelopes().size(), 6u);
}

// A board that is sent a newer command after a master (a tap once the
// overlay has gone) is left out of the master's later passes, which would
// otherwise undo the tap: here no board answers (the cloud's plain answer
// names none).
TEST_F(InternetCommunicationHandlerTest, ANewerCommandTakesItsBoardOutOfTheMastersLaterPasses) {
  MqttManager::sendCommandList({command(1, 255, 0), command(2, 255, 0), command(3, 255, 0)}, false);
  advance(4);
  MqttManager::sendCommand(command(2, 0x04, 1));  // board 2's channel 3 on, 4 s on
  MqttManager::sendCommand(command(3, 0, 0, CommandModeType::query));  // a query changes nothing
  ASSERT_TRUE(razad_test::runUntilRequests(cloud(), "/iot/operation", 5));
  ASSERT_EQ(handler().originalList.size(), 2u);

  advance(6.5);  // past the query pass (5 s) and the second pass (10 s)
  const auto sent = envelopes();
  ASSERT_EQ(sent.size(), 9u);
  std::multiset<std::pair<int, std::string>> later;
  for (size_t i = 5; i < sent.size(); ++i) later.emplace(sent[i]["DID"].get<int>(), pl(sent[i]));
  EXPECT_EQ(later, (std::multiset<std::pair<int, std::string>>{{1, "7e100000ffffffffffff"},
                                                              {3, "7e100000ffffffffffff"},
                                                              {1, "7e10ff00ffffffffffff"},
                                                              {3, "7e10ff00ffffffffffff"}}));
  EXPECT_TRUE(handler().originalList.empty());
}

TEST_F(InternetCommunicationHandlerTest, MasterOnOffWithStatusIsOnePass) {
  MqttManager::sendCommandList({command(1, 255, 0), command(2, 255, 0)}, true);
  EXPECT_FALSE(platform::ui::ProgressHUD::isVisible());
  advance(15);
  EXPECT_EQ(envelopes().size(), 2u);
}

TEST_F(InternetCommunicationHandlerTest, StateFramesAreUsedWhileFresh) {
  answerFor([](const Json& p) -> std::optional<Json> {
    Json answer = stateAnswer(p.value("DID", 0));
    if (p.value("DID", 0) == 7) {  // a frame 31 seconds old
      Json old = platform::parseJson(answer["payload"].get<std::string>()).value();
      old["TS"] = platform::RunLoop::main().now() - 31;
      answer["payload"] = old.dump();
    }
    return answer;
  });
  MqttManager::sendCommand(command(7, 1, 1));
  drain();
  EXPECT_EQ(postedCount(AppNotification::updateSwitchesUI), 0u);
  MqttManager::sendCommand(command(5, 1, 1));
  drain();
  EXPECT_EQ(postedCount(AppNotification::updateSwitchesUI), 1u);
}

TEST_F(InternetCommunicationHandlerTest, DiagnosticsAnswers) {
  cloud().withData([](sim::CloudData& data) {
    data.liveStatus["gw-1"] = {{"deviceId", "32768"}, {"connState", 1}, {"firmwareVersion", "2.1"}};
    data.liveStatus["fan-1"] = {{"deviceId", "AA:BB"}, {"connState", 0}};
  });
  handler().sendDiagnostics("gw-1", "SmartGateway", true);
  drain();
  auto info = lastInfo(AppNotification::updateGatewayUI);
  EXPECT_EQ(info["version"], platform::Value("2.1"));
  for (const char* key : {"usart", "mp", "bas", "gwoos"}) EXPECT_EQ(info[key], platform::Value("")) << key;

  handler().sendDiagnostics("fan-1", "WifiFan", false);
  drain();
  info = lastInfo(AppNotification::wifiDeviceStatus);
  EXPECT_EQ(info["macAddress"], platform::Value("AA:BB"));
  EXPECT_EQ(info["timestamp"], platform::Value(0.0));

  handler().sendDiagnostics("fan-1", "WifiFan", true);
  drain();
  EXPECT_EQ(lastInfo(AppNotification::wifiFanConfigurationStatus)["sourceId"], platform::Value("AA:BB"));
}

TEST_F(InternetCommunicationHandlerTest, LiveStatusRecords) {
  setConfigured(true, true, false);
  auto& wifi = ConnectivityManager::shared().wifiManager;
  InternetCommunicationHandler::shared().delegate = &wifi;
  setGatewayRecord(1, 1, 1, 1, 1);
  cloud().withData([](sim::CloudData& data) {
    data.liveStatus["a-fan-on"] = {{"deviceId", "AA:01"}, {"connState", 1}};
    data.liveStatus["b-fan-off"] = {{"deviceId", "AA:02"}, {"connState", 0}};
  });
  platform::UserDefaults::standard().set("config.macAddress", "AA:01");
  wifi.startFanConnectionCheck();

  handler().monitorLiveStatus();
  drain();
  EXPECT_TRUE(wifi.isGWConncted);  // the gateway's record went to the Wi-Fi manager
  ASSERT_TRUE(wifi.diagPayload);
  EXPECT_EQ(wifi.diagPayload->GWOOS, 1);
  EXPECT_EQ(postedCount(AppNotification::wifiDeviceStatus), 2u);  // the fans only, not the gateway
  EXPECT_FALSE(platform::UserDefaults::standard().contains("config.macAddress"));
  EXPECT_FALSE(wifi.connectionCheckTimer);
  EXPECT_EQ(screen->removed, 1);
  EXPECT_EQ(lastInfo(AppNotification::wifiDeviceStatus)["timestamp"], platform::Value(0.0));

  // Nothing configured: no poll at all.
  setConfigured(false, false, false);
  cloud().clearRequests();
  handler().monitorLiveStatus();
  drain();
  EXPECT_TRUE(cloud().requests("/iot/liveStatus").empty());
}

}  // namespace
}  // namespace connectivity_test
