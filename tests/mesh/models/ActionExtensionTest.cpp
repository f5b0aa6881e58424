// The action model's record cutting, checks and replies, and the extension
// model's claims, conflicts, custom messages and vendor replies.
#include <gtest/gtest.h>

#include "ModelTest.hpp"
#include "mesh/models/ActionModelApi.hpp"
#include "mesh/models/ExtensionModelApi.hpp"
#include "mesh/models/ZUZozevOpcodes.hpp"
#include "platform/RunLoop.hpp"

namespace models_test {
namespace {

class ActionExtensionTest : public ModelTest {
 protected:
  // Appends the transaction id as the final byte, which is where both sent frames and replies
  // carry it.
  static platform::Bytes withTid(std::string_view text, int tid) {
    platform::Bytes b = hex(text);
    b.push_back(static_cast<uint8_t>(tid));
    return b;
  }
};

// Each part is sent only after the one before is acknowledged. An acknowledgement echoes the
// part's header byte (00, 40, A0 here), and the success block runs only on the last one.
TEST_F(ActionExtensionTest, ActionRecordsAreCutIntoAcknowledgedParts) {
  auto& action = ActionModelApi::sharedInstance();
  std::vector<int> done;
  ZUZOzevAction power = ZUZOzevAction::initWithPowerSetState(platform::Value(5), 1, false);  // 05 00 89 00 01
  // The id returned for action id 1 is the TID appended to every part of this record.
  auto id = action.setActionRelative(5, 1, power, 100, 0u, 0, [&](uint16_t, uint8_t a) { done.push_back(a); }, failure);
  ASSERT_TRUE(id);
  // 17 bytes: flags, L = 3, the message, time type 4, trigger 100, no recurrence.
  EXPECT_EQ(lastSent(), withTid("05 00 50 00 00 03 05 00 89 00 01 04", *id));
  reply(5, withTid("51 00", *id));
  drain();
  // The second part begins with 64, which is the trigger value 100.
  EXPECT_EQ(lastSent(), withTid("05 00 50 40 64 00 00 00 00 00 00 00", *id));
  reply(5, withTid("51 40", *id));
  reply(5, withTid("51 40", *id));  // a repeated acknowledgement sends the part again
  drain();
  EXPECT_EQ(lastSent(), withTid("05 00 50 A0 00", *id));
  EXPECT_TRUE(done.empty());
  reply(5, withTid("51 A0", *id));
  EXPECT_EQ(done, std::vector<int>{1});
  // Four writes in all: three parts plus the repeated third.
  EXPECT_EQ(sent().size(), 4u);

  // Action id 32; no success block still takes an id, so the parts carry a TID.
  auto silent = action.setActionRelative(5, 32, ZUZOzevAction::initWithBatteryGetState(platform::Value(5)), 1, 0u, 0,
                                         nullptr, nullptr);
  ASSERT_TRUE(silent);
  // Action id 32 appears as 0x1F in the header byte, just as id 1 appeared as 0x00 above.
  EXPECT_EQ(lastSent()[3], 0x1F);
  // The TID is still appended even though both blocks are null.
  EXPECT_EQ(lastSent().back(), static_cast<uint8_t>(*silent));
}

// All bad arguments are collected into one failure with code 1002. Its userInfo has one entry per
// bad argument plus the method name.
TEST_F(ActionExtensionTest, ActionArgumentsAreCheckedBeforeAnythingIsSent) {
  auto& action = ActionModelApi::sharedInstance();
  ZUZOzevAction power = ZUZOzevAction::initWithPowerSetState(platform::Value(5), 1, false);
  // A trigger time 10 s in the past.
  double past = platform::RunLoop::main().now() - 10;
  EXPECT_FALSE(action.setAction(5, 33, power, past, std::nullopt, 0, nullptr, failure));
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].code, 1002);
  EXPECT_EQ(failures[0].userInfo,
            (platform::Value::Map{{"ActionId", "ActionId should be in the range 1 to 32"},
                                  {"absoluteTriggerTime", "absoluteTriggerTime must be greater than time now"},
                                  {"recurringSeconds", "recurringSeconds must be greater 0"},
                                  {"Action Model Method", "setAction absoluteTrigerTimer"}}));
  // A message too long for 32 bytes of record would wrap the part number.
  ZUZOzevAction watchdog =
      ZUZOzevAction::initWithWatchdogMessage(platform::Value(5), platform::Value(1), platform::Value(platform::Bytes(19, 7)));
  // A 19-byte watchdog body makes the record longer than 32 bytes, so it is refused with a
  // "meshAction" entry.
  EXPECT_FALSE(action.setActionRelative(5, 1, watchdog, 1, 0u, 0, nullptr, failure));
  EXPECT_EQ(failures.back().userInfo.at("meshAction"),
            platform::Value("meshAction does not fit in an action record of 32 bytes"));
  // An empty id list, an id of 33 and an id of 0 are each refused. That brings the count to five
  // failures, with nothing sent.
  EXPECT_FALSE(action.deleteAction(5, {}, nullptr, failure));
  EXPECT_FALSE(action.deleteAction(5, {1, 33}, nullptr, failure));
  EXPECT_FALSE(action.getAction(5, 0, nullptr, failure));
  EXPECT_EQ(failures.size(), 5u);
  EXPECT_TRUE(sent().empty());
  action.deleteAction(5, {1, 32}, nullptr, nullptr);
  // Ids 1 and 32 set bits 0 and 31 of a 32-bit mask, 0x80000001, which is sent little-endian as 01
  // 00 00 80.
  EXPECT_EQ(lastSent(), hex("05 00 54 01 00 00 80"));
  action.getStatus(5, nullptr, nullptr);
  EXPECT_EQ(lastSent(), hex("05 00 52"));
}

