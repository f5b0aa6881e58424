/*
 * Holds the process-wide user context. sharedInstance hands out the one ResettableSingleton
 * instance, and the constructor seeds the application id, tenant, site and mesh id from settings.
 * setupCloud passes server details on to RIVOzavConfig. Only the delegate list is locked: each
 * delegate method holds delegatesMutex_ for its whole body.
 */
#include "mesh/client_restful/impl/ZUZOzevUserManager.hpp"

#include <algorithm>

#include "mesh/client_restful/impl/RIVOzavConfig.hpp"
#include "platform/Settings.hpp"
#include "platform/Singletons.hpp"

using platform::Settings;

ZUZOzevUserManager& ZUZOzevUserManager::sharedInstance() {
  return platform::ResettableSingleton<ZUZOzevUserManager>::get();
}

// site_ is built from tenant_. That works only because tenant_ is declared before site_, since
// members are initialised in declaration order whatever the list says.
ZUZOzevUserManager::ZUZOzevUserManager()
    : applicationId_(Settings::string("app.bundleIdentifier", "com.razad.ezed")),
      tenant_(std::make_shared<ZUZOzevTenant>(Settings::string("rest.tenantId", "tenantid_123"),
                                              Settings::string("rest.tenantName", "test_tenant"), "active")),
      site_(std::make_shared<ZUZOzevSite>(tenant_, Settings::string("rest.siteId", "siteid_123"),
                                          Settings::string("rest.siteName", "test site"), "active")),
      meshId_(Settings::string("rest.meshId", "mesg456")) {}

void ZUZOzevUserManager::setupCloud(const std::optional<std::string>& uriScheme,
                                    const std::optional<std::string>& host, const std::optional<std::string>& port,
                                    const std::optional<std::string>& basePath, int64_t serverURL,
                                    int64_t connectionChannel) {
  // The server kind moves to the first argument here; the other arguments keep their order.
  RIVOzavConfig::sharedInstance().setServerUrl(serverURL, uriScheme, host, port, basePath, connectionChannel);
}

void ZUZOzevUserManager::addDelegate(const std::shared_ptr<void>& delegate) {
  std::lock_guard lock(delegatesMutex_);
  // Equality is pointer identity, so adding the same object twice keeps one entry.
  if (std::find(delegates_.begin(), delegates_.end(), delegate) == delegates_.end()) delegates_.push_back(delegate);
}

void ZUZOzevUserManager::removeDelegate(const std::shared_ptr<void>& delegate) {
  std::lock_guard lock(delegatesMutex_);
  delegates_.erase(std::remove(delegates_.begin(), delegates_.end(), delegate), delegates_.end());
}

std::vector<std::shared_ptr<void>> ZUZOzevUserManager::delegates() const {
  std::lock_guard lock(delegatesMutex_);
  return delegates_;
}

void ZUZOzevUserManager::setDelegates(std::vector<std::shared_ptr<void>> delegates) {
  std::lock_guard lock(delegatesMutex_);
  // Replaces the list as given, without the duplicate check of addDelegate.
  delegates_ = std::move(delegates);
}
