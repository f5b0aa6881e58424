/*
 * Implements the shared agent. A repeating timer polls the configuration status of the stored
 * authorisation uid, and each parsed reply is handed, on the main queue, to whichever screen holds
 * the weak delegate at that moment. After a screen sees status 3, fetchPlaceData marks the
 * installer's place with "4" and, on success, calls fetchPlaceDetails. That call downloads the
 * current place and passes it to storePlace. Each failure goes to failWith, which shows the
 * message and the retry button. Stored identifiers are checked as UUID text before any request
 * uses them.
 */
#include "setup/mesh/ElectricianConfigAgent.hpp"

#include <cctype>

#include "app/model/CurrentPlace.hpp"
#include "app/model/Parser.hpp"
#include "app/model/StoredKeys.hpp"
#include "cache/CacheManager.hpp"
#include "cloud/UserProfileNetworkInterface.hpp"
#include "platform/Dispatch.hpp"
#include "platform/Keychain.hpp"
#include "platform/Seam.hpp"
#include "platform/Singletons.hpp"
#include "platform/UserDefaults.hpp"
#include "screens/common/CloudReplyReading.hpp"
#include "screens/places/InstallerFlow.hpp"

namespace {

// The seam's face of the shared agent; holds no state of its own.
class AgentHook : public InstallerConfigHook {
 public:
  // Every call goes through shared(), so the seam and the screens that use the agent directly
  // share one delegate and one timer.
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

// Returns nothing for a missing key or for a value that is not UUID text, so a malformed stored
// value never produces a request.
std::optional<std::string> uuidDefault(const char* key) {
  auto value = platform::UserDefaults::standard().stringIfPresent(key);
  if (!value || !isUuidText(*value)) return std::nullopt;
  return value;
}

}  // namespace

// Requires length 36, dashes at 8, 13, 18 and 23, and hex digits in either case everywhere else.
// For example "123e4567-e89b-12d3-a456-426614174000" passes; the same text without dashes has 32
// characters and fails the length check. The unsigned char cast keeps isxdigit defined for
// negative char values.
bool isUuidText(const std::string& text) {
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

ElectricianConfigAgent& ElectricianConfigAgent::shared() {
  return platform::ResettableSingleton<ElectricianConfigAgent>::get();
}

// The hook is a function-local static, so it lives for the whole program and repeated registration
// passes the same pointer.
void ElectricianConfigAgent::registerHook() {
  static AgentHook hook;
  InstallerConfigSeam::set(&hook);
}

ElectricianConfigAgent::~ElectricianConfigAgent() { stopStatusTimer(); }

// Stopping first keeps at most one timer. The block reaches the agent through shared() instead of
// capturing this.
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

// With no valid uid the completion is dropped, so the caller receives nothing at all.
void ElectricianConfigAgent::fetchConfigStatus(std::function<void(CloudReply)> completion) {
  auto uid = uuidDefault(user_default::kPlaceAuthUID);
  if (!uid) return;
  UserProfileNetworkInterface::shared().getPlaceConfigStatus(*uid, std::move(completion));
}

// Parsing and delivery run on the main queue, and the delegate is read at delivery. A screen that
// stopped watching while the request was out receives nothing.
void ElectricianConfigAgent::checkElectricianConfigStatus() {
  fetchConfigStatus([](CloudReply reply) {
    platform::DispatchQueue::main().async([reply = std::move(reply)] {
      auto parsed = parseServerResponse(reply);
      if (!parsed) return;
      if (auto d = ElectricianConfigAgent::shared().watcher()) d->didReceiveConfigStatus(*parsed);
    });
  });
}

// Unlike the poll, this parses and calls didReceiveRequestedConfigStatus on whatever queue the
// network completion runs on.
void ElectricianConfigAgent::requestConfigStatus() {
  fetchConfigStatus([](CloudReply reply) {
    auto parsed = parseServerResponse(reply);
    if (!parsed) return;
    if (auto d = ElectricianConfigAgent::shared().watcher()) d->didReceiveRequestedConfigStatus(*parsed);
  });
}

void ElectricianConfigAgent::failWith(const std::optional<std::string>& message) {
  if (auto d = watcher()) {
    d->showMessage(message);
    d->showRetry();
  }
}

// Uses the installer place uid saved at verification; without a valid one nothing happens and no
// progress is shown. Success continues to fetchPlaceDetails. An "other" reply shows the generic
// try-again text, while unreadable and refused replies show the reply's own message.
void ElectricianConfigAgent::fetchPlaceData() {
  auto placeUid = uuidDefault(user_default::kInstallerPlaceUid);
  if (!placeUid) return;
  if (auto d = watcher()) d->showProgress("Fetching data from Cloud...");
  UserProfileNetworkInterface::shared().updateStatus(*placeUid, "4", [](CloudReply reply) {
    auto& agent = ElectricianConfigAgent::shared();
    if (auto d = agent.watcher()) d->hideProgress();
    const auto read = readReply(reply);
    if (read.is(ReadReply::Kind::success)) return agent.fetchPlaceDetails();
    agent.failWith(read.is(ReadReply::Kind::other) ? kFailedTryAgain : read.message);
  });
}

// Downloads the current place, not the installer one. Unreadable and refused replies fail; every
// other kind, success included, passes read.dictionary to storePlace.
void ElectricianConfigAgent::fetchPlaceDetails() {
  auto placeUid = currentPlaceUidIfPresent();
  if (!placeUid || !isUuidText(*placeUid)) return;
  if (auto d = watcher()) d->showProgress("Downloading Data...");
  UserProfileNetworkInterface::shared().getPlaceDetails(*placeUid, [](CloudReply reply) {
    auto& agent = ElectricianConfigAgent::shared();
    if (auto d = agent.watcher()) d->hideProgress();
    const auto read = readReply(reply);
    if (read.is(ReadReply::Kind::unreadable) || read.is(ReadReply::Kind::refused)) return agent.failWith(read.message);
    agent.storePlace(read.dictionary);
  });
}

void ElectricianConfigAgent::storePlace(const platform::Json& reply) {
  // The cloud hands the place inside "entity"; a bare place object is read as it stands.
  const auto entity = reply.find("entity");
  auto place = Parser::shared().parsePlace(entity != reply.end() && entity->is_object() ? *entity : reply);
  // If the parser yields no place, this returns with no message and no retry.
  if (!place) return;
  // The old place is never erased without the new one taking its place.
  if (!CacheManager::shared().isOpen()) return failWith(kSomethingWentWrong);
  CacheManager::shared().replacePlaceCountingGateways(place, [](bool saved, bool hasGateway) {
    // The flags move to the main queue before anything is written. The view type, the config flag
    // and the keychain removal happen only when saved is true.
    platform::DispatchQueue::main().async([saved, hasGateway] {
      auto& agent = ElectricianConfigAgent::shared();
      if (!saved) return agent.failWith(kSomethingWentWrong);
      auto& defaults = platform::UserDefaults::standard();
      defaults.set(user_default::kViewType, std::string("zone"));
      defaults.set(user_default::kIsConfigDone, true);
      // The installer's code is needed no more once the flow has reached the home.
      platform::Keychain::shared().remove(keychain_item::kInstallerOtp);
      if (auto d = agent.watcher()) d->didSavePlace(hasGateway);
    });
  });
}
