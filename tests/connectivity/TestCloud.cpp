#include "TestCloud.hpp"

#include "platform/Keychain.hpp"
#include "platform/Settings.hpp"

namespace connectivity_test {
namespace {

constexpr const char* kUserName = "9876543210";
// A password in the form the sign-in screen stores it (a SHA-512 hex text).
constexpr const char* kPassword = "3c9909afec25354d551dae21590bb26e38d53f2173b8d3dc3eee4c047e7ab1c1";

}  // namespace

void TestCloud::start() {
  sim::SimulatedCloud::prepareClient();
  cloud_ = std::make_unique<sim::SimulatedCloud>();
  cloud_->start();
  cloud_->configureClient();
  platform::Settings::set("net.probeUrl", cloud_->origin() + "/probe");  // a page the cloud does not have
  cloud_->addUser(kUserName, kPassword, "Asha");
  platform::Keychain::shared().set("UserName", kUserName);
  platform::Keychain::shared().set("Password", kPassword);
}

void TestCloud::stop() {
  if (!cloud_) return;
  cloud_->releaseHeldRequests();
  cloud_->stop();
}

}  // namespace connectivity_test