// With the test clock at kTriggerEpoch, an absolute trigger 100 s later is sent with time type 02,
// where the relative call used 04.
TEST_F(ActionExtensionTest, AbsoluteTimesCountFrom2015AndReadBackAddsOne) {
  auto& action = ActionModelApi::sharedInstance();
  platform::RunLoop::main().useTestClock(ActionModelApi::kTriggerEpoch);
  auto id = action.setAction(5, 1, ZUZOzevAction::initWithPowerSetState(platform::Value(5), 1, false),
                             ActionModelApi::kTriggerEpoch + 100, 0u, 0, nullptr, nullptr);
  ASSERT_TRUE(id);
  EXPECT_EQ(lastSent(), withTid("05 00 50 00 00 03 05 00 89 00 01 02", *id));

  struct Recorder : ActionModelApiDelegate {
    std::vector<int> sets;
    std::vector<StoredAction> gets;
    void didGetAction(uint16_t, const StoredAction& a, int) override { gets.push_back(a); }
    void didSetAction(uint16_t, uint8_t id, int) override { sets.push_back(id); }
  } delegate;
  action.addDelegate(&delegate);
  std::vector<StoredAction> read;
  auto get = action.getAction(5, 3, [&](uint16_t, const StoredAction& a) { read.push_back(a); }, nullptr);
  ASSERT_TRUE(get);
  // Action id 3 is requested as 02, one less, in the same way as the ids above.
  EXPECT_EQ(lastSent(), withTid("05 00 56 02", *get));
  // The device's record, flags 0x80, comes back in parts 02 and 62.
  reply(5, withTid("50 02 80 03 05 00 89 00 01 02", *get));
  // Each part from the device except the last is acknowledged by echoing its header byte.
  EXPECT_EQ(lastSent(), withTid("05 00 51 02", *get));
  size_t acknowledged = sent().size();
  // The trigger bytes 64 00 00 00 hold 100, which is read back as triggerTime 101.
  reply(5, withTid("50 62 64 00 00 00 00 00 00 00 00", *get));
  EXPECT_EQ(sent().size(), acknowledged);  // the last part is not acknowledged
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].actionId, 3);
  EXPECT_EQ(read[0].timeType, 2);
  EXPECT_EQ(read[0].triggerTime, 101u);
  ASSERT_TRUE(read[0].action);
  EXPECT_EQ(read[0].action->parameters().at("messagename"), platform::Value("set_state"));
  EXPECT_EQ(delegate.gets.size(), 1u);
  // didSetAction gets 0x02 and 3 from this get's reply. The earlier setAction was made before the
  // delegate was added.
  EXPECT_EQ(delegate.sets, (std::vector<int>{0x02, 3}));
  // A record whose flags fail is not decoded; the header byte is reported.
  reply(5, {0x50, 0x20, 0x00, 0x01, 0x09});
  EXPECT_EQ(delegate.sets.back(), 0x20);
  action.removeDelegate(&delegate);
}

// The status reply's mask bytes 05 00 00 80 are read little-endian as 0x80000005, and its last
// byte 0x20 gives the maximum of 32.
TEST_F(ActionExtensionTest, ActionStatusAndDeleteReplies) {
  auto& action = ActionModelApi::sharedInstance();
  std::vector<std::pair<uint32_t, int>> got;
  auto status = action.getStatus(5, [&](uint16_t, uint32_t mask, uint8_t max) { got.emplace_back(mask, max); }, nullptr);
  auto deleted = action.deleteAction(5, {1}, [&](uint16_t, uint32_t mask) { got.emplace_back(mask, -1); }, nullptr);
  reply(5, withTid("53 05 00 00 80 20", *status));
  reply(5, withTid("55 01 00 00", *deleted));  // too short: dropped
  // The full-length delete reply yields mask 1.
  reply(5, withTid("55 01 00 00 00", *deleted));
  EXPECT_EQ(got, (std::vector<std::pair<uint32_t, int>>{{0x80000005u, 32}, {1u, -1}}));
}

