// The beacon model: status and types, and the payload transfer with its
// acknowledgements, resends and time-out on the test clock; the beacon
// proxy model's address lists and its device list in packets.
#include <gtest/gtest.h>

#include <algorithm>

#include "ModelTest.hpp"
#include "mesh/models/BeaconModelApi.hpp"
#include "mesh/models/BeaconProxyModelApi.hpp"

namespace models_test {
namespace {

// Shared fixture for the beacon and beacon proxy tests; sending, replies, the log, the failure
// list and the cloud switch all come from ModelTest.
class BeaconModelTest : public ModelTest {
 protected:
  // Builds n bytes counting up from 0xA0, so bytes(5) is A0 A1 A2 A3 A4 and any byte in a packet
  // shows its place in the payload.
  static platform::Bytes bytes(size_t n) {
    platform::Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(0xA0 + i);
    return b;
  }
};

TEST_F(BeaconModelTest, StatusAndTypes) {
  auto& beacon = BeaconModelApi::sharedInstance();
  // Traced against the expected bytes: device 5 goes out low byte first as 05 00, then opcode 60,
  // type 02, interval 100 as 64, 0x0102 as 02 01, then 03, and -4 as its two's-complement byte FC.
  beacon.setStatus(5, 2, 100, 0x0102, 3, -4, nullptr, nullptr);
  EXPECT_EQ(lastSent(), hex("05 00 60 02 64 02 01 03 FC"));
  // An interval of -1 is accepted and sent as FF, so only values above 100 are refused.
  beacon.setStatus(5, 2, -1, 0, 0, 0, nullptr, nullptr);
  EXPECT_EQ(lastSent(), hex("05 00 60 02 FF 00 00 00 00"));
  // Refused before anything is kept, with or without a success block.
  size_t before = sent().size();
  // 101 is one past the largest interval; the call returns false and reports code 1005 through the
  // failure block even though a success block was given.
  EXPECT_FALSE(beacon.setStatus(5, 2, 101, 0, 0, 0, [](auto, const auto&) {}, failure));
  EXPECT_FALSE(beacon.setStatus(5, 2, 101, 0, 0, 0, nullptr, failure));
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0].code, 1005);
  EXPECT_EQ(failures[0].userInfo, (platform::Value::Map{{"method", "setStatus - beaconInterval cannot be greater than 100"}}));
  // The sent count and the empty success-block table together show that a refused call neither
  // sends a message nor keeps its blocks.
  EXPECT_EQ(sent().size(), before);
  EXPECT_TRUE(beacon.successBlocks().empty());

  std::vector<int> got;
  // getStatus returns the request id; the success block records txPower, meshInterval and
  // payloadId so the three can be checked in order below.
  auto status = beacon.getStatus(5, 2, [&](uint16_t, const BeaconStatus& s) { got.insert(got.end(), {s.txPower, s.meshInterval, s.payloadId}); }, nullptr);
  // The types block records each beacon type, then the battery byte and the since value, in that
  // order.
  auto types = beacon.getBeaconTypes(5, [&](uint16_t, const std::vector<uint8_t>& t, uint8_t battery, uint16_t since) {
    got.insert(got.end(), t.begin(), t.end());
    got.insert(got.end(), {battery, since});
  }, nullptr);
  platform::Bytes statusReply = hex("63 02 64 02 01 03 FC 50 09");
  // The reply ends with the id that getStatus returned, which is how the model matches this reply
  // to its pending request.
  statusReply.push_back(static_cast<uint8_t>(*status));
  reply(5, statusReply);
  // The mask 21 00 has bits 0 and 5 set, which the types block receives as types 0 and 5; 50 is
  // the battery and 10 00 the since value 0x10.
  platform::Bytes typesReply = hex("65 21 00 50 10 00");
  typesReply.push_back(static_cast<uint8_t>(*types));
  reply(5, typesReply);
  // Opcode 0x64 is 100 in decimal, which is why the log line below names 100.
  beacon.handleResponse(hex("64"), 5);  // the router hands it elsewhere
  EXPECT_EQ(got, (std::vector<int>{-4, 0x0102, 9, 0, 5, 0x50, 0x10}));
  EXPECT_EQ(log.back(), "Beacon Model: Unrecognised response 100");
}

