/*
 * Keeps one browser for the process, until the singletons are reset, and relays platform discovery
 * events. Each found service is held strongly while it resolves, with a time-out. Each resolved
 * service is wrapped as a gateway service and handed to a copy of the delegate list.
 */
#include "mesh/client_restful/impl/DIZNetServiceBrowser.hpp"

#include <algorithm>

#include "platform/Log.hpp"
#include "platform/Singletons.hpp"

namespace {
// Held by a shared_ptr so that the platform can hold the browser weakly.
struct BrowserHolder {
  std::shared_ptr<DIZNetServiceBrowser> browser = std::make_shared<DIZNetServiceBrowser>();
};
}  // namespace

DIZNetServiceBrowser& DIZNetServiceBrowser::sharedInstance() {
  auto& holder = platform::ResettableSingleton<BrowserHolder>::get();
  // This runs on every call, so the member browser always has its owner as its delegate before it
  // is used.
  holder.browser->serviceBrowser_.setDelegate(holder.browser);
  return *holder.browser;
}

void DIZNetServiceBrowser::addDelegate(const std::shared_ptr<DIZNetServiceBrowserDelegate>& delegate) {
  std::lock_guard lock(delegatesMutex_);
  // A delegate already in the list is not added twice, so it is called once for each service.
  if (std::find(delegates_.begin(), delegates_.end(), delegate) == delegates_.end()) delegates_.push_back(delegate);
}

void DIZNetServiceBrowser::removeDelegate(const std::shared_ptr<DIZNetServiceBrowserDelegate>& delegate) {
  std::lock_guard lock(delegatesMutex_);
  std::erase(delegates_, delegate);
}

std::vector<std::shared_ptr<DIZNetServiceBrowserDelegate>> DIZNetServiceBrowser::delegates() const {
  std::lock_guard lock(delegatesMutex_);
  // Returns a copy, so callbacks run without the lock held, and a delegate may add or remove
  // delegates from inside didFindService without deadlock.
  return delegates_;
}

void DIZNetServiceBrowser::startBrowsing(const std::string& type, const std::string& domain) {
  serviceBrowser_.searchForServicesOfType(type, domain);
}

void DIZNetServiceBrowser::stopBrowsing() { serviceBrowser_.stop(); }

void DIZNetServiceBrowser::netServiceBrowserDidFindService(platform::NetServiceBrowser&,
                                                           const std::shared_ptr<platform::NetService>& service,
                                                           bool) {
  // Clearing here drops the strong hold on services resolved earlier.
  services_.clear();
  service->setDelegate(weak_from_this());
  service->resolveWithTimeout(kResolveTimeoutSeconds);
  // This vector holds the service strongly until forget drops it on success or failure.
  resolving_.push_back(service);
}

void DIZNetServiceBrowser::forget(platform::NetService& service) {
  std::erase_if(resolving_, [&](const auto& s) { return s.get() == &service; });
}

void DIZNetServiceBrowser::netServiceDidResolveAddress(platform::NetService& service) {
  auto found = std::make_shared<DIZGatewayNetService>(service.name(), service.addresses(), service.txtRecordData());
  // shared_from_this works because resolving_ still owns the service here; forget runs only
  // afterwards.
  services_.push_back(service.shared_from_this());
  forget(service);
  for (const auto& delegate : delegates()) delegate->didFindService(found);
}

void DIZNetServiceBrowser::netServiceDidNotResolve(platform::NetService& service, const platform::Value::Map& error) {
  // A missing or non-integer code is logged as 0.
  auto code = error.count(platform::kNetServicesErrorCode) ? error.at(platform::kNetServicesErrorCode).asInt() : std::nullopt;
  platform::Log::write("DIZNetServiceBrowser", "Could not resolve: " + service.name() + " (error " +
                                                    std::to_string(code.value_or(0)) + ")");
  forget(service);
}
