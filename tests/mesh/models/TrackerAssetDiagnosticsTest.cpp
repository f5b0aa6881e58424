// The tracker, asset, tuning, watchdog and diagnostic models: their
// messages, checks and replies.
#include <gtest/gtest.h>

#include "ModelTest.hpp"
#include "mesh/models/AssetModelApi.hpp"
#include "mesh/models/TrackerModelApi.hpp"
#include "mesh/models/TuningModelApi.hpp"
#include "mesh/models/ZIVBluetoothParams.hpp"
#include "mesh/models/ZIVDiagnosticModelAPI.hpp"
#include "mesh/models/ZIVWatchdogModelAPI.hpp"

namespace models_test {
namespace {

class TrackerAssetDiagnosticsTest : public ModelTest {};

// FOUND replies reach the delegate even when too short to complete the pending find; malformed
// ones reach nobody.
TEST_F(TrackerAssetDiagnosticsTest, TrackerMessagesAndReplies) {
  auto& tracker = TrackerModelApi::sharedInstance();
  // With no completion blocks the find carries only asset 0x0123, as 23 01, and no id byte.
  tracker.findRequest(5, 0x0123, nullptr, nullptr);
  EXPECT_EQ(lastSent(), hex("05 00 44 23 01"));
  // -60, -70 and -80 become C4, BA and B0, 300 becomes 2C 01, and 0x8001 ends as 01 80.
  tracker.setProximityConfigRequest(5, {-60, -70, -80, 300, 2, 5, 0x8001});
  EXPECT_EQ(lastSent(), hex("05 00 48 C4 BA B0 2C 01 02 05 01 80"));
  tracker.clearCacheRequest(5);
  EXPECT_EQ(lastSent(), hex("05 00 47"));
  struct Recorder : TrackerModelApiDelegate {
    std::vector<std::string> events;
    void didFindAsset(uint16_t asset, uint16_t tracker, const AssetSighting& s) override {
      events.push_back("found " + std::to_string(asset) + " " + std::to_string(tracker) + " " + std::to_string(s.rssi) +
                       " " + std::to_string(s.ageSeconds));
    }
    void didGetAssetReport(uint16_t d, uint16_t tracker, const AssetSighting& s) override {
      events.push_back("report " + std::to_string(d) + " " + std::to_string(tracker) + " " +
                       std::to_string(s.sideEffects));
    }
  } delegate;
  tracker.addDelegate(&delegate);
  std::vector<uint16_t> found;
  auto find = [&](uint16_t asset, const AssetSighting&) { found.push_back(asset); };
  tracker.findRequest(5, 0x0123, find, nullptr);
  // A short FOUND carries no TID: it must not complete the request filed under 0 or any other.
  reply(5, hex("45 23 01 C4 02"));
  reply(5, hex("45 23 01 C4 02 10 00 01"));  // malformed length: dropped
  EXPECT_TRUE(found.empty());
  // A full FOUND is nine bytes plus the id copied from the last message sent.
  platform::Bytes full = hex("45 23 01 C4 02 10 00 01 00");
  full.push_back(static_cast<uint8_t>(sent().back().back()));
  reply(5, full);
  // An asset report has no completion and reaches only the delegate, here from tracker 7 with side
  // effects 4.
  reply(5, hex("46 07 00 C4 02 10 00 04 00"));
  EXPECT_EQ(found, std::vector<uint16_t>{0x0123});
  // Both FOUNDs name asset 291 (0x0123) from device 5 with rssi 196 from C4; only the full one
  // carries age 16, from 10 00.
  EXPECT_EQ(delegate.events, (std::vector<std::string>{"found 291 5 196 0", "found 291 5 196 16", "report 5 7 4"}));
  // The shared instance outlives this stack delegate, so it is removed before the test ends.
  tracker.removeDelegate(&delegate);

  // On the cloud the clear-cache goes to the given device.
  auto cloud = useCloud();
  tracker.clearCacheRequest(9);
  // The device id goes to the cloud as a decimal string.
  EXPECT_EQ(cloud->calls.back().call.deviceId, "9");
}

TEST_F(TrackerAssetDiagnosticsTest, AssetStateAndAnnouncements) {
  auto& asset = AssetModelApi::sharedInstance();
  // Each of these second fields is refused with 1008 before anything is sent.
  for (uint16_t bad : {0x0000, 0x0020, 0xFFE0}) asset.setStateRequest(5, {600, bad, 0x8002, -4, 3, 10}, nullptr, failure);
  ASSERT_EQ(failures.size(), 3u);
  EXPECT_EQ(failures[0].code, 1008);
  EXPECT_EQ(failures[0].userInfo.at("Asset Model Method"), platform::Value("setStateRequest"));
  EXPECT_TRUE(sent().empty());
  asset.setStateRequest(5, {600, 0x0005, 0x8002, -4, 3, 10}, nullptr, failure);
  // 600 is 58 02, 5 is 05 00, 0x8002 is 02 80, -4 is FC, then 3 and 10 as single bytes.
  EXPECT_EQ(lastSent(), hex("05 00 40 58 02 05 00 02 80 FC 03 0A"));
  std::vector<int> powers;
  asset.getStateRequest(5, [&](uint16_t, const AssetState& s) { powers.push_back(s.txPower); }, nullptr);
  platform::Bytes state = hex("42 58 02 05 00 02 80 FC 03 0A");
  // The id byte is copied from the request just sent, so the test does not depend on how ids are
  // chosen.
  state.push_back(static_cast<uint8_t>(sent().back().back()));
  reply(5, hex("42 58 02 05 00 02 80 FC 03 0A"));  // no room for a TID: dropped
  reply(5, state);
  EXPECT_EQ(powers, std::vector<int>{-4});
  struct Recorder : AssetModelApiDelegate {
    std::vector<int> announces;
    void didGetAssetAnnounce(uint16_t, int8_t tx, uint16_t f, uint16_t s) override {
      announces.insert(announces.end(), {tx, f, s});
    }
  } delegate;
  asset.addDelegate(&delegate);
  // An announce goes only to delegates: tx power -4 sits between 10 27 (10000) and 11 00 (0x11).
  reply(5, hex("43 10 27 FC 11 00"));
  EXPECT_EQ(delegate.announces, (std::vector<int>{-4, 10000, 0x11}));
  asset.removeDelegate(&delegate);
}

TEST_F(TrackerAssetDiagnosticsTest, WatchdogAndDiagnostics) {
  ZIVWatchdogParams params;
  // The first value is optional and written low byte first; the second fills as many bytes as the
  // third argument says, high byte first.
  EXPECT_EQ(params.createPacket(0x1234, 0xEF41, 2), hex("34 12 EF 41"));
  EXPECT_EQ(params.createPacket(0x1234, 1, 1), hex("34 12 01"));
  EXPECT_EQ(params.createPacket(std::nullopt, 1, 1), hex("01"));

  auto& watchdog = ZIVWatchdogModelAPI::sharedInstance();
  watchdog.setMessage(5, 4, hex("01 02 03"));
  EXPECT_EQ(lastSent(), hex("05 00 00 04 01 02 03"));
  std::vector<int> intervals;
  // setInterval returns the id that ends the message and that the reply must repeat.
  auto id = watchdog.setInterval(5, 0x1234, 0x0010, [&](uint16_t, uint16_t i, uint16_t a) { intervals.insert(intervals.end(), {i, a}); },
                                 failure);
  ASSERT_TRUE(id);
  platform::Bytes expected = hex("05 00 01 34 12 10 00");
  expected.push_back(static_cast<uint8_t>(*id));
  EXPECT_EQ(lastSent(), expected);
  struct Recorder : ZIVWatchdogModelAPIDelegate, ZIVDiagnosticModelAPIDelegate {
    std::vector<platform::Bytes> messages, stats;
    void didGetMessage(uint16_t, uint8_t size, const platform::Bytes& data) override {
      platform::Bytes m = {size};
      m.insert(m.end(), data.begin(), data.end());
      messages.push_back(m);
    }
    void didGetStats(uint16_t, uint8_t type, const platform::Bytes& data, int) override {
      platform::Bytes s = {type};
      s.insert(s.end(), data.begin(), data.end());
      stats.push_back(s);
    }
  } delegate;
  watchdog.addDelegate(&delegate);
  platform::Bytes interval = hex("02 34 12 10 00");
  interval.push_back(static_cast<uint8_t>(*id));
  // A kind 02 reply with the matching id completes the request with 0x1234 and 0x0010.
  reply(5, interval);
  // Kind 00 goes to delegates as size 4 with no data, recorded as the single byte 04.
  reply(5, hex("00 04"));
  reply(5, hex("01 34 12 10 00"));  // reaches nobody
  EXPECT_EQ(intervals, (std::vector<int>{0x1234, 0x0010}));
  EXPECT_EQ(delegate.messages, std::vector<platform::Bytes>{hex("04")});
  watchdog.removeDelegate(&delegate);

  auto& diagnostic = ZIVDiagnosticModelAPI::sharedInstance();
  diagnostic.addDelegate(&delegate);
  diagnostic.setState(5, 0x0001, 2, 0xC4, 3);
  // 0x0001 goes as 01 00, then 2, C4 and 3 as single bytes.
  EXPECT_EQ(lastSent(), hex("05 00 EF 40 01 00 02 C4 03"));
  std::vector<platform::Bytes> data;
  // 0x0102 is sent as 02 01, then the returned id.
  auto stats = diagnostic.getStats(5, 0x0102, [&](uint16_t, uint8_t, const platform::Bytes& d) { data.push_back(d); }, failure);
  ASSERT_TRUE(stats);
  expected = hex("05 00 EF 41 02 01");
  expected.push_back(static_cast<uint8_t>(*stats));
  EXPECT_EQ(lastSent(), expected);
  // Type 01, seven data bytes, an FF kept out of the data, then the id.
  platform::Bytes reply1 = hex("EF 42 01 A1 A2 A3 A4 A5 A6 A7 FF");
  reply1.push_back(static_cast<uint8_t>(*stats));
  reply(5, reply1);
  EXPECT_EQ(data, std::vector<platform::Bytes>{hex("A1 A2 A3 A4 A5 A6 A7")});
  EXPECT_EQ(delegate.stats, std::vector<platform::Bytes>{hex("01 A1 A2 A3 A4 A5 A6 A7")});
  diagnostic.removeDelegate(&delegate);
  // Diagnostics have no cloud form; the state still goes over Bluetooth.
  useCloud();
  // getStats returns no id on the cloud and fails with 1014.
  EXPECT_FALSE(diagnostic.getStats(5, 1, [](auto, auto, const auto&) {}, failure));
  EXPECT_EQ(failures.back().code, 1014);
  diagnostic.setState(5, 0x0001, 2, 0xC4, 3);
  EXPECT_EQ(lastSent(), hex("05 00 EF 40 01 00 02 C4 03"));
}

// Config writes are matched by id; stats replies carry none and are matched by device and age.
TEST_F(TrackerAssetDiagnosticsTest, TuningStatsAndConfig) {
  auto& tuning = TuningModelApi::sharedInstance();
  std::vector<TuningConfig> configs;
  auto id = tuning.tuningSetConfig(5, {1, 2, 3, 4, 5, 300}, 1, [&](uint16_t, const TuningConfig& c) { configs.push_back(c); },
                                   failure);
  ASSERT_TRUE(id);
  // Five single-byte values, 300 as 2C 01, then the returned id.
  platform::Bytes expected = hex("05 00 EF 05 01 02 03 04 05 2C 01");
  expected.push_back(static_cast<uint8_t>(*id));
  EXPECT_EQ(lastSent(), expected);
  platform::Bytes ack = hex("EF 04 01 02 03 04 05 06");
  ack.push_back(static_cast<uint8_t>(*id));
  // Six values and the id; the sixth, 06, becomes currentScanDutyCycle.
  reply(5, ack);
  ASSERT_EQ(configs.size(), 1u);
  EXPECT_EQ(configs[0].currentScanDutyCycle, 6u);

  // Stats carry no TID: each completes the oldest request of the device that sent it.
  std::vector<std::string> stats;
  // name is a string literal, so the returned lambda may keep the pointer after record returns.
  auto record = [&](const char* name) {
    return [&stats, name](uint16_t d, const TuningStats& s) {
      stats.push_back(std::string(name) + " " + std::to_string(d) + " " + std::to_string(s.neighbourId2));
    };
  };
  tuning.tuningStatsRequest(5, {}, record("a"), failure);
  // With no payload the request is just EF 02, with no id to match.
  EXPECT_EQ(lastSent(), hex("05 00 EF 02"));
  tuning.tuningStatsRequest(6, hex("01"), record("b"), failure);
  tuning.tuningStatsRequest(5, {}, record("c"), failure);
  // Device 6 has only b pending; 78 56 gives neighbourId2 0x5678, that is 22136.
  reply(6, hex("EF 03 02 34 12 10 C4 78 56 20 B0"));
  reply(5, hex("EF 03 02 34 12 10 C4 78 56 20 B0 00"));  // 12 bytes: dropped
  // For device 5 the oldest request, a, completes; c stays open.
  reply(5, hex("EF 03 02 34 12 10 C4 78 56 20 B0"));
  EXPECT_EQ(stats, (std::vector<std::string>{"b 6 22136", "a 5 22136"}));
  // After running the clock 30 ahead, c alone fails, with 1000.
  runFor(30);
  ASSERT_EQ(failures.size(), 1u);  // only "c" was never answered
  EXPECT_EQ(failures[0].code, 1000);
}

// Unanswered watchdog and diagnostic requests fail with 1000 after 30, as other models' requests
// do.
TEST_F(TrackerAssetDiagnosticsTest, RequestsOfEveryModelTimeOut) {
  // Watchdog and diagnostic requests are searched for failure blocks like any other.
  ZIVWatchdogModelAPI::sharedInstance().setInterval(5, 1, 1, [](auto, auto, auto) {}, failure);
  ZIVDiagnosticModelAPI::sharedInstance().getStats(5, 1, [](auto, auto, const auto&) {}, failure);
  runFor(30);
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0].code, 1000);
  EXPECT_EQ(failures[1].code, 1000);
}

}  // namespace
}  // namespace models_test