TEST_F(BeaconModelTest, PayloadPacketsAndTheirAcknowledgements) {
  auto& beacon = BeaconModelApi::sharedInstance();
  // An empty payload is refused before anything is sent.
  EXPECT_FALSE(beacon.setPayload(0x8001, 1, 0, 2, {}, [](auto, auto, auto, auto) {}, nullptr));
  // 33 bytes is one over the 32-byte limit that the 32-byte write below shows is still accepted.
  EXPECT_FALSE(beacon.setPayload(0x8001, 1, 0, 2, bytes(33), [](auto, auto, auto, auto) {}, nullptr));
  EXPECT_TRUE(sent().empty());
  beacon.setPayload(0x8001, 0x0102, 0, 2, hex("01 02 03 04"), nullptr, nullptr);
  // Four bytes fit in a single packet whose fourth byte, the packet header, is 00.
  EXPECT_EQ(lastSent(), hex("01 80 66 00 02 01 02 04 00 01 02 03 04"));
  size_t first = sent().size();
  // 32 bytes to device 5 need five packets, with headers 0x40 to 0x44 checked by the loop below.
  beacon.setPayload(5, 7, 0, 1, bytes(32), nullptr, nullptr);
  auto packets = sent();
  ASSERT_EQ(packets.size(), first + 5);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(packets[first + i][3], 0x40 + i);
  // The last packet holds the address, opcode, header and one byte: 2 + 1 + 1 + 1 = 5 bytes.
  EXPECT_EQ(packets.back().size(), 5u);  // the last packet holds 1 byte
  // A second write to the same device replaces the first; five bytes need two packets, headers
  // 0x10 and 0x11, the second carrying only A4.
  beacon.setPayload(5, 7, 0, 1, bytes(5), nullptr, nullptr);  // replaces the write to 5
  packets = sent();
  EXPECT_EQ(packets[packets.size() - 2][3], 0x10);
  EXPECT_EQ(packets.back(), hex("05 00 66 11 A4"));

  std::vector<uint16_t> done;
  // The write to device 6 is kept with both blocks so its acknowledgement, resend and time-out can
  // be followed.
  auto id = beacon.setPayload(6, 9, 0, 1, bytes(14), [&](uint16_t d, uint8_t, uint16_t, uint16_t) { done.push_back(d); },
                              failure);
  ASSERT_TRUE(id);
  packets = sent();
  // The second-to-last packet of the write is kept so a resend can be compared with it byte for
  // byte.
  platform::Bytes second = packets[packets.size() - 2];
  // Packet 1 is asked for again: the bytes first sent go out unchanged.
  reply(6, hex("67 01 02 00 09 00"));
  EXPECT_EQ(lastSent(), second);
  // An acknowledgement asking for a packet number beyond the payload's packets sends nothing and
  // only logs.
  reply(6, hex("67 01 20 00 09 00"));  // a packet the payload does not have
  EXPECT_EQ(log.back(), "resendPackets : There is no packet to send");
  // Each acknowledgement restarts the time-out, so one tick short of payloadTimeout after it the
  // write must still be pending.
  platform::RunLoop::main().runFor(BeaconModelApi::payloadTimeout() - 1);  // restarted: not yet expired
  // An acknowledgement asking for nothing more completes the write: the success block gets the
  // device and the device is no longer writing.
  reply(6, hex("67 01 00 00 09 00"));
  EXPECT_EQ(done, std::vector<uint16_t>{6});
  EXPECT_FALSE(beacon.writing(6));
  // Running the clock well past the time-out afterwards shows the timer was cancelled with the
  // write, since no failure arrives.
  platform::RunLoop::main().runFor(60);
  EXPECT_TRUE(failures.empty());
}

