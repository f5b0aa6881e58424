// A power message from the model base through the transport, a simulated
// bridge and the air to a simulated node, and the node's reply back through
// the bridge's notifications, the transport and the router to the model.
#include <gtest/gtest.h>

#include "MeshRadioFixture.hpp"
#include "TestPowerModel.hpp"

namespace mesh_test {
namespace {

class EndToEndTest : public MeshRadioFixture {};

TEST_F(EndToEndTest, PowerSetReachesTheNodeAndItsReplyReachesTheSuccessBlock) {
  buildMesh();
  TestPowerModel::addToRegistry();
  std::vector<std::pair<uint16_t, uint8_t>> successes;
  std::vector<platform::Error> failures;
  auto id = TestPowerModel::sharedInstance().setPowerState(
      kNodeId, 1, [&](uint16_t device, uint8_t state) { successes.emplace_back(device, state); },
      [&](const platform::Error& e) { failures.push_back(e); });
  ASSERT_TRUE(id.has_value());
  runFor(1.0);

  ASSERT_EQ(node->received().size(), 1u);
  EXPECT_EQ(node->received()[0].opcode, 0x8901u);
  EXPECT_EQ(node->received()[0].source, DAVEDE::kDefaultSourceId);
  EXPECT_EQ(node->received()[0].parameters, (platform::Bytes{1, static_cast<uint8_t>(*id)}));
  EXPECT_EQ(node->powerState(), 1);

  ASSERT_EQ(successes.size(), 1u);
  EXPECT_EQ(successes[0], (std::pair<uint16_t, uint8_t>{kNodeId, 1}));
  // The reply ended the request: no resend, no time-out, blocks cleaned.
  EXPECT_TRUE(DAVEDE::sharedInstance().mtlRetryObjects().empty());
  EXPECT_FALSE(TestPowerModel::sharedInstance().hasSuccessBlock(*id));
  runFor(20);
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(node->received().size(), 1u);
  EXPECT_TRUE(central->timeouts.empty());
}

TEST_F(EndToEndTest, LostRequestIsResentAndStillAnswered) {
  buildMesh();
  TestPowerModel::addToRegistry();
  air->dropNext(1);  // the first transmission from the bridge reaches nobody
  int answered = 0;
  TestPowerModel::sharedInstance().getState(kNodeId, [&](uint16_t, uint8_t) { ++answered; }, nullptr);
  runFor(1.0);
  EXPECT_EQ(answered, 0);
  runFor(2.0);  // the first resend, 2 s after the first send
  EXPECT_EQ(answered, 1);
  EXPECT_TRUE(DAVEDE::sharedInstance().mtlRetryObjects().empty());
}

TEST_F(EndToEndTest, SilentNodeEndsInTimeOutWithItsErrorDictionary) {
  buildMesh();
  TestPowerModel::addToRegistry();
  node->setAnswering(false);
  std::vector<platform::Error> failures;
  auto id = TestPowerModel::sharedInstance().setPowerState(
      kNodeId, 0, [](uint16_t, uint8_t) {}, [&](const platform::Error& e) { failures.push_back(e); });
  runFor(13.9);
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(node->received().size(), 7u);  // the first send and six resends
  runFor(0.2);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].domain, "did.avo.dizi");
  EXPECT_EQ(failures[0].code, 1000);
  EXPECT_EQ(failures[0].userInfo.at("MeshRequestId"), platform::Value(*id));
  EXPECT_EQ(failures[0].userInfo.at("FailureDeviceId"), platform::Value(kNodeId));
  ASSERT_EQ(central->timeouts.size(), 1u);
  EXPECT_EQ(central->timeouts[0], id);
}

}  // namespace
}  // namespace mesh_test
