#pragma once
// The cloud bearer context of the mesh library: which bearer carries model
// messages (0 Bluetooth, any other value the REST bearer), the application
// code sent with every model call, and the current tenant, site and mesh
// whose ids fill the endpoint paths. The placeholders it starts with are
// settings ("rest.tenantId", "rest.tenantName", "rest.siteId",
// "rest.siteName", "rest.meshId"; the application code "app.bundleIdentifier").
//
// Lives on the main thread; only the delegate registry is guarded, as any
// thread may add or remove an observer.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "mesh/client_restful/impl/ZUZOzevTenant.hpp"

class ZUZOzevUserManager {
 public:
  static ZUZOzevUserManager& sharedInstance();

  // Sets up one server of RIVOzavConfig (kind 0 CNC, 1 configuration,
  // 2 security) and the connection channel.
  void setupCloud(const std::optional<std::string>& uriScheme, const std::optional<std::string>& host,
                  const std::optional<std::string>& port, const std::optional<std::string>& basePath,
                  int64_t serverURL, int64_t connectionChannel);

  // Observers; nothing in the system calls one, so any object serves.
  void addDelegate(const std::shared_ptr<void>& delegate);
  void removeDelegate(const std::shared_ptr<void>& delegate);
  std::vector<std::shared_ptr<void>> delegates() const;
  void setDelegates(std::vector<std::shared_ptr<void>> delegates);

  const std::string& applicationId() const { return applicationId_; }
  void setApplicationId(std::string value) { applicationId_ = std::move(value); }
  const std::shared_ptr<ZUZOzevTenant>& tenant() const { return tenant_; }
  void setTenant(std::shared_ptr<ZUZOzevTenant> value) { tenant_ = std::move(value); }
  const std::shared_ptr<ZUZOzevSite>& site() const { return site_; }
  void setSite(std::shared_ptr<ZUZOzevSite> value) { site_ = std::move(value); }
  const std::string& meshId() const { return meshId_; }
  void setMeshId(std::string value) { meshId_ = std::move(value); }
  int64_t bearerType() const { return bearerType_; }
  void setBearerType(int64_t value) { bearerType_ = value; }

  // Creates an active tenant named `username` on the configuration server;
  // on success it becomes the current tenant (replacing the one before) and
  // `success` gets it. A reply without the new tenant's id is a failure
  // that keeps the current tenant.
  void createTenant(const ZUZOzevText& applicationCode, const ZUZOzevText& username,
                    std::function<void(std::shared_ptr<ZUZOzevTenant>)> success, ZUZOzevFailure failure);
  // Adopts the tenant `tenantId` (creating it under that id with the current
  // tenant's name); on success the current tenant carries that id (a new
  // record without sites when the id changes) and `success` gets it.
  void setTenant(const ZUZOzevText& applicationCode, const ZUZOzevText& tenantId,
                 std::function<void(std::shared_ptr<ZUZOzevTenant>)> success, ZUZOzevFailure failure);

  // The application's bundle identifier (setting "app.bundleIdentifier"),
  // the application code of the deletions.
  static std::string bundleIdentifier();

  ZUZOzevUserManager();

 private:
  std::string applicationId_;
  mutable std::mutex delegatesMutex_;
  std::vector<std::shared_ptr<void>> delegates_;
  std::shared_ptr<ZUZOzevTenant> tenant_;
  std::shared_ptr<ZUZOzevSite> site_;
  std::string meshId_;
  int64_t bearerType_ = 0;
};