// The claim goes to address 00 00 with opcode EF 10. It carries the provider hash, the proposed
// opcode little-endian (0x8000 as 00 80) and the range byte.
TEST_F(ActionExtensionTest, ExtensionClaims) {
  auto& extension = ExtensionModelApi::sharedInstance();
  platform::Bytes hash = ExtensionModelApi::hashCode("vendor");
  extension.extensionRequest("vendor", 0x8000, 3, failure);
  platform::Bytes expected = hex("00 00 EF 10");
  expected.insert(expected.end(), hash.begin(), hash.end());
  for (uint8_t b : {0x00, 0x80, 0x03}) expected.push_back(b);
  EXPECT_EQ(lastSent(), expected);
  struct Case {
    int64_t opcode, range;
    const char* key;
    const char* text;
  };
  // Each case fails with code 1009, a message under the named key, and no frame sent. 0x7F is in
  // use, 0x80–0x7FFF is disallowed, 0xFFFF with range 2 is reported as in use, 0x10000 is above
  // 0xFFFF, and 128 is above 127.
  for (const Case& c : std::vector<Case>{
           {0x7F, 1, "proposedOpCode", "The proposedOpcode is already in use"},
           {0x80, 1, "proposedOpCode", "The proposedOpcode is in the disallowed range (0x80 - 0x7fff)"},
           {0x7FFF, 1, "proposedOpCode", "The proposedOpcode is in the disallowed range (0x80 - 0x7fff)"},
           {0xFFFF, 2, "proposedOpCode", "The proposedOpcode is already in use"},
           {0x10000, 1, "proposedOpCode", "The proposedOpcode must be less or equal to 0xffff"},
           {0x8000, 128, "range", "range is greater than the maxumum value of 127"}}) {
    failures.clear();
    size_t before = sent().size();
    extension.extensionRequest("vendor", c.opcode, c.range, failure);
    ASSERT_EQ(failures.size(), 1u) << c.opcode;
    EXPECT_EQ(failures[0].code, 1009);
    EXPECT_EQ(failures[0].userInfo.at(c.key), platform::Value(c.text)) << c.opcode;
    EXPECT_EQ(sent().size(), before);
  }
  failures.clear();
  extension.extensionRequest("vendor", 0x8000, 256, failure);  // the range's low byte is 0
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(lastSent().back(), 0x00);

  // The provider code must be exactly six characters long, so "abcde" is refused.
  extension.extensionConflict(5, "abcde", 0x8000, 1, failure);
  EXPECT_EQ(failures.back().userInfo.at("provideCode"),
            platform::Value("The provideCode is of the wrong length, should be 6"));
  // Opcode 0x7E with range 0x90 reaches into opcodes already in use.
  extension.extensionConflict(5, "abcdef", 0x7E, 0x90, failure);
  EXPECT_EQ(failures.back().userInfo.at("proposedOpCode"), platform::Value("The proposedOpcode is already in use"));
  extension.extensionConflict(5, "abcdef", 0x8000, 1, failure);
  // The conflict frame carries the code as the ASCII bytes 61–66, then the opcode little-endian,
  // then the range.
  EXPECT_EQ(lastSent(), hex("05 00 EF 11 61 62 63 64 65 66 00 80 01"));
}

