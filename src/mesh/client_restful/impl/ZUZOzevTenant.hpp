#pragma once
// The client's local picture of the mesh cloud's tenancy: a tenant with its
// sites, a site with its meshes, a mesh with the UUIDs of its gateways, and
// the state names of tenants and sites. Each field is read and written on its
// own under the record's lock; the `sites` and `meshes` lists are changed on
// the main thread only.
//
// The tenancy operations keep these records in step with the configuration
// server: a site enters its tenant's `sites` by a successful creation,
// setting or listing and leaves it by a successful deletion; a site is
// renamed locally only once the server took the new name. Every operation
// returns at once; its callbacks run on the main queue when the reply has
// come, and an absent callback is skipped. Records are made with
// std::make_shared (the operations hand `this` on to the replies).
//
// Transitions of a site record (function that performs each, on a reply
// without error that carries what it needs):
//   (none)  --createSite / setSite / getSites----> in its tenant's `sites`
//   listed  --getSites (the same id listed again)-> takes the listed values
//   listed  --updateSite--------------------------> renamed
//   listed  --deleteSite / deleteTenant-----------> out of `sites`
// The current tenant (ZUZOzevUserManager) is replaced by createTenant and,
// when the id changes, by setTenant.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/Error.hpp"
#include "platform/Json.hpp"

// "active" 0, "inactive" 1, "deleted" 2; any other text, a differently cased
// one included, and an absent text give 0.
int64_t stateFromString(const std::optional<std::string>& name);
// The name of a state number; numbers outside the table give "active".
std::string stateToString(int64_t state);
// An id as a reply gives it: its text, or the digits of a number; none for
// anything else and for an empty text.
std::optional<std::string> zuzozevIdText(const platform::Json* value);

using ZUZOzevFailure = std::function<void(const platform::Error&)>;
using ZUZOzevRequestIdSuccess = std::function<void(int64_t requestId)>;
using ZUZOzevSiteIdSuccess = std::function<void(const std::string& siteId)>;
using ZUZOzevText = std::optional<std::string>;
using ZUZOzevGateways = std::optional<std::vector<std::string>>;

class ZUZOzevSite;

class ZUZOzevObject {
 public:
  ZUZOzevObject(std::optional<std::string> meshId, std::optional<std::vector<std::string>> gateways)
      : meshId(std::move(meshId)), gateways(std::move(gateways)) {}
  std::optional<std::string> meshId;
  std::optional<std::vector<std::string>> gateways;
};

class ZUZOzevTenant : public std::enable_shared_from_this<ZUZOzevTenant> {
 public:
  // A tenant with that id and name, the state number of `state` and no sites.
  ZUZOzevTenant(std::optional<std::string> tenantId, std::optional<std::string> name,
                const std::optional<std::string>& state);

  std::optional<std::string> tenantId() const;
  void setTenantId(std::optional<std::string> value);
  std::optional<std::string> name() const;
  void setName(std::optional<std::string> value);
  int64_t state() const;
  void setState(int64_t value);
  std::vector<std::shared_ptr<ZUZOzevSite>>& sites() { return sites_; }

  // Creates a site named `siteName` on the server; with a mesh id the site
  // has that mesh and its gateways (none: an empty list). On success the
  // site joins `sites` and `success` gets its id.
  void createSite(const ZUZOzevText& applicationCode, const ZUZOzevText& siteName, const ZUZOzevText& meshId,
                  const ZUZOzevGateways& gatewayUUIDs, ZUZOzevSiteIdSuccess success, ZUZOzevFailure failure);
  void createSite(const ZUZOzevText& applicationCode, const ZUZOzevText& siteName, ZUZOzevSiteIdSuccess success,
                  ZUZOzevFailure failure);
  // As createSite(), under the given site id and the preset site name
  // (setting "rest.presetSiteName", "iOS House" by default).
  void setSite(const ZUZOzevText& applicationCode, const ZUZOzevText& siteId, const ZUZOzevText& meshId,
               const ZUZOzevGateways& gatewayUUIDs, ZUZOzevSiteIdSuccess success, ZUZOzevFailure failure);
  void setSite(const ZUZOzevText& applicationCode, const ZUZOzevText& siteId, ZUZOzevSiteIdSuccess success,
               ZUZOzevFailure failure);
  // Lists the tenant's active sites; a listed site updates the record of the
  // same id in `sites`, others are appended. `siteName` is not used.
  void getSites(const ZUZOzevText& applicationCode, const ZUZOzevText& siteName, ZUZOzevRequestIdSuccess success,
                ZUZOzevFailure failure);
  // Deletes every site of the tenant, then the tenant itself; the outcome is
  // the tenant's deletion. The records stay as they are, apart from `sites`,
  // which loses each site whose deletion succeeds.
  void deleteTenant(ZUZOzevRequestIdSuccess success, ZUZOzevFailure failure);

 private:
  void addSite(const ZUZOzevText& applicationCode, const ZUZOzevText& siteId, const ZUZOzevText& siteName,
               const ZUZOzevText& meshId, const ZUZOzevGateways& gatewayUUIDs, ZUZOzevSiteIdSuccess success,
               ZUZOzevFailure failure);

  mutable std::mutex mutex_;
  std::optional<std::string> tenantId_;
  std::optional<std::string> name_;
  int64_t state_ = 0;
  std::vector<std::shared_ptr<ZUZOzevSite>> sites_;
};

class ZUZOzevSite : public std::enable_shared_from_this<ZUZOzevSite> {
 public:
  // A site of `tenant` with that id and name, the state number of `state` and
  // no meshes.
  ZUZOzevSite(std::shared_ptr<ZUZOzevTenant> tenant, std::optional<std::string> siteId,
              std::optional<std::string> siteName, const std::optional<std::string>& state);

  std::shared_ptr<ZUZOzevTenant> tenant() const;
  void setTenant(std::shared_ptr<ZUZOzevTenant> value);
  std::optional<std::string> siteId() const;
  void setSiteId(std::optional<std::string> value);
  std::optional<std::string> name() const;
  void setName(std::optional<std::string> value);
  int64_t state() const;
  void setState(int64_t value);
  std::vector<std::shared_ptr<ZUZOzevObject>>& meshes() { return meshes_; }

  // Sends the site's state and meshes, and the new name when it differs;
  // the site takes the name once the server has answered with the site.
  void updateSite(const ZUZOzevText& applicationCode, const ZUZOzevText& siteName, ZUZOzevRequestIdSuccess success,
                  ZUZOzevFailure failure);
  // On success the site leaves its tenant's `sites`.
  void deleteSite(ZUZOzevRequestIdSuccess success, ZUZOzevFailure failure);

 private:
  mutable std::mutex mutex_;
  // Strong, so that a site keeps its tenant; a tenant holds its sites in
  // `sites`, which the tenancy operations empty when they drop a tenant.
  std::weak_ptr<ZUZOzevTenant> tenant_;  // the tenant holds its sites
  std::optional<std::string> siteId_;
  std::optional<std::string> name_;
  int64_t state_ = 0;
  std::vector<std::shared_ptr<ZUZOzevObject>> meshes_;
};
