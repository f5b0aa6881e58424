// The group, attention, bearer, battery, firmware and time models: their
// messages, checks and replies.
#include <gtest/gtest.h>

#include "ModelTest.hpp"
#include "mesh/core/DAVEDE.hpp"
#include "mesh/models/AttentionModelApi.hpp"
#include "mesh/models/BatteryModelApi.hpp"
#include "mesh/models/BearerModelApi.hpp"
#include "mesh/models/FirmwareModelApi.hpp"
#include "mesh/models/GroupModelApi.hpp"
#include "mesh/models/TimeModelApi.hpp"

namespace models_test {
namespace {

class StatusModelsTest : public ModelTest {};

// Model 34 goes out as 0x22 and 255 as 0xFF; 35 and 254 are refused; 256 is accepted but only its
// low byte travels, so that message ends in 00.
TEST_F(StatusModelsTest, GroupModelNumbers) {
  auto& group = GroupModelApi::sharedInstance();
  struct Case {
    unsigned model;
    const char* message;  // nullptr: refused
  };
  for (const Case& c : std::vector<Case>{{34, "05 00 0D 22"}, {35, nullptr}, {254, nullptr}, {255, "05 00 0D FF"},
                                         {256, "05 00 0D 00"}}) {
    // Counting first lets a refusal show as no growth in the log, since lastSent would still hold
    // the previous case's message.
    size_t before = sent().size();
    group.getNumModelGroupIds(5, c.model, nullptr, failure);
    if (c.message) {
      EXPECT_EQ(lastSent(), hex(c.message));
    } else {
      EXPECT_EQ(sent().size(), before) << c.model;
    }
  }
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0].code, 1010);
  EXPECT_EQ(failures[0].userInfo, (platform::Value::Map{{"Group Model Method", "getNumModelGroupIds"},
                                                        {"ModelNo", "Model Number exceeded"}}));
  // The setter refuses model 40 too, but reports it under the key modelNo rather than ModelNo.
  group.setModelGroupId(5, 40, 1, 2, 3, nullptr, failure);
  EXPECT_EQ(failures.back().userInfo.at("modelNo"), platform::Value("Model Number exceeded"));
  // Group id 0x1C001 is cut to 0xC001 and sent low byte first as 01 C0, after 3, 1 and 2.
  group.setModelGroupId(5, 3, 1, 2, 0x1C001, nullptr, nullptr);
  EXPECT_EQ(lastSent(), hex("05 00 0F 03 01 02 01 C0"));
  // Over the cloud the body carries the model whole, so 256 stays 256 instead of becoming 00.
  auto cloud = useCloud();
  group.getNumModelGroupIds(5, 256);
  EXPECT_EQ(cloud->calls.back().call.body, platform::Value(platform::Value::Map{{"Model", 256}}));
}

// Set and get of a group slot both finish on replies of kind 0x11; the count read finishes on a
// 0x0E reply only when it is long enough to hold the count.
TEST_F(StatusModelsTest, GroupRepliesCompleteWritesAndReadsAlike) {
  auto& group = GroupModelApi::sharedInstance();
  struct Recorder : GroupModelApiDelegate {
    std::vector<int> counts, slots;
    void didGetNumModelGroupIds(uint16_t, uint8_t, uint8_t n, std::optional<int>) override { counts.push_back(n); }
    void didSetModelGroupId(uint16_t, uint8_t, uint8_t, uint8_t, uint16_t id, std::optional<int>) override {
      slots.push_back(id);
    }
  } delegate;
  group.addDelegate(&delegate);
  std::vector<int> done;
  auto slot = [&](uint16_t, uint8_t, uint8_t, uint8_t, uint16_t id) { done.push_back(id); };
  group.setModelGroupId(5, 3, 1, 2, 0xC001, slot, nullptr);
  group.getModelGroupId(5, 3, 1, slot, nullptr);
  group.getNumModelGroupIds(5, 3, [&](uint16_t, uint8_t, uint8_t n) { done.push_back(n); }, nullptr);
  // The two 0x11 replies differ only in their final byte, which picks the request each finishes;
  // both give 0xC001 from 01 C0.
  reply(5, hex("11 03 01 02 01 C0 02"));
  reply(5, hex("11 03 01 02 01 C0 01"));
  // Model 3 has 4 ids; the short form after it reaches neither the completion nor the delegate.
  reply(5, hex("0E 03 04 03"));
  reply(5, hex("0E 03 04"));  // too short
  EXPECT_EQ(done, (std::vector<int>{0xC001, 0xC001, 4}));
  EXPECT_EQ(delegate.slots.size(), 2u);
  EXPECT_EQ(delegate.counts, std::vector<int>{4});
}

