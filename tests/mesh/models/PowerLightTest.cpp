// The power and light models: their messages byte for byte, their replies,
// the colour conversions and the cloud forms.
#include <gtest/gtest.h>

#include "ModelTest.hpp"
#include "mesh/models/LightModelApi.hpp"
#include "mesh/models/PowerModelApi.hpp"

namespace models_test {
namespace {

class PowerLightTest : public ModelTest {
 protected:
  // Ids and TIDs in every expectation count up from 7, in the order in which requests take one.
  void SetUp() override {
    ModelTest::SetUp();
    DIZDeviceManager::sharedInstance().setMeshRequestId(6);  // the next request id is 7
  }
};

TEST_F(PowerLightTest, PowerMessages) {
  auto& power = PowerModelApi::sharedInstance();
  auto success = [](uint16_t, uint8_t) {};
  struct Case {
    std::function<std::optional<int>()> call;
    const char* message;
    std::optional<int> id;
  };
  // A success block makes a set acknowledged: sub-opcode 01 instead of 00, with the request id
  // appended as TID. A failure block alone leaves the set unacknowledged with no id. The state
  // 0x102 goes out as its low byte, 02. Only calls that return an id use one up, so the
  // acknowledged toggle gets 8.
  const std::vector<Case> cases = {
      {[&] { return power.setPowerState(0x0012, 1, success, nullptr); }, "12 00 89 01 01 07", 7},
      {[&] { return power.setPowerState(0x0012, 1, nullptr, [](const platform::Error&) {}); }, "12 00 89 00 01", {}},
      {[&] { return power.setPowerState(0x0012, 0x102, true); }, "12 00 89 00 02", {}},
      {[&] { return power.togglePowerState(0x0012, success, nullptr); }, "12 00 89 03 08", 8},
      {[&] { return power.togglePowerState(0x0012, nullptr, nullptr); }, "12 00 89 02", {}},
      {[&] { return power.getState(0x0012); }, "12 00 89 04", {}},
  };
  for (const auto& c : cases) {
    // The message text labels which case failed.
    EXPECT_EQ(c.call(), c.id) << c.message;
    EXPECT_EQ(lastSent(), hex(c.message));
  }
  // The failure block given alone was not filed.
  EXPECT_TRUE(power.failureBlocks().empty());
}

// A reply is opcode 89, sub-opcode 05, the state, then the TID. Only the last reply has both, and
// its TID 07 matches request 7, so the block gets state 0 once.
TEST_F(PowerLightTest, PowerReplyCarriesTheReportedStateAndShortRepliesAreDropped) {
  auto& power = PowerModelApi::sharedInstance();
  std::vector<uint8_t> states;
  power.setPowerState(0x0012, 1, [&](uint16_t, uint8_t s) { states.push_back(s); }, nullptr);
  reply(0x0012, hex("89 05 07"));     // too short to hold a state and a TID
  reply(0x0012, hex("89 04 00 07"));  // not a reply this model reads
  EXPECT_TRUE(states.empty());
  reply(0x0012, hex("89 05 00 07"));
  EXPECT_EQ(states, std::vector<uint8_t>{0});
}

// A state or white block switches the message to its acknowledged form. Colour goes from 02 to 03,
// level from 00 to 01, and white from 0B to 0A, with a TID appended. Colour temperature keeps 06
// and only gains the duration and TID. Durations go out low byte first, keeping only their low 16
// bits, so 0x10002 becomes 02 00. TIDs run 07 to 0C in the order of the requests that carry one.
TEST_F(PowerLightTest, LightMessages) {
  auto& light = LightModelApi::sharedInstance();
  auto state = [](uint16_t, const LightColor&, uint8_t, uint32_t, uint8_t) {};
  auto white = [](uint16_t, uint8_t) {};
  struct Case {
    std::function<std::optional<int>()> call;
    const char* message;
  };
  const std::vector<Case> cases = {
      // Level 255 from alpha, red 255, green 127.5 rounded up, blue 0, duration 0.
      {[&] { return light.setColor(5, {1.0, 0.5, 0.0, 1.0}, 0, nullptr, nullptr); }, "05 00 8A 02 FF FF 80 00 00 00"},
      {[&] { return light.setColor(5, {1.0, 0.5, 0.0, 1.0}, 0x0102, state, nullptr); },
       "05 00 8A 03 FF FF 80 00 02 01 07"},
      {[&] { return light.setRgb(5, 10, 20, 30, 200, 1, true); }, "05 00 8A 02 C8 0A 14 1E 01 00"},
      {[&] { return light.setWhite(5, 0x80, 0x10002, white, nullptr); }, "05 00 8A 0A 80 02 00 08"},
      {[&] { return light.setWhite(5, 0x80, 2, nullptr, nullptr); }, "05 00 8A 0B 80 02 00"},
      {[&] { return light.getState(5); }, "05 00 8A 07 09"},  // a TID even without blocks
      {[&] { return light.setColorTemperature(5, 0x1388, std::nullopt); }, "05 00 8A 06 88 13"},
      {[&] { return light.setColorTemperature(5, 0x1388, 4, state, nullptr); }, "05 00 8A 06 88 13 04 00 0A"},
      {[&] { return light.setPowerLevel(5, 1, 0x40, 1, 2, 3, nullptr, nullptr); },
       "05 00 8A 04 01 40 01 00 02 00 03 00"},
      {[&] { return light.setLevel(5, 0x40, state, nullptr); }, "05 00 8A 01 40 0B"},
      {[&] { return light.setLevel(5, 0x40, true); }, "05 00 8A 00 40"},
      {[&] { return light.getWhite(5, white, nullptr); }, "05 00 8A 0C 0C"},
  };
  for (const auto& c : cases) {
    c.call();
    EXPECT_EQ(lastSent(), hex(c.message)) << c.message;
  }
}

// For every byte from 0 to 255, building a colour from bytes and reading it back gives the same
// byte. Red is read back by truncation and alpha by rounding.
TEST_F(PowerLightTest, ColourRoundTripHoldsForEveryByte) {
  for (int byte = 0; byte < 256; ++byte) {
    LightColor color = LightColor::fromBytes(byte, byte, byte, byte);
    ASSERT_EQ(LightColor::truncated(color.red), byte);
    ASSERT_EQ(LightColor::rounded(color.alpha), byte);
  }
}

TEST_F(PowerLightTest, LightRepliesReachBlocksAndDelegates) {
  struct Recorder : LightModelApiDelegate {
    std::vector<std::vector<long long>> states;
    std::vector<int> whites;
    void didGetLightState(uint16_t device, long long r, long long g, long long b, long long level, uint8_t power,
                          uint32_t temperature, uint8_t supports, std::optional<int> id) override {
      states.push_back({device, r, g, b, level, power, temperature, supports, id.value_or(-1)});
    }
    void didGetWhiteLevel(uint16_t, uint8_t level) override { whites.push_back(level); }
  } delegate;
  auto& light = LightModelApi::sharedInstance();
  light.addDelegate(&delegate);
  std::vector<LightColor> colors;
  auto id = light.getState(5, [&](uint16_t, const LightColor& c, uint8_t, uint32_t, uint8_t) { colors.push_back(c); },
                           nullptr);
  ASSERT_EQ(id, 7);
  // State reply layout after 8A 08: power, level, red, green, blue, temperature low byte first,
  // supports, then TID. 88 13 is 0x1388, and TID 07 matches request 7, so the block fires and the
  // delegate is passed id 7.
  reply(5, hex("8A 08 01 C8 0A 14 1E 88 13 07 07"));
  // Sub-opcode 09 carries the same fields but no TID, so only the delegate hears it, with no id,
  // recorded as -1.
  reply(5, hex("8A 09 00 10 01 02 03 00 00 01"));
  ASSERT_EQ(colors.size(), 1u);
  EXPECT_EQ(LightColor::truncated(colors[0].alpha), 200);
  EXPECT_EQ(delegate.states, (std::vector<std::vector<long long>>{{5, 10, 20, 30, 200, 1, 0x1388, 7, 7},
                                                                   {5, 1, 2, 3, 0x10, 0, 0, 1, -1}}));
  std::vector<uint8_t> whites;
  light.getWhite(5, [&](uint16_t, uint8_t level) { whites.push_back(level); }, nullptr);
  // The white reply 0D, with TID 08 for the getWhite request, reaches both the block and the
  // delegate. Reply 0E has no TID and reaches only the delegate.
  reply(5, hex("8A 0D 33 08"));
  reply(5, hex("8A 0E 44"));
  light.handleResponse(hex("8A 0C 00"), 5);  // not a reply (the router never hands it over): logged
  EXPECT_EQ(whites, std::vector<uint8_t>{0x33});
  EXPECT_EQ(delegate.whites, (std::vector<int>{0x33, 0x44}));
  // The logged number is the two opcode bytes read as one value: 0x8A0C = 35340.
  EXPECT_EQ(log.back(), "Light Model: Unrecognised response 35340");
  reply(5, hex("8A 08 01 C8 0A 14 1E 88 13 07"));  // one byte short: dropped
  EXPECT_EQ(delegate.states.size(), 2u);
}

TEST_F(PowerLightTest, CloudColourIsTruncatedAndWhiteRepliesReachOnlyTheSuccessBlock) {
  auto cloud = useCloud();
  struct Recorder : LightModelApiDelegate {
    int calls = 0;
    void didGetWhiteLevel(uint16_t, uint8_t) override { ++calls; }
  } delegate;
  auto& light = LightModelApi::sharedInstance();
  light.addDelegate(&delegate);
  // On the cloud, green 0.5 is sent as 127, truncated, whereas the mesh message rounds it to 0x80.
  light.setColor(5, {1.0, 0.5, 0.0, 1.0}, 0, nullptr, nullptr);
  EXPECT_EQ(cloud->calls.back().call.message, "set_rgb");
  EXPECT_EQ(cloud->calls.back().call.body,
            platform::Value(platform::Value::Map{
                {"Level", 255}, {"Red", 255}, {"Green", 127}, {"Blue", 0}, {"ColorDuration", 0}}));
  std::vector<uint8_t> whites;
  light.getWhite(5, [&](uint16_t, uint8_t level) { whites.push_back(level); }, nullptr);
  EXPECT_EQ(cloud->calls.back().call.method, "POST");
  // The cloud white result reaches the success block with level 9 but never the delegate.
  cloud->complete("white", {platform::Value::Map{{"Level", 9}}});
  EXPECT_EQ(whites, std::vector<uint8_t>{9});
  EXPECT_EQ(delegate.calls, 0);
}

}  // namespace
}  // namespace models_test
