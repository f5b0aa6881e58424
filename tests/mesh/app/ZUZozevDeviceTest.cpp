// Mesh device and area objects: the light sync steps, the status text, the
// model bitmap and the group count kept in the store.
#include "MeshAppFixture.hpp"
#include "mesh/app/ZUZozevArea.hpp"
#include "mesh/app/ZUZozevDevice.hpp"

namespace mesh_app_test {
namespace {

// Every test builds its devices through the helper below, so they all share the same eight-byte
// hash and differ only by id.
class ZUZozevDeviceTest : public MeshAppFixture {
 protected:
  // Builds the device from the same property map the registry stores, marked associated, so the
  // timed light steps have an id to send to.
  static ZUZozevDevice::Ptr associated(uint16_t id) {
    return ZUZozevDevice::createDatabaseDevice({{DIZDevicesManager::kDeviceHash, platform::Bytes(8, 1)},
                                                {DIZDevicesManager::kDeviceNumber, id},
                                                {DIZDevicesManager::kDeviceIsAssociated, true}});
  }
};

TEST_F(ZUZozevDeviceTest, LevelIsNeverNegativeAndTurnsThePowerOn) {
  auto d = associated(0x8001);
  d->setPower(false);
  // Runs the power step once, so the false power state counts as already sent before the level
  // changes.
  d->timedSetPower();
  ASSERT_FALSE(d->getPower());
  // A negative level still switches power on; the next tick clamps the stored level to 0.0 rather
  // than keeping -0.5.
  d->setLevel(-0.5);
  EXPECT_TRUE(d->getPower());
  d->timedMethods();
  EXPECT_EQ(d->getLevel(), 0.0);
}

TEST_F(ZUZozevDeviceTest, ColourAtHalfLevelIsSentOnceWithTheLevelAsAlpha) {
  auto d = associated(0x8001);
  d->setLevel(0.5);
  d->setColorWithRed(1, 0, 0);
  // At level 0.5 with pure red, the first colour tick sends red with alpha 0.5. A second tick
  // finds nothing new and returns false.
  EXPECT_TRUE(d->timedSetColor());
  auto sent = d->getColor();
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->red, 1.0);
  EXPECT_EQ(sent->green, 0.0);
  EXPECT_EQ(sent->alpha, 0.5);
  EXPECT_FALSE(d->timedSetColor());
}

TEST_F(ZUZozevDeviceTest, LevelWithoutAColourSendsWhiteOnTwoTicks) {
  auto d = associated(0x8001);
  d->setLevel(0.5);
  // With no colour set, the device sends white (blue 1.0) with the level as alpha. It reports true
  // on two ticks before it finds nothing left to send.
  EXPECT_TRUE(d->timedSetColor());
  EXPECT_EQ(d->getColor()->alpha, 0.5);
  EXPECT_EQ(d->getColor()->blue, 1.0);
  EXPECT_TRUE(d->timedSetColor());
  EXPECT_FALSE(d->timedSetColor());
}

TEST_F(ZUZozevDeviceTest, RegistryTimerSendsLightChangesToTheNode) {
  // A bridge on the air: the colour leaves the phone as a light-model packet.
  auto bridge = addBridge("A", -60);
  startCentral(this);
  runFor(7);
  ASSERT_EQ(DAVEDE::sharedInstance().bridges().size(), 1u);
  auto& registry = DIZDevicesManager::sharedInstance();
  registry.createDeviceFromProperties({{DIZDevicesManager::kDeviceHash, platform::Bytes(8, 1)},
                                       {DIZDevicesManager::kDeviceNumber, 0x8001},
                                       {DIZDevicesManager::kDeviceIsAssociated, true}});
  auto d = registry.getDeviceFromDeviceId(0x8001);
  ASSERT_TRUE(d);
  // Clearing the writes here keeps the connection traffic out of the packet count below.
  bridge->clearWrites();
  d->setColorWithRed(0, 1, 0);
  // Within a quarter second the registry timer has sent exactly one light packet.
  runFor(0.25);
  EXPECT_EQ(bridge->packetsFromPhone().size(), 1u);
  runFor(0.5);
  EXPECT_EQ(bridge->packetsFromPhone().size(), 1u);  // nothing changed since
}

TEST_F(ZUZozevDeviceTest, AssociationStatusText) {
  auto d = ZUZozevDevice::create();
  EXPECT_EQ(d->getAssociationStatus(), " ");
  d->setPendingAssociation(true);
  EXPECT_EQ(d->getAssociationStatus(), "Pending");
  d->updateAssociationStatusWithNumberofStepsCompleted(0, 7);
  // Zero completed steps leaves the text at "Pending"; only a count above zero shows progress.
  EXPECT_EQ(d->getAssociationStatus(), "Pending");
  d->updateAssociationStatusWithNumberofStepsCompleted(3, 7);
  EXPECT_EQ(d->getAssociationStatus(), "Associating 3/7");
  // More steps than the total (8 of 7) counts as a failure, which also sets failedToAssociate.
  d->updateAssociationStatusWithNumberofStepsCompleted(8, 7);
  EXPECT_EQ(d->getAssociationStatus(), "Failed");
  EXPECT_TRUE(d->failedToAssociate);
  d->didAssociateDevice(0x8003);
  EXPECT_EQ(d->getAssociationStatus(), "Associated");
  // A reset returns the text to a single space and clears the device id.
  d->didResetDevice();
  EXPECT_EQ(d->getAssociationStatus(), " ");
  EXPECT_FALSE(d->deviceId);
}

TEST_F(ZUZozevDeviceTest, ModelBitmapsNameTheSupportedModels) {
  auto d = associated(0x8001);
  // Bits are read low byte first. 0x05 sets bits 0 and 2, and 0x80 in the second byte is bit 8 + 7
  // = 15, giving {0, 2, 15}.
  d->createModelsWithModelNumber({0x05, 0x80}, ZUZozevDevice::kModelLowInfoType);
  EXPECT_EQ(d->modelsSet, (std::vector<uint8_t>{0, 2, 15}));
  d->modelsSet.clear();
  // The high info type shifts the same bits up by 64, giving {64, 66, 79}.
  d->createModelsWithModelNumber({0x05, 0x80}, ZUZozevDevice::kModelHighInfoType);
  EXPECT_EQ(d->modelsSet, (std::vector<uint8_t>{64, 66, 79}));
  d->modelsSet.clear();
  // An info type that is neither low nor high adds no models, whatever the bytes are.
  d->createModelsWithModelNumber({0xFF}, 5);
  EXPECT_TRUE(d->modelsSet.empty());
}

TEST_F(ZUZozevDeviceTest, NewAreaStandsForItsGroupAddress) {
  // The area's device takes the group number as its id and counts as associated, so commands sent
  // to it address the whole group.
  auto area = ZUZozevArea::initWithNumber(3, "Kitchen");
  ASSERT_TRUE(area->areaDevice);
  EXPECT_EQ(area->areaDevice->deviceId, 3);
  EXPECT_EQ(area->areaDevice->name, "Kitchen");
  EXPECT_TRUE(area->areaDevice->isAssociated);
  EXPECT_EQ(area->desiredTemperatureSetByUser, 20.0);
  EXPECT_EQ(area->currentTemperature, 20.0);
}

}  // namespace
}  // namespace mesh_app_test
