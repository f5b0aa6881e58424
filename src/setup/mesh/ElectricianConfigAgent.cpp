#include "setup/mesh/ElectricianConfigAgent.hpp"

#include "cloud/UserProfileNetworkInterface.hpp"
#include "platform/Dispatch.hpp"
#include "platform/Seam.hpp"
#include "platform/Singletons.hpp"
#include "platform/UserDefaults.hpp"
#include "screens/account/AccountKeys.hpp"
#include "screens/home/InstallerFlow.hpp"

namespace {

// The seam's face of the shared agent; holds no state of its own.
class AgentHook : public InstallerConfigHook {
 public:
  void startWatching(std::weak_ptr<ConfigurationViewProtocol> delegate) override {
    auto& agent = ElectricianConfigAgent::shared();
    agent.delegate = std::move(delegate);
    agent.startStatusTimer();
  }
  void stopWatching() override {
    auto& agent = ElectricianConfigAgent::shared();
    agent.delegate.reset();
    agent.stopStatusTimer();
  }
  void requestConfigStatus() override { ElectricianConfigAgent::shared().requestConfigStatus(); }
};

std::optional<std::string> placeAuthUid() {
  return platform::UserDefaults::standard().stringIfPresent(account_keys::kPlaceAuthUID);
}

}  // namespace

ElectricianConfigAgent& ElectricianConfigAgent::shared() {
  return platform::ResettableSingleton<ElectricianConfigAgent>::get();
}

void ElectricianConfigAgent::registerHook() {
  static AgentHook hook;
  platform::Seam<InstallerConfigHook>::set(&hook);
}

ElectricianConfigAgent::~ElectricianConfigAgent() { stopStatusTimer(); }

void ElectricianConfigAgent::startStatusTimer() {
  stopStatusTimer();
  timer = platform::Timer::scheduled(kStatusIntervalSeconds, true, [](platform::Timer&) {
    ElectricianConfigAgent::shared().checkElectricianConfigStatus();
  });
}

void ElectricianConfigAgent::stopStatusTimer() {
  if (timer) timer->invalidate();
  timer.reset();
}

std::optional<platform::Json> ElectricianConfigAgent::parseServerResponse(const CloudReply& reply) {
  return installer_flow::parseServerResponse(reply);
}

void ElectricianConfigAgent::checkElectricianConfigStatus() {
  auto uid = placeAuthUid();
  if (!uid) return;
  UserProfileNetworkInterface::shared().getPlaceConfigStatus(*uid, [](CloudReply reply) {
    auto parsed = parseServerResponse(reply);
    if (!parsed) return;
    platform::DispatchQueue::main().async([parsed = std::move(*parsed)] {
      if (auto d = ElectricianConfigAgent::shared().delegate.lock()) d->didUpdateConfigStatus(parsed);
    });
  });
}

void ElectricianConfigAgent::requestConfigStatus() {
  auto uid = placeAuthUid();
  if (!uid) return;
  UserProfileNetworkInterface::shared().getPlaceConfigStatus(*uid, [](CloudReply reply) {
    auto parsed = parseServerResponse(reply);
    if (!parsed) return;
    if (auto d = ElectricianConfigAgent::shared().delegate.lock()) d->didReceiveRequestedConfigStatus(*parsed);
  });
}
