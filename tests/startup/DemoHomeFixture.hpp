#pragma once
// The application on the demo home with the homeowner's session stored, as a
// sign-in leaves it: the cloud and the radio running, the place in the mesh
// store and the cache.
#include "AppFixture.hpp"
#include "sim/home/DemoHome.hpp"

namespace app_test {

class DemoHomeFixture : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    home = std::make_unique<sim::DemoHome>();
    home->start();
    home->storeSession();
    drain();
  }
  void TearDown() override {
    home.reset();
    AppFixture::TearDown();
  }

  std::unique_ptr<sim::DemoHome> home;
};

}  // namespace app_test
