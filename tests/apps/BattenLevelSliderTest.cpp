// A batten on the demo home dimmed with the level slider of its light
// palette, its level coming back from the simulated batten.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "apps/razad/ApplicationEntry.hpp"
#include "apps/razad/CommandInterpreter.hpp"
#include "cache/CacheManager.hpp"
#include "connectivity/BLEManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/RunLoop.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/Window.hpp"
#include "screens/home/WhitePalletViewController.hpp"
#include "sim/home/DemoHome.hpp"
#include "sim/radio/SimMeshNode.hpp"
#include "support/AppTest.hpp"

namespace {

class BattenLevelSliderTest : public razad_test::AppTest {};

// No built screen lists the battens yet, so the palette is opened as that
// list would open it: pushed with the batten read from the cache.
TEST_F(BattenLevelSliderTest, ABattenDimmedWithTheLevelSlider) {
  constexpr uint16_t kBatten = 0x0021;  // the Living Room's
  platform::RunLoop::main().useTestClock();
  sim::DemoHome home;
  home.start();
  platform::ui::Application::shared().launch(razad::makeApplicationDelegate());
  razad::CommandInterpreter phone(razad::CommandInterpreter::Clock::Test);
  for (const char* line : {"type f1 9000000001", "type f2 demo-home-1", "tap Login", "wait 10"})
    ASSERT_TRUE(phone.execute(line).ok) << line << "\n" << phone.screen();
  // On a busy machine the cloud's replies can come after the clock has moved
  // on: give the bridge a few more (bounded) seconds to connect.
  for (int i = 0; i < 30 && !BLEManager::shared().isBridgeConnected; ++i) ASSERT_TRUE(phone.execute("wait 1").ok);
  ASSERT_TRUE(BLEManager::shared().isBridgeConnected) << phone.screen();
  // The status queries sent when the bridge connected are answered before the
  // palette reads the batten, so no late report changes it under the taps.
  ASSERT_TRUE(phone.execute("wait 5").ok);

  std::shared_ptr<SmartBatten> batten;
  CacheManager::shared().fetchBatten(kBatten, [&](std::shared_ptr<SmartBatten> b) { batten = std::move(b); });
  platform::drainAllQueues();
  ASSERT_TRUE(batten);
  auto palette = WhitePalletViewController::instantiate();
  ASSERT_TRUE(palette);
  palette->smartDevice = batten;
  auto window = platform::ui::Application::shared().keyWindow();
  ASSERT_TRUE(window);
  window->setRootViewController(std::make_shared<platform::ui::NavigationController>(palette));
  phone.settle();
  // The palette asks the batten for its state as it opens; its answer is in
  // before the person taps (an answer that came after the tap would report
  // the state before it).
  ASSERT_TRUE(phone.execute("wait 2").ok);

  // The batten is off until its power button sends the stored level. Its
  // report comes back over the mesh and the cache: on a busy machine give it a
  // few more (bounded) seconds of the test clock.
  for (const char* line : {"tap Power", "wait 2"}) ASSERT_TRUE(phone.execute(line).ok) << line << "\n" << phone.screen();
  for (int i = 0; i < 10 && palette->smartDevice->dimming != 0; ++i) ASSERT_TRUE(phone.execute("wait 1").ok);
  ASSERT_TRUE(home.node(kBatten));
  EXPECT_EQ(home.node(kBatten)->models().device().level(), 0);
  EXPECT_EQ(palette->smartDevice->dimming, 0);

  std::string slider;
  for (const auto& e : platform::ui::Renderer::render().elements)
    if (e.kind == platform::ui::RenderedElement::Kind::Slider) slider = e.handle;
  ASSERT_FALSE(slider.empty()) << phone.screen();
  ASSERT_TRUE(phone.execute("slide " + slider + " 40").ok) << phone.screen();
  ASSERT_TRUE(phone.execute("wait 2").ok);
  for (int i = 0; i < 10 && palette->smartDevice->intensity != 60; ++i) ASSERT_TRUE(phone.execute("wait 1").ok);
  EXPECT_EQ(home.node(kBatten)->models().device().level(), 60);  // 100 - 40: 0 is full brightness

  // The batten's report is stored and the palette reads it back.
  batten.reset();
  CacheManager::shared().fetchBatten(kBatten, [&](std::shared_ptr<SmartBatten> b) { batten = std::move(b); });
  platform::drainAllQueues();
  ASSERT_TRUE(batten);
  EXPECT_EQ(batten->intensity, 60);
  EXPECT_EQ(palette->smartDevice->intensity, 60);
  EXPECT_NE(phone.screen().find("40 of 2..100"), std::string::npos) << phone.screen();
  window->setRootViewController(nullptr);
  phone.settle();
  home.stop();
}

}  // namespace