TEST_F(StatusModelsTest, AttentionBearerBatteryMessagesAndReplies) {
  auto& attention = AttentionModelApi::sharedInstance();
  attention.setState(5, false, 0);
  EXPECT_EQ(lastSent(), hex("05 00 84 00 00 00 00"));
  // Duration 0x10003 is cut to 0x0003 and sent as 03 00 after 01 for on.
  DIZDeviceManager::sharedInstance().setAttention(true, 0x10003, 5);  // the core's pass-through
  EXPECT_EQ(lastSent(), hex("05 00 84 00 01 03 00"));
  struct Recorder : AttentionModelApiDelegate, BearerModelApiDelegate, BatteryModelApiDelegate {
    std::vector<std::string> events;
    void didGetState(uint16_t, bool state, uint16_t duration, std::optional<int>) override {
      events.push_back("attention " + std::to_string(state) + " " + std::to_string(duration));
    }
    void didGetBearerState(uint16_t, uint16_t r, uint16_t e, uint16_t p, std::optional<int>) override {
      events.push_back("bearer " + std::to_string(r) + " " + std::to_string(e) + " " + std::to_string(p));
    }
    void didGetBatteryState(uint16_t, uint8_t level, uint8_t state, std::optional<int> id) override {
      events.push_back("battery " + std::to_string(level) + " " + std::to_string(state) + " " + std::to_string(*id));
    }
  } delegate;
  attention.addDelegate(&delegate);
  BearerModelApi::sharedInstance().addDelegate(&delegate);
  BatteryModelApi::sharedInstance().addDelegate(&delegate);
  std::vector<int> attract;
  // A completion adds a final byte, 01 here, which the reply must repeat to be matched to this
  // request.
  attention.setState(5, true, 3, [&](uint16_t, uint8_t a, uint16_t) { attract.push_back(a); }, nullptr);
  EXPECT_EQ(lastSent(), hex("05 00 84 00 01 03 00 01"));
  // The completion gets the raw byte 02; the delegate's bool makes it true, printed as 1, with
  // duration 3 from 03 00.
  reply(5, hex("84 01 02 03 00 01"));
  EXPECT_EQ(attract, std::vector<int>{2});

  auto& bearer = BearerModelApi::sharedInstance();
  bearer.getState(5);
  EXPECT_EQ(lastSent(), hex("05 00 81 01"));
  // 0x10102 is cut to 0x0102 and sent as 02 01; the delegate later reads it back as 258.
  bearer.setState(5, 0x10102, 3, 0, nullptr, nullptr);
  EXPECT_EQ(lastSent(), hex("05 00 81 00 02 01 03 00 00 00"));
  reply(5, hex("81 02 02 01 03 00 00 00 09"));

  BatteryModelApi::sharedInstance().getState(5);
  EXPECT_EQ(lastSent(), hex("05 00 83 00"));
  reply(5, hex("83 01 5A 01 63"));  // no request under TID 0x63: delegates still hear
  reply(5, hex("83 01 5A 01"));     // too short
  EXPECT_EQ(delegate.events, (std::vector<std::string>{"attention 1 3", "bearer 258 3 0", "battery 90 1 99"}));
}

// Ids come from the device manager's counter: after 6 the next request carries 7 and the one after
// it 8.
TEST_F(StatusModelsTest, FirmwareVersionAndItsCloudRefusal) {
  auto& firmware = FirmwareModelApi::sharedInstance();
  DIZDeviceManager::sharedInstance().setMeshRequestId(6);
  std::vector<int> version;
  firmware.getVersionInfo(5, [&](uint16_t, uint16_t major, uint16_t minor) { version = {major, minor}; }, nullptr);
  EXPECT_EQ(lastSent(), hex("05 00 78 07"));
  reply(5, hex("79 02 01 04 03 00 00 00 00 07"));
  // 02 01 and 04 03 read low byte first give 258 and 772.
  EXPECT_EQ(version, (std::vector<int>{258, 772}));
  int updated = 0;
  // Filed under 8, so 7B 09 is ignored and 7B 08 completes it once.
  firmware.setUpdateRequired(5, [&](uint16_t) { ++updated; }, nullptr);
  reply(5, hex("7B 09"));  // matches no request
  reply(5, hex("7B 08"));
  EXPECT_EQ(updated, 1);

  // On the cloud the version request returns no id, skips the success block and fails with 1014.
  useCloud();
  bool succeeded = false;
  EXPECT_EQ(firmware.getVersionInfo(5, [&](uint16_t, uint16_t, uint16_t) { succeeded = true; }, failure),
            std::nullopt);
  EXPECT_FALSE(succeeded);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].code, 1014);
  EXPECT_EQ(failures[0].userInfo.at("Firmware Model Method"), platform::Value("getVersionInfo"));
}

TEST_F(StatusModelsTest, TimeStateAndBroadcast) {
  auto& time = TimeModelApi::sharedInstance();
  std::vector<int> intervals;
  time.setState(5, 0x10203, [&](uint16_t, uint16_t i) { intervals.push_back(i); }, nullptr);
  EXPECT_EQ(lastSent(), hex("05 00 75 03 02 01"));
  reply(5, hex("77 03 02 01"));
  // The request sent 03 02 01, three bytes low first; the completion takes sixteen bits, so the
  // reply yields 0x0203.
  EXPECT_EQ(intervals, std::vector<int>{0x0203});
  time.handleResponse(hex("78 00 00 01"), 5);
  // Unknown reply kinds are logged with the opcode in decimal: 0x78 is 120.
  EXPECT_EQ(log.back(), "Time Model: Unrecognised response 120");

  auto& transport = DAVEDE::sharedInstance();
  transport.setTtlValue(9);
  size_t before = sent().size();
  // Each accepted broadcast sends five messages; ten in all means -48 and 56 pass while -49 and 57
  // send nothing.
  time.broadcastTimeWithCurrentTime(0x0102030405, -48, 1u);
  time.broadcastTimeWithCurrentTime(0x0102030405, 56, std::nullopt);
  time.broadcastTimeWithCurrentTime(1, -49, 1u);
  time.broadcastTimeWithCurrentTime(1, 57, 1u);
  auto all = sent();
  ASSERT_EQ(all.size(), before + 10);
  // Address 00 00, the time 0x0102030405 in six bytes low first, -48 as D0 (208 minus 256), then
  // the optional 01.
  EXPECT_EQ(all[before], hex("00 00 7F 05 04 03 02 01 00 D0 01"));
  // The second call's first message: 56 is 0x38, and with no optional value the last byte is left
  // off.
  EXPECT_EQ(all[before + 5], hex("00 00 7F 05 04 03 02 01 00 38"));
  EXPECT_EQ(transport.ttlValue(), 9);
}

}  // namespace
}  // namespace models_test
