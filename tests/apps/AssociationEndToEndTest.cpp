// The association wizard end to end on the demo home: the homeowner opens the
// wizard, a batten with no network is listed, associated through a simulated
// bridge, recorded, and then switched over the mesh.
#include <gtest/gtest.h>

#include "apps/razad/ApplicationEntry.hpp"
#include "apps/razad/CommandInterpreter.hpp"
#include "app/model/SmartBatten.hpp"
#include "cache/CacheManager.hpp"
#include "mesh/app/DIZDevicesManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/ble/BleUUID.hpp"
#include "platform/RunLoop.hpp"
#include "platform/ui/Application.hpp"
#include "sim/home/DemoHome.hpp"
#include "support/AppTest.hpp"

namespace {

class AssociationEndToEndTest : public razad_test::AppTest {
 protected:
  void run(razad::CommandInterpreter& phone, const std::string& command) {
    const auto result = phone.execute(command);
    ASSERT_TRUE(result.ok) << command << ": " << result.message << "\n" << phone.screen();
  }
};

TEST_F(AssociationEndToEndTest, WizardAssociatesABattenThatThenSwitches) {
  platform::RunLoop::main().useTestClock();
  sim::DemoHome home;
  home.start();
  platform::ui::Application::shared().launch(razad::makeApplicationDelegate());
  razad::CommandInterpreter phone(razad::CommandInterpreter::Clock::Test);
  // Signed in, the phone finds the demo's bridges; the wizard then lists the
  // batten and the fan that have no network yet.
  for (const char* command : {"type f1 9000000001", "type f2 demo-home-1", "tap Login", "wait 12",
                              "open ScanViewController", "wait 4", "expect \"Kas Light\"", "expect \"Smart Fan\"",
                              "tap Select", "tap \"Add Device\"", "wait 1", "wait 1", "wait 1",
                              "expect \"Association Completed\""})
    ASSERT_NO_FATAL_FAILURE(run(phone, command));

  const auto& batten = *home.newcomers().devices().front();
  ASSERT_TRUE(batten.isAssociated());
  ASSERT_TRUE(batten.node());
  EXPECT_EQ(batten.deviceId(), 0x9001);  // one past the highest id the phone knows (the gateway's)
  EXPECT_FALSE(home.newcomers().devices().back()->isAssociated());
  // Recorded as a board row and a batten row that share the reversed UUID.
  std::shared_ptr<SmartBatten> row;
  CacheManager::shared().fetchBatten(batten.deviceId(), [&](std::shared_ptr<SmartBatten> found) { row = found; });
  platform::drainAllQueues();
  ASSERT_TRUE(row);
  const auto uuid = platform::BleUUID::fromData(batten.uuid());
  ASSERT_TRUE(uuid);
  const std::string text = uuid->uuidString();
  EXPECT_EQ(row->uuid, text);
  EXPECT_EQ(row->smartDeviceUid, std::string(text.rbegin(), text.rend()));
  EXPECT_EQ(row->name, "Kas Light 4097");  // its short name and its id without the top bit
  // A batten ends on the home tabs.
  ASSERT_NO_FATAL_FAILURE(run(phone, "wait 2"));
  ASSERT_NO_FATAL_FAILURE(run(phone, "expect Welcome"));

  EXPECT_EQ(batten.node()->powerState(), 0);
  DIZDevicesManager::sharedInstance().setPowerState(batten.deviceId(), 1);
  for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(run(phone, "wait 1"));
  EXPECT_EQ(batten.node()->powerState(), 1);
  home.stop();
}

}  // namespace
