// Who wants the scanner on, how the wish reaches the app (or the central
// directly), and how a bridge's listen mode sets notifications and the
// scanner reports.
#include <gtest/gtest.h>

#include "MeshRadioFixture.hpp"
#include "mesh/core/MeshGatt.hpp"
#include "mesh/core/ModelRegistry.hpp"

namespace mesh_test {
namespace {

using Sub = DAVEDE::ScannerSubscriber;

// Adds two helpers to the radio fixture: the shared transport, and a lookup of whether the bridge
// peripheral notifies on a characteristic.
class ScannerSubscriptionTest : public MeshRadioFixture {
 protected:
  DAVEDE& transport() { return DAVEDE::sharedInstance(); }
  // Searches the peripheral's services and reports the notifying flag of the first characteristic
  // found with this UUID, or false if none has it.
  bool notifying(const char* uuid) {
    for (const auto& s : peripheral->services())
      if (auto c = s->characteristic(platform::BleUUID(uuid))) return c->isNotifying();
    return false;
  }
};

// Subscribers form a set. Starting 5 twice and the pointer once, then stopping 5, leaves one
// subscriber, so the central hears a single wish on. Stopping the pointer twice empties the set
// and adds only one wish off.
TEST_F(ScannerSubscriptionTest, WishFollowsTheSetOfSubscribers) {
  buildMesh();
  // Drops the wishes reported while the mesh was built, so only this test's wishes are compared.
  central->scannerWishes.clear();
  transport().startScan(std::nullopt);  // no subscriber: nothing
  transport().startScan(Sub{5LL});
  transport().startScan(Sub{5LL});
  transport().startScan(Sub{static_cast<const void*>(this)});
  transport().stopScan(Sub{5LL});
  drain();
  EXPECT_EQ(central->scannerWishes, (std::vector<bool>{true}));
  EXPECT_TRUE(radio->isScanning());
  transport().stopScan(Sub{static_cast<const void*>(this)});
  transport().stopScan(Sub{static_cast<const void*>(this)});
  drain();
  EXPECT_EQ(central->scannerWishes, (std::vector<bool>{true, false}));
  EXPECT_FALSE(transport().scannerState());
  EXPECT_FALSE(radio->isScanning());
}

// With continuous scanning, the service itself counts as a subscriber, so scannerState follows the
// setting with no other subscriber.
TEST_F(ScannerSubscriptionTest, ContinuousScanningIsTheServiceAsSubscriber) {
  buildMesh();
  MeshServiceApi::sharedInstance().setContinuousLeScanEnabled(true);
  EXPECT_TRUE(transport().scannerState());
  MeshServiceApi::sharedInstance().setContinuousLeScanEnabled(false);
  EXPECT_FALSE(transport().scannerState());
}

// Without the central as delegate, and with a delegate that takes no wish, startScan starts the
// central's scan at once and the radio counts one more start. stopScan then ends that scan.
TEST_F(ScannerSubscriptionTest, DelegateWithoutScannerReportsLeavesScanningToTheRegistry) {
  buildMesh();
  MeshServiceApi::sharedInstance().removeDelegate(central.get());
  MeshServiceApiDelegate silent;  // takes no scanner wish
  MeshServiceApi::sharedInstance().addDelegate(&silent);
  size_t starts = radio->scanStarts();
  transport().startScan(Sub{1LL});
  EXPECT_TRUE(central->central().isScanning());  // at once, not queued
  EXPECT_EQ(radio->scanStarts(), starts + 1);
  transport().stopScan(Sub{1LL});
  EXPECT_FALSE(central->central().isScanning());
  // silent lives on the stack, so it is removed before the test returns.
  MeshServiceApi::sharedInstance().removeDelegate(&silent);
}

// One bridge listen mode (nullopt leaves it unset) and the notification and scanner-report states
// expected under it.
struct ListenCase {
  std::optional<int> mode;
  bool notifications;
  bool scannerReports;
};

class ListenModeTest : public ScannerSubscriptionTest, public ::testing::WithParamInterface<ListenCase> {};

TEST_P(ListenModeTest, ModeSetsNotificationsAndScannerReports) {
  const ListenCase& c = GetParam();
  buildMesh(sim::SimBridge::Pairs::SecondOnly, c.mode);
  EXPECT_EQ(notifying(mesh_gatt::kMeshCharContUUID), c.notifications);
  EXPECT_EQ(notifying(mesh_gatt::kMeshCharCompUUID), c.notifications);
  EXPECT_EQ(transport().isScannerEnabled(), c.scannerReports);
  central->scannerWishes.clear();
  transport().startScan(Sub{9LL});
  drain();
  // With reports off, the subscription still turns the scanner state on, but no wish reaches the
  // central.
  EXPECT_EQ(central->scannerWishes, c.scannerReports ? std::vector<bool>{true} : std::vector<bool>{});
  EXPECT_TRUE(transport().scannerState());
  // toggleScanner re-reports the wish: the state, or off while reports are off.
  central->scannerWishes.clear();
  transport().toggleScanner();
  drain();
  EXPECT_EQ(central->scannerWishes, std::vector<bool>{c.scannerReports});
}

// Mode 0 turns off notifications and mode 2 turns off scanner reports. Modes 1 and 7, and no mode,
// keep both on.
INSTANTIATE_TEST_SUITE_P(Modes, ListenModeTest,
                         ::testing::Values(ListenCase{0, false, true}, ListenCase{1, true, true},
                                           ListenCase{2, true, false}, ListenCase{7, true, true},
                                           ListenCase{std::nullopt, true, true}));

// In mode 0 the bridge never notifies, so the get request with TID 1 gets its reply only once the
// node is audible to the phone's radio. The resend at 2 s draws that reply as an advertisement,
// which ends the retry and lets scanning stop.
TEST_F(ScannerSubscriptionTest, WithoutNotificationsRepliesArriveOnlyAsAdvertisements) {
  buildMesh(sim::SimBridge::Pairs::Both, 0);
  struct Counter : ZUZozevApi {
    int replies = 0;
    void handleResponse(const platform::Bytes&, uint16_t) override { ++replies; }
  } counter;
  // Counts each reply routed to it by opcode 0x8905.
  ModelRegistry::sharedInstance().addModel("PowerModelApi", {0x8905}, [&]() -> ZUZozevApi& { return counter; });
  transport().createMCP(platform::Bytes{kNodeId, 0x00, 0x89, 0x04}, 1, true);
  runFor(1.0);
  EXPECT_EQ(counter.replies, 0);  // the bridge may not notify
  // The node near the phone: its reply is heard while the transport scans.
  node->setAudibleTo(radio, "NODE-5");
  runFor(2.0);  // the resend at 2 s
  EXPECT_EQ(counter.replies, 1);
  EXPECT_TRUE(transport().mtlRetryObjects().empty());
  drain();
  EXPECT_FALSE(radio->isScanning());
}

}  // namespace
}  // namespace mesh_test