// Replies that name this side's hash are reported as conflicts together with the sender, and
// another provider's hash is ignored. An incoming claim on an opcode in use is answered with a
// conflict frame and reported as a request.
TEST_F(ActionExtensionTest, ExtensionConflictsAndVendorReplies) {
  auto& extension = ExtensionModelApi::sharedInstance();
  struct Recorder : ExtensionModelApiDelegate {
    std::vector<std::string> events;
    void didGetExtensionRequest(uint16_t d, const std::optional<std::string>& code,
                                const std::vector<uint16_t>& opcodes) override {
      events.push_back("request " + std::to_string(d) + " " + code.value_or("?") + " " + std::to_string(opcodes.size()));
    }
    void didGetExtensionConflict(uint16_t d, const std::string& code, uint16_t op, uint8_t reason) override {
      events.push_back("conflict " + std::to_string(d) + " " + code + " " + std::to_string(op) + " " +
                       std::to_string(reason));
    }
    void didGetMessageCustomResponse(uint16_t d, uint16_t op, const platform::Bytes& body) override {
      events.push_back("custom " + std::to_string(d) + " " + std::to_string(op) + " " + std::to_string(body.size()));
    }
  } delegate;
  extension.addDelegate(&delegate);
  extension.extensionRequest("vendor", 0x7F, 1, nullptr);  // no claim sent yet: no provider to report for
  extension.extensionRequest("vendor", 0x8000, 3, nullptr);
  extension.extensionRequest("vendor", 0x7F, 1, nullptr);  // a local conflict
  platform::Bytes hash = ExtensionModelApi::hashCode("vendor");
  platform::Bytes conflict = hex("EF 11");
  conflict.insert(conflict.end(), hash.begin(), hash.end());
  for (uint8_t b : {0x00, 0x80, 0x01}) conflict.push_back(b);
  // This conflict from device 7 names this side's hash, so it is reported as "conflict 7 vendor
  // 32768 1".
  reply(7, conflict);
  reply(7, hex("EF 11 01 02 03 04 05 06 00 80 01"));  // another provider's
  // Device 8's claim on 0x7E with range 3 is answered with a conflict back to device 8. It is
  // reported with code "abcdef" and one opcode.
  reply(8, hex("EF 10 61 62 63 64 65 66 7E 00 03"));
  EXPECT_EQ(lastSent(), hex("08 00 EF 11 61 62 63 64 65 66 7E 00 01"));
  // Range 3 starting at 0x8000 covers 0x8000 to 0x8002, so 0x8002 is delivered and 0x8003 is not.
  extension.registerForResponseOpcode(0x8000, 3, nullptr);
  extension.registerForResponseOpcode(0x61, 1, nullptr);
  // Two-byte opcodes arrive big-endian, so 80 02 is 0x8002 (32770), leaving a two-byte body.
  reply(9, hex("80 02 AA BB"));
  reply(9, hex("80 03 AA"));  // not registered
  reply(9, hex("61 01"));
  EXPECT_EQ(delegate.events, (std::vector<std::string>{"conflict 0 vendor 127 1", "conflict 7 vendor 32768 1",
                                                       "request 8 abcdef 1", "custom 9 32770 2", "custom 9 97 1"}));
  // Opcodes below 0x80 are sent as one byte, and larger ones as two big-endian bytes.
  extension.extensionSendMessage(5, 0x61, {0xAA}, failure);
  EXPECT_EQ(lastSent(), hex("05 00 61 AA"));
  extension.extensionSendMessage(5, 0x8123, {0x01, 0x02}, failure);
  EXPECT_EQ(lastSent(), hex("05 00 81 23 01 02"));
  // Three refusals follow: a 10-byte body after a two-byte opcode is too long, range 0x80 is above
  // 0x7F, and a replyAfter of 0 is rejected.
  extension.extensionSendMessage(5, 0x8000, platform::Bytes(10, 0), failure);
  extension.registerForResponseOpcode(0x8000, 0x80, failure);
  extension.opcodeMessage(0x8000, 0, failure);
  ASSERT_EQ(failures.size(), 3u);
  EXPECT_EQ(failures[0].userInfo.at("message"), platform::Value("message too long"));
  EXPECT_EQ(failures[1].userInfo.at("range"), platform::Value("Maximum range is 0x7f"));
  EXPECT_EQ(failures[2].userInfo.at("replyAfter"),
            platform::Value("Must be Unix Time Stamp, seconds since 1 Jan 1970 00:00 (UTC)"));
  extension.removeDelegate(&delegate);
}

// Checking every opcode from 0 to 0xFFFF counts 112 standard ones, and 0x8A0E is not among them.
TEST_F(ActionExtensionTest, StandardOpcodesAndTheCloudForms) {
  int standard = 0;
  for (int64_t opcode = 0; opcode <= 0xFFFF; ++opcode) standard += ZUZozevOpcodes::checkOpcode(opcode);
  EXPECT_EQ(standard, 112);
  EXPECT_FALSE(ZUZozevOpcodes::checkOpcode(0x8A0E));

  // Through the cloud, the claim is posted for device "0" with the hash as a number array, and
  // oemHash stays unset.
  auto cloud = useCloud();
  auto& extension = ExtensionModelApi::sharedInstance();
  extension.extensionRequest("vendor", 0x8000, 3, failure);
  const RestModelCall& call = cloud->calls.back().call;
  EXPECT_EQ(call.deviceId, "0");
  EXPECT_EQ(call.body.asMap()->at("ExtensionHash"), ModelFrame::numberArray(ExtensionModelApi::hashCode("vendor")));
  EXPECT_FALSE(extension.oemHash());  // only a Bluetooth claim names this side's provider
  // Endpoints that cannot carry the vendor calls say so.
  extension.extensionSendMessage(5, 0x61, {0xAA}, failure);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].code, 1014);
}

}  // namespace
}  // namespace models_test
