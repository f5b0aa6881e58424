#pragma once
// The application on the demo home: the cloud and the radio running, nothing
// signed in (DemoHomeSignedOutFixture), or the homeowner's session stored as
// a sign-in leaves it, the place in the mesh store and the cache
// (DemoHomeFixture).
#include <memory>
#include <string>

#include "AppFixture.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
#include "screens/account/LoginViewController.hpp"
#include "sim/home/DemoHome.hpp"
#include "utilities/Helper.hpp"
#include "utilities/KeyWindowBanner.hpp"

namespace app_test {

class DemoHomeSignedOutFixture : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    home = std::make_unique<sim::DemoHome>();
    home->start();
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

  // The person types the credentials into the login screen in front, as it
  // stands, and taps Login; false when that screen is not in front.
  static bool signInOnTheLoginScreen(const std::string& userName, const std::string& password) {
    auto login = std::dynamic_pointer_cast<LoginViewController>(AppDelegate::topViewController(root()));
    if (!login) return false;
    for (auto& [slot, text] : {std::pair{login->userNameTextField, userName}, std::pair{login->passwordTextField, password}}) {
      slot.lock()->setText("");
      slot.lock()->typeText(text);
    }
    login->login();
    return true;
  }

  // The text of the helper's banner (its toasts), empty when none shows.
  static std::string toast() { return Helper::banner().label() ? Helper::banner().label()->displayText() : ""; }

  std::unique_ptr<sim::DemoHome> home;
};

class DemoHomeFixture : public DemoHomeSignedOutFixture {
 protected:
  void SetUp() override {
    DemoHomeSignedOutFixture::SetUp();
    home->storeSession();
    drain();
  }
};

}  // namespace app_test
