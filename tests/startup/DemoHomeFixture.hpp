#pragma once
// The application on the demo home with the homeowner's session stored, as a
// sign-in leaves it: the cloud and the radio running, the place in the mesh
// store and the cache.
#include "AppFixture.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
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

  // A batten with its DHM key in the home's mesh place, as an association
  // stores it (unsaved); none without a place.
  static DIZManagedObject::Ptr associateBatten(platform::Bytes dhmKey) {
    auto& store = DIZDatabaseManager::sharedInstance();
    auto places = store.fetchObjectsWithEntityName("DIZPlaceEntity");
    if (!places || places->empty()) return nullptr;
    auto batten = store.managedObjectContext().insertNewObject("DIZDeviceEntity");
    batten->setValue("deviceId", 32790);
    batten->setValue("dhmKey", platform::Value(std::move(dhmKey)));
    places->front()->addObject("devices", batten);
    return batten;
  }

  std::unique_ptr<sim::DemoHome> home;
};

}  // namespace app_test
