// The transport's way out: the packet it builds and seals, the sequence
// counter, retransmission and time-out, cancelling, and the writes on both
// characteristic pairs of a bridge.
#include <gtest/gtest.h>

#include "MeshRadioFixture.hpp"
#include "RecordingModel.hpp"
#include "TestPowerModel.hpp"
#include "mesh/core/DIZMASP.hpp"
#include "mesh/core/MeshGatt.hpp"
#include "platform/Settings.hpp"

namespace mesh_test {
namespace {

using platform::Bytes;

class TransportSendTest : public MeshRadioFixture {
 protected:
  // Every call reaches the one shared transport, so state set in one step of a test (sequence
  // counter, TTL, retry records, delegate) is seen by the steps after it.
  DAVEDE& transport() { return DAVEDE::sharedInstance(); }
  // The packets the bridge joined from the phone's writes, opened.
  std::vector<Bytes> sentOpened() {
    std::vector<Bytes> out;
    // The packets keep the bridge's own order, so index 0 is the first packet sent.
    for (const auto& p : bridge->packetsFromPhone()) out.push_back(opened(p));
    return out;
  }
};

// The sequence number 0x123456 goes out little-endian as 56 34 12. The request id 0x2A is appended
// after the payload as the TID because the flag is true.
TEST_F(TransportSendTest, ModelMessageIsSequencedSourcedTidTaggedSealedAndGivenItsTtl) {
  buildMesh();
  transport().setSequenceNumber(0x123456);
  transport().setTtlValue(0x7F);
  transport().createMCP(Bytes{0x05, 0x00, 0x89, 0x01, 0x01}, 0x2A, true);
  ASSERT_EQ(bridge->packetsFromPhone().size(), 1u);
  const Bytes& onAir = bridge->packetsFromPhone()[0];
  // The TTL is not part of the sealed bytes. It is the last byte on air and is absent from the
  // opened packet checked below, which ends in 2A.
  EXPECT_EQ(onAir.back(), 0x7F);
  EXPECT_TRUE(DIZMCP::isMcp(onAir, keys()));
  // Only the first five bytes can be read without opening the packet; everything after them is
  // sealed.
  EXPECT_EQ(Bytes(onAir.begin(), onAir.begin() + 5), (Bytes{0x56, 0x34, 0x12, 0x00, 0x80}));  // in clear
  EXPECT_EQ(opened(onAir), (Bytes{0x56, 0x34, 0x12, 0x00, 0x80, 0x05, 0x00, 0x89, 0x01, 0x01, 0x2A}));
  // Each packet sent uses up one sequence number.
  EXPECT_EQ(transport().sequenceNumber(), 0x123457u);
  EXPECT_EQ(transport().lastSent(), onAir);
  // The log line is "Tx = " followed by the opened packet in lowercase hex, here
  // 56341200800500890101 then 2a.
  EXPECT_EQ(log.front(), "Tx = 5634120080050089010" "12a");
}

// A TID is added only when there is both a request id and a true flag. The first call has no id
// and the second has id 9 with the flag false, so both payloads come back unchanged after the
// five-byte header.
TEST_F(TransportSendTest, TidIsAppendedOnlyWithRequestIdAndFlag) {
  buildMesh();
  transport().createMCP(Bytes{0x05, 0x00, 0x89, 0x00, 0x01}, std::nullopt, true);
  transport().createMCP(Bytes{0x05, 0x00, 0x89, 0x04}, 9, false);
  auto sent = sentOpened();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(Bytes(sent[0].begin() + 5, sent[0].end()), (Bytes{0x05, 0x00, 0x89, 0x00, 0x01}));
  EXPECT_EQ(Bytes(sent[1].begin() + 5, sent[1].end()), (Bytes{0x05, 0x00, 0x89, 0x04}));
  // A request id keeps a record even without a TID; none keeps nothing.
  ASSERT_EQ(transport().mtlRetryObjects().size(), 1u);
  // The single record belongs to the second call and keeps its id 9 as meshId.
  EXPECT_EQ(transport().mtlRetryObjects()[0]->meshId, 9);
}

// Only the low 24 bits go on air. 0xFFFFFF is sent as FF FF FF, and the next packet's counter
// shows as 00 00 00.
TEST_F(TransportSendTest, SequenceNumberCarriesLow24BitsAndWraps) {
  buildMesh();
  transport().setSequenceNumber(0xFFFFFF);
  transport().createMCP(Bytes{0x05, 0x00, 0x01}, std::nullopt, false);
  transport().createMCP(Bytes{0x05, 0x00, 0x01}, std::nullopt, false);
  auto sent = sentOpened();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(Bytes(sent[0].begin(), sent[0].begin() + 3), (Bytes{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Bytes(sent[1].begin(), sent[1].begin() + 3), (Bytes{0x00, 0x00, 0x00}));
}

TEST_F(TransportSendTest, ResendsEveryIntervalWithFreshSequenceAndTimesOutAfterTheLast) {
  buildMesh();
  // A silent node keeps the record alive, so its resends and final time-out can be counted.
  node->setAnswering(false);
  transport().createMCP(Bytes{0x05, 0x00, 0x89, 0x04}, 3, true);
  std::vector<size_t> countAt;
  // Sampling once per simulated second records the running write count at 1 s through 15 s.
  for (int second = 1; second <= 15; ++second) {
    runFor(1.0);
    countAt.push_back(bridge->packetsFromPhone().size());
  }
  // Out at 0, then 2, 4 ... 12 s; nothing more.
  EXPECT_EQ(countAt, (std::vector<size_t>{1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7, 7}));
  auto sent = sentOpened();
  for (size_t i = 1; i < sent.size(); ++i) {
    // Each resend repeats every byte after the sequence number unchanged.
    EXPECT_EQ(Bytes(sent[i].begin() + 3, sent[i].end()), Bytes(sent[0].begin() + 3, sent[0].end()));
    // The three sequence bytes differ from those of the packet before, so each resend takes a
    // fresh counter value.
    EXPECT_NE(Bytes(sent[i].begin(), sent[i].begin() + 3), Bytes(sent[i - 1].begin(), sent[i - 1].begin() + 3));
  }
  // Reported at 14 s, to the delegates on the main queue.
  ASSERT_EQ(central->timeouts.size(), 1u);
  EXPECT_EQ(central->timeouts[0], 3);
  // The record that timed out is removed from the retry list.
  EXPECT_TRUE(transport().mtlRetryObjects().empty());
}

// With two retries 500 ms apart, the sends at 0, 0.5 and 1.0 s make three by 1.2 s. The time-out
// comes after 1.2 s but by 1.6 s.
TEST_F(TransportSendTest, RetrySettingsShapeTheSchedule) {
  buildMesh();
  node->setAnswering(false);
  DIZDeviceManager::sharedInstance().setMeshRetries(2);
  DIZDeviceManager::sharedInstance().setMeshRetryInterval(500);
  transport().createMCP(Bytes{0x05, 0x00, 0x89, 0x04}, 3, true);
  runFor(1.2);
  EXPECT_EQ(bridge->packetsFromPhone().size(), 3u);
  EXPECT_TRUE(central->timeouts.empty());
  runFor(0.4);
  EXPECT_EQ(central->timeouts.size(), 1u);
}

// With zero retries no record is kept, so nothing is resent or timed out over 30 s, and
// scannerState stays true.
TEST_F(TransportSendTest, NoRetriesSendsOnceWithoutRecordAndKeepsTheScannerWish) {
  buildMesh();
  DIZDeviceManager::sharedInstance().setMeshRetries(0);
  transport().createMCP(Bytes{0x05, 0x00, 0x89, 0x04}, 3, true);
  EXPECT_TRUE(transport().mtlRetryObjects().empty());
  runFor(30);
  EXPECT_EQ(bridge->packetsFromPhone().size(), 1u);
  EXPECT_TRUE(central->timeouts.empty());
  EXPECT_TRUE(transport().scannerState());
}

// The destination bytes are 00 00, so the record keeps no meshId and deviceId 0. A later request
// with id 0 is then matched to that same record.
TEST_F(TransportSendTest, RequestToAllDevicesKeepsNoRequestIdAndMatchesTidZero) {
  buildMesh();
  node->setAnswering(false);
  transport().createMCP(Bytes{0x00, 0x00, 0x89, 0x04}, 7, true);
  ASSERT_EQ(transport().mtlRetryObjects().size(), 1u);
  EXPECT_FALSE(transport().mtlRetryObjects()[0]->meshId.has_value());
  EXPECT_EQ(transport().mtlRetryObjects()[0]->deviceId, 0);
  // A new request with id 0 meets that record: its timer restarts, no new record.
  transport().createMCP(Bytes{0x00, 0x00, 0x89, 0x04}, 0, true);
  EXPECT_EQ(transport().mtlRetryObjects().size(), 1u);
  // The single time-out is reported without an id, matching the record's empty meshId.
  runFor(14.5);
  ASSERT_EQ(central->timeouts.size(), 1u);
  EXPECT_FALSE(central->timeouts[0].has_value());
}

// A second packet under id 4, sent at 1.5 s, joins the pending record instead of making a new one.
TEST_F(TransportSendTest, SecondPacketUnderPendingIdRestartsTheTimerAndResendsTheFirst) {
  buildMesh();
  node->setAnswering(false);
  transport().createMCP(Bytes{0x05, 0x00, 0x89, 0x01, 0x01}, 4, true);
  runFor(1.5);
  transport().createMCP(Bytes{0x05, 0x00, 0x89, 0x01, 0x00}, 4, true);
  ASSERT_EQ(transport().mtlRetryObjects().size(), 1u);
  runFor(1.0);  // 2.5 s: the old timer would have fired at 2 s
  EXPECT_EQ(bridge->packetsFromPhone().size(), 2u);
  runFor(1.0);  // 3.5 s: first resend of the restarted record
  auto sent = sentOpened();
  ASSERT_EQ(sent.size(), 3u);
  // Index 9 is the last payload byte after the five-byte header. It holds 0x01 from the first
  // call, not 0x00 from the second.
  EXPECT_EQ(sent[2][9], 0x01);  // the first packet's state, not the second's
  // The one resend so far has used one of the record's retries, which leaves 5.
  EXPECT_EQ(transport().mtlRetryObjects()[0]->retriesRemaining, 5);
}

// There are three records: a and b from the power model, and one from the raw createMCP to device
// 6 under id 200.
TEST_F(TransportSendTest, CancellingEndsRecordsAndKillReportsToTheFailureBlock) {
  buildMesh();
  node->setAnswering(false);
  TestPowerModel::addToRegistry();
  auto& power = TestPowerModel::sharedInstance();
  std::vector<platform::Error> failures;
  auto a = power.setPowerState(kNodeId, 1, [](uint16_t, uint8_t) {}, [&](const platform::Error& e) { failures.push_back(e); });
  auto b = power.setPowerState(kNodeId, 1, [](uint16_t, uint8_t) {}, nullptr);
  transport().createMCP(Bytes{0x06, 0x00, 0x89, 0x04}, 200, true);
  ASSERT_EQ(transport().mtlRetryObjects().size(), 3u);

  // killTransaction returns true for a live record. The failure block runs only after drain, and
  // killing the same id again returns false.
  EXPECT_TRUE(transport().killTransaction(*a));
  EXPECT_TRUE(failures.empty());  // reported on the main queue
  drain();
  ASSERT_EQ(failures.size(), 1u);
  // Code 1000 with the request id under "MeshRequestId" is how a killed transaction reaches its
  // failure block.
  EXPECT_EQ(failures[0].code, 1000);
  EXPECT_EQ(failures[0].userInfo, (platform::Value::Map{{"MeshRequestId", *a}}));
  EXPECT_FALSE(transport().killTransaction(*a));

  // One record is ended by its mesh id and the other by device 6, the raw packet's destination.
  // With the list empty, scannerState turns false and no time-outs follow in the next 20 s.
  transport().cancelRetriesForMeshId(b);
  transport().cancelRetriesForDevice(6);
  EXPECT_TRUE(transport().mtlRetryObjects().empty());
  EXPECT_FALSE(transport().scannerState());
  runFor(20);
  EXPECT_TRUE(central->timeouts.empty());
}

// One row: a bridge layout, a packet length (TTL included) and the writes.
struct SplitCase {
  // Which characteristic pairs the simulated bridge offers, and in what order.
  sim::SimBridge::Pairs pairs;
  // Packet length counting the TTL byte that sendMtl appends.
  size_t length;
  // The expected writes in order: characteristic UUID and value size.
  std::vector<std::pair<const char*, size_t>> writes;
};

class TransportSplitTest : public TransportSendTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(TransportSplitTest, PacketIsSplitAsTheBridgePairWants) {
  const SplitCase& c = GetParam();
  buildMesh(c.pairs);
  // The packet holds length − 1 bytes valued 0, 1, 2 and so on, so the joined writes can be
  // compared byte for byte once the TTL is added.
  Bytes sealedPacket(c.length - 1);
  for (size_t i = 0; i < sealedPacket.size(); ++i) sealedPacket[i] = static_cast<uint8_t>(i);
  EXPECT_TRUE(transport().sendMtl(sealedPacket, std::nullopt));
  ASSERT_EQ(bridge->writes().size(), c.writes.size());
  Bytes joined;
  for (size_t i = 0; i < c.writes.size(); ++i) {
    EXPECT_EQ(bridge->writes()[i].characteristic, platform::BleUUID(c.writes[i].first)) << i;
    EXPECT_EQ(bridge->writes()[i].value.size(), c.writes[i].second) << i;
    joined.insert(joined.end(), bridge->writes()[i].value.begin(), bridge->writes()[i].value.end());
  }
  // sendMtl adds the default TTL as the final byte, so the expected bytes must include it too.
  sealedPacket.push_back(DAVEDE::kDefaultTtl);
  EXPECT_EQ(joined, sealedPacket);
  ASSERT_EQ(bridge->packetsFromPhone().size(), 1u);
  EXPECT_EQ(bridge->packetsFromPhone()[0], sealedPacket);
}

using P = sim::SimBridge::Pairs;
constexpr const char* k1 = mesh_gatt::kMeshChar1UUID;
constexpr const char* k2 = mesh_gatt::kMeshChar2UUID;
constexpr const char* kCont = mesh_gatt::kMeshCharContUUID;
constexpr const char* kComp = mesh_gatt::kMeshCharCompUUID;

// On the first pair a 20-byte packet is followed by an empty write to k2, and 21 bytes split 20 +
// 1. On the second pair 20 bytes still fit one write to kComp, while longer packets send 20 bytes
// to kCont first.
INSTANTIATE_TEST_SUITE_P(
    BothPairs, TransportSplitTest,
    ::testing::Values(SplitCase{P::FirstOnly, 19, {{k1, 19}}}, SplitCase{P::FirstOnly, 20, {{k1, 20}, {k2, 0}}},
                      SplitCase{P::FirstOnly, 21, {{k1, 20}, {k2, 1}}}, SplitCase{P::FirstOnly, 38, {{k1, 20}, {k2, 18}}},
                      SplitCase{P::SecondOnly, 19, {{kComp, 19}}}, SplitCase{P::SecondOnly, 20, {{kComp, 20}}},
                      SplitCase{P::SecondOnly, 21, {{kCont, 20}, {kComp, 1}}},
                      SplitCase{P::SecondOnly, 38, {{kCont, 20}, {kComp, 18}}},
                      // With both pairs the one listed last is used.
                      SplitCase{P::Both, 21, {{kCont, 20}, {kComp, 1}}},
                      SplitCase{P::BothSecondListedFirst, 21, {{k1, 20}, {k2, 1}}}));

// A bridge whose link ended without the mesh service being told is written around. It is reported
// and removed only through the next send.
TEST_F(TransportSendTest, BridgeNoLongerConnectedIsReportedAndDroppedWhileOthersAreWritten) {
  struct Listener : MtlDelegate {
    int calls = 0;
    void bridgeNotFound() override { ++calls; }
  } listener;
  buildMesh();
  auto second = std::make_shared<sim::SimBridge>("BRIDGE-2", "Bridge 2", air);
  radio->add(second);
  second->startAdvertising();
  central->connect("BRIDGE-2");
  runFor(0.5);
  ASSERT_EQ(transport().bridges().size(), 2u);
  transport().setMtlDelegate(&listener);
  // The first bridge's link ends without the app layer telling the mesh service.
  MeshServiceApi::sharedInstance().removeDelegate(central.get());
  // The central's delegate is detached during the disconnect and restored after draining, so the
  // link loss reaches neither the mesh service nor the fixture's central.
  central->central().setDelegate(nullptr);
  bridge->disconnect();
  drain();
  central->central().setDelegate(central.get());

  // sendMtl still returns true because the second bridge is written; the first bridge receives
  // nothing.
  EXPECT_TRUE(transport().sendMtl(Bytes(16, 0xAB), std::nullopt));
  EXPECT_EQ(second->writes().size(), 1u);
  EXPECT_EQ(bridge->writes().size(), 0u);
  EXPECT_EQ(listener.calls, 0);  // told on the main queue
  drain();
  // bridgeNotFound runs once, after drain, and only the second bridge is left in the list.
  EXPECT_EQ(listener.calls, 1);
  ASSERT_EQ(transport().bridges().size(), 1u);
  EXPECT_EQ(transport().bridges()[0]->identifier(), "BRIDGE-2");
  // Clearing the delegate stops the stack-local listener from being called after the test ends.
  transport().setMtlDelegate(nullptr);
}

// buildMesh is never called, so there is no bridge and sendMtl returns false. The power request
// still fails once by 14.5 s.
TEST_F(TransportSendTest, WithoutBridgesNothingIsWrittenAndTheRequestTimesOut) {
  TestPowerModel::addToRegistry();
  int failures = 0;
  TestPowerModel::sharedInstance().setPowerState(kNodeId, 1, [](uint16_t, uint8_t) {},
                                                 [&](const platform::Error&) { ++failures; });
  EXPECT_FALSE(transport().sendMtl(Bytes(12, 1), 5));
  runFor(14.5);
  EXPECT_EQ(failures, 1);
}

// The reserve of 16 is set before buildMesh. Forty sends take the counter to 41, so the highest
// value used is 40.
TEST_F(TransportSendTest, SequenceNumbersNeverGoBackAcrossLaunches) {
  platform::Settings::set("mesh.sequenceReserve", "16");
  buildMesh();
  for (int i = 0; i < 40; ++i) transport().createMCP(Bytes{0x05, 0x00, 0x01}, std::nullopt, false);
  uint32_t highest = transport().sequenceNumber() - 1;
  EXPECT_EQ(highest, 40u);
  // A new launch: the same home folder, every singleton made afresh.
  central.reset();
  platform::Singletons::resetAll();
  // After the reset the counter resumes above 40, but at most 16 past the next unused value, which
  // is 57.
  EXPECT_GT(DAVEDE::sharedInstance().sequenceNumber(), highest);
  EXPECT_LE(DAVEDE::sharedInstance().sequenceNumber(), highest + 1 + 16);
  // An explicit counter is honoured and reserved from.
  DAVEDE::sharedInstance().setSequenceNumber(5);
  platform::Singletons::resetAll();
  // Setting the counter to 5 and then resetting gives exactly 5 + 16 = 21.
  EXPECT_EQ(DAVEDE::sharedInstance().sequenceNumber(), 5u + 16u);
}

// Attention before association goes out as a MASP frame rather than MCP, and leaves no retry
// record.
TEST_F(TransportSendTest, AttractAttentionBeforeAssociationGoesOutAsAnAssociationFrame) {
  buildMesh();
  DIZDeviceManager::sharedInstance().setAttentionPreAssociation(Bytes{1, 2, 3, 4}, 1, 3000);
  ASSERT_EQ(bridge->packetsFromPhone().size(), 1u);
  EXPECT_TRUE(DIZMASP::isMasp(bridge->packetsFromPhone()[0]));
  EXPECT_TRUE(transport().mtlRetryObjects().empty());
  EXPECT_FALSE(transport().scannerState());  // no request id: no scanner wish
}

// A one-byte payload is refused. Nothing is written and no record is kept, even with request id 1.
TEST_F(TransportSendTest, PayloadWithoutDestinationIsRefused) {
  buildMesh();
  transport().createMCP(Bytes{0x05}, 1, true);
  EXPECT_TRUE(bridge->writes().empty());
  EXPECT_TRUE(transport().mtlRetryObjects().empty());
}

}  // namespace
}  // namespace mesh_test
