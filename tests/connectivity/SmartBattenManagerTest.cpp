// Batten frames on the air (white tone, level, query) with a simulated
// batten's answers, and the replies read into the cache.
#include <gtest/gtest.h>

#include "ConnectivityFixture.hpp"
#include "app/model/AppNotifications.hpp"
#include "connectivity/ServiceUtility.hpp"
#include "connectivity/SmartBattenManager.hpp"

namespace connectivity_test {
namespace {

// Batten 21 is cached before each test; redraw and delete notifications are counted.
class SmartBattenTest : public ConnectivityFixture {
 protected:
  void SetUp() override {
    ConnectivityFixture::SetUp();
    redraws = observe(AppNotification::updateSwitchesUI);
    deletes = observe(AppNotification::updateDeleteNotification);
    cacheBatten(21);
  }
  static SmartBattenManager& battens() { return SmartBattenManager::shared(); }
  // Hands the frame to the manager as a reply from device 21, then settles so the cache writes and
  // posts have finished before the test checks.
  void reply(const Bytes& frame) {
    battens().handleReply(frame, 21);
    settle();
  }
  std::shared_ptr<std::vector<platform::Value::Map>> redraws, deletes;
};

// Frames read 0xA5, total length, kind, data; kind 1 carries the level, so 40 sets intensity 40
// with dimming 0, and 100 sets dimming 100.
TEST_F(SmartBattenTest, LevelRepliesSetIntensityAndDimming) {
  reply({0xA5, 0x04, 0x01, 40});
  EXPECT_EQ(cachedBatten(21)->intensity, 40);
  EXPECT_EQ(cachedBatten(21)->dimming, 0);
  EXPECT_EQ(redraws->size(), 1u);
  reply({0xA5, 0x04, 0x01, 100});  // off: the last intensity is kept
  EXPECT_EQ(cachedBatten(21)->intensity, 40);
  EXPECT_EQ(cachedBatten(21)->dimming, 100);
  EXPECT_EQ(redraws->size(), 2u);
}

TEST_F(SmartBattenTest, WhiteAndStateRepliesStoreTonesThenTheLevel) {
  // Kind 2 carries warm, cool, then level: 0xC0, 0x3F, and 0x20 giving intensity 32.
  reply({0xA5, 0x06, 0x02, 0xC0, 0x3F, 0x20});
  auto batten = cachedBatten(21);
  EXPECT_EQ(batten->warmWhite, 0xC0);
  EXPECT_EQ(batten->coolWhite, 0x3F);
  EXPECT_EQ(batten->intensity, 32);
  EXPECT_EQ(batten->dimming, 0);
  // Kind 4 has the same layout; its level 0xC8 (200) reads as off, giving dimming 100 while warm
  // white still updates.
  reply({0xA5, 0x06, 0x04, 0x10, 0x20, 0xC8});
  EXPECT_EQ(cachedBatten(21)->warmWhite, 0x10);
  EXPECT_EQ(cachedBatten(21)->dimming, 100);
  EXPECT_EQ(redraws->size(), 2u);
}

// Kind 7 announces a delete only for the byte 0xA6, and the notification carries the device id
// under kDeleteDeviceKey.
TEST_F(SmartBattenTest, DeleteConfirmationIsAnnounced) {
  reply({0xA5, 0x04, 0x07, 0xA5});
  EXPECT_TRUE(deletes->empty());
  reply({0xA5, 0x04, 0x07, 0xA6});
  ASSERT_EQ(deletes->size(), 1u);
  EXPECT_EQ((*deletes)[0].at(SmartBattenManager::kDeleteDeviceKey).asInt(), 21);
}

// Frames too short for their kind, and kinds 0, 3, 5 and 6, post nothing and leave the cached
// defaults: intensity 0 and warm white 127.
TEST_F(SmartBattenTest, ShortAndUnreadRepliesChangeNothing) {
  const Bytes frames[] = {
      {0xA5, 0x04},                    // no kind
      {0xA5, 0x03, 0x01},              // kind 1 without its level
      {0xA5, 0x03, 0x07},              // kind 7 without its byte
      {0xA5, 0x05, 0x02, 0xC0, 0x3F},  // kind 2 without its level
      {0xA5, 0x05, 0x04, 0xC0, 0x3F},
      {0xA5, 0x04, 0x03, 0x10}, {0xA5, 0x04, 0x05, 0x10}, {0xA5, 0x04, 0x06, 0x10}, {0xA5, 0x04, 0x00, 0x10},
  };
  for (const auto& frame : frames) reply(frame);
  EXPECT_TRUE(redraws->empty());
  EXPECT_TRUE(deletes->empty());
  auto batten = cachedBatten(21);
  EXPECT_EQ(batten->intensity, 0);
  EXPECT_EQ(batten->warmWhite, 127);
}

// With userUid removed, a level of 40 posts no redraw, while the off levels 120 and 0x64 (100)
// still post one each.
TEST_F(SmartBattenTest, WithTheCacheClosedOnlyOffIsRedrawn) {
  platform::UserDefaults::standard().remove("userUid");
  reply({0xA5, 0x04, 0x01, 40});
  EXPECT_TRUE(redraws->empty());
  reply({0xA5, 0x04, 0x01, 120});
  EXPECT_EQ(redraws->size(), 1u);
  reply({0xA5, 0x06, 0x02, 0xC0, 0x3F, 0x64});  // the tones are skipped, the level still read
  EXPECT_EQ(redraws->size(), 2u);
}

}  // namespace
}  // namespace connectivity_test