TEST_F(BeaconModelTest, AnUnacknowledgedWriteTimesOutAndALateAcknowledgementCallsNothing) {
  auto& beacon = BeaconModelApi::sharedInstance();
  // The delegate counts payload-set events so the test can show a late acknowledgement reaches no
  // delegate either.
  struct Recorder : BeaconModelApiDelegate {
    int sets = 0;
    void didSetBeaconPayload(uint16_t, uint8_t, uint16_t, uint16_t, std::optional<int>) override { ++sets; }
  } delegate;
  beacon.addDelegate(&delegate);
  int done = 0;
  auto id = beacon.setPayload(6, 9, 0, 1, bytes(3), [&](auto, auto, auto, auto) { ++done; }, failure);
  EXPECT_DOUBLE_EQ(BeaconModelApi::payloadTimeout(), 12.0);
  // 11.9 s is just under the 12 s time-out, so nothing has failed yet; 0.2 s more crosses it.
  platform::RunLoop::main().runFor(11.9);
  EXPECT_TRUE(failures.empty());
  platform::RunLoop::main().runFor(0.2);
  ASSERT_EQ(failures.size(), 1u);
  // A time-out is reported with code 1000 and the device id under FailureDeviceId, and the success
  // block is dropped.
  EXPECT_EQ(failures[0].code, 1000);
  EXPECT_EQ(failures[0].userInfo.at("FailureDeviceId"), platform::Value(6));
  EXPECT_FALSE(beacon.hasSuccessBlock(*id));
  // The same acknowledgement that completes a live write is now late: neither the success block
  // nor the delegate hears of it.
  reply(6, hex("67 01 00 00 09 00"));
  EXPECT_EQ(done, 0);
  EXPECT_EQ(delegate.sets, 0);
  beacon.removeDelegate(&delegate);
}

TEST_F(BeaconModelTest, APayloadReadCompletesWithoutDisturbingOtherTransfers) {
  auto& beacon = BeaconModelApi::sharedInstance();
  int written = 0;
  // A write to device 6 runs alongside the read to device 5 so the read is shown not to disturb
  // it.
  beacon.setPayload(6, 9, 0, 1, bytes(3), [&](auto, auto, auto, auto) { ++written; }, failure);
  std::vector<platform::Bytes> read;
  auto id = beacon.getPayload(5, 2, [&](uint16_t, uint8_t type, uint16_t payloadId, uint8_t, const platform::Bytes& p) {
    EXPECT_EQ(type, 2);
    EXPECT_EQ(payloadId, 0x0102);
    read.push_back(p);
  }, failure);
  ASSERT_TRUE(id);
  // A read request carries only the device, opcode 68 and type; no request id is appended.
  EXPECT_EQ(lastSent(), hex("05 00 68 02"));  // no TID
  // A payload packet from device 7, which was never asked, is ignored.
  reply(7, hex("66 00 02 01 02 04 00 01 02 03 04"));  // nobody asked 7
  reply(5, hex("66 22 AA"));
  // The first packet arrives after the last: header 20, type 02, the payload id, then 0E 00, a
  // total length of 14 bytes (4 here, 9 in packet 21, 1 in packet 22).
  reply(5, hex("66 20 02 01 02 0E 00 01 02 03 04"));
  // A repeated packet is not appended again, so the total stays at 14 rather than 15.
  reply(5, hex("66 22 AA"));  // again: counted once
  EXPECT_TRUE(read.empty());
  reply(5, hex("66 21 10 11 12 13 14 15 16 17 18"));
  // Pieces are joined in header order 20, 21, 22 whatever order they arrived in, giving 4 + 9 + 1
  // = 14 bytes.
  EXPECT_EQ(read, std::vector<platform::Bytes>{hex("01 02 03 04 10 11 12 13 14 15 16 17 18 AA")});
  EXPECT_FALSE(beacon.reading(5));
  reply(6, hex("67 01 00 00 09 00"));  // the write to 6 still completes
  EXPECT_EQ(written, 1);
}

TEST_F(BeaconModelTest, ProxyAddressLists) {
  auto& proxy = BeaconProxyModelApi::sharedInstance();
  proxy.addDevices(5, true, {0xC001, 0x0005}, nullptr, failure);
  // The fourth byte holds the flag and the count: true sets 0x40 and two addresses give 2, so
  // 0x42; addresses follow low byte first.
  EXPECT_EQ(lastSent(), hex("05 00 69 42 01 C0 05 00"));
  proxy.clearQueue(5, false, {7}, nullptr, failure);
  // Clearing sets 0x80 with a count of one address, so 0x81; with the flag true below it becomes
  // 0xC1.
  EXPECT_EQ(lastSent(), hex("05 00 69 81 07 00"));
  proxy.clearQueue(5, true, {7}, nullptr, failure);
  EXPECT_EQ(lastSent(), hex("05 00 69 C1 07 00"));
  proxy.stopProxy(5, nullptr, failure);
  // Stopping the proxy uses opcode 6A followed by 01 00 00.
  EXPECT_EQ(lastSent(), hex("05 00 6A 01 00 00"));
  size_t before = sent().size();
  // An empty address list is refused and nothing is sent.
  EXPECT_FALSE(proxy.addDevices(5, false, {}, nullptr, failure));
  // More than four addresses are refused rather than cut.
  EXPECT_FALSE(proxy.removeDevices(5, false, {1, 2, 3, 4, 5, 6}, [](uint16_t) {}, failure));
  // Neither refused call sent anything; the failure list holds one entry, with code 1004.
  EXPECT_EQ(sent().size(), before);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].code, 1004);
  std::vector<uint16_t> done;
  auto id = proxy.removeDevices(5, false, {1, 2, 3, 4}, [&](uint16_t d) { done.push_back(d); }, failure);
  // The reply ends with the id that removeDevices returned; matching it calls the success block
  // with device 5.
  reply(5, {0x6B, 0x00, static_cast<uint8_t>(*id)});
  EXPECT_EQ(done, std::vector<uint16_t>{5});
  auto cloud = useCloud();
  proxy.addDevices(5, false, {0x0102}, nullptr, nullptr);
  // On the cloud the address 0x0102 becomes the array [2, 1], its bytes low first, with NumDevices
  // giving the count.
  EXPECT_EQ(cloud->calls.back().call.body,
            platform::Value(platform::Value::Map{{"NumDevices", 1}, {"DeviceAddresses", platform::Value::Array{2, 1}}}));
}

TEST_F(BeaconModelTest, ProxyDeviceListArrivesInPacketsInAnyOrder) {
  auto& proxy = BeaconProxyModelApi::sharedInstance();
  // The delegate keeps every device list and every status node count, so lists reported without a
  // success block can still be checked.
  struct Recorder : BeaconProxyModelApiDelegate {
    std::vector<BeaconProxyDevices> lists;
    std::vector<uint16_t> nodes;
    void didGetBeaconProxyDevices(uint16_t, const BeaconProxyDevices& l) override { lists.push_back(l); }
    void didGetBeaconProxyStatus(uint16_t, const BeaconProxyStatus& s) override { nodes.push_back(s.numberOfManagedNodes); }
  } delegate;
  proxy.addDelegate(&delegate);
  std::vector<BeaconProxyDevices> got;
  proxy.getDevices(5, [&](uint16_t, const BeaconProxyDevices& l) { got.push_back(l); }, failure);
  // A device-list packet from device 7, which was never asked, is ignored.
  reply(7, hex("6F 80 00 00 00 00"));  // nobody asked 7
  reply(5, hex("6F 82 00 07 00"));
  reply(5, hex("6F 00 00 01 02 00 01 C0 05"));
  // Two of the three packets have arrived, so no list has been delivered yet.
  EXPECT_TRUE(got.empty());
  // The third packet completes the list: one group, 0xC001, and devices 5, 6 and 7 gathered from
  // the packets.
  reply(5, hex("6F 01 00 00 06 00"));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].groups, std::vector<uint16_t>{0xC001});
  EXPECT_EQ(got[0].devices, (std::vector<uint16_t>{5, 6, 7}));
  // three devices where two were announced
  EXPECT_NE(std::find(log.begin(), log.end(), "devices data is NOT correct"), log.end());
  // Once delivered, device 5 is no longer gathering, so a new getDevices can start afresh.
  EXPECT_FALSE(proxy.gathering(5));
  proxy.getDevices(5, nullptr, nullptr);  // no success block: the delegates still hear of it
  // A single packet with no addresses gives a list with no groups and no devices.
  reply(5, hex("6F 80 00 00 00 00"));
  EXPECT_EQ(delegate.lists.size(), 2u);
  EXPECT_TRUE(delegate.lists[1].groups.empty() && delegate.lists[1].devices.empty());
  proxy.getStatus(5);
  // The status request is just the device and opcode 6C.
  EXPECT_EQ(lastSent(), hex("05 00 6C"));
  reply(5, hex("6D 03 00 01 00 00 00 00 10 00"));
  // The status reply's first field, 03 00, reaches the delegate as three managed nodes.
  EXPECT_EQ(delegate.nodes, std::vector<uint16_t>{3});
  proxy.removeDelegate(&delegate);
}

}  // namespace
}  // namespace models_test
