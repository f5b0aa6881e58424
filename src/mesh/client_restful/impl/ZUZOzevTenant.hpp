#pragma once
// The client's local picture of the mesh cloud's tenancy: a tenant with its
// sites, a site with its meshes, a mesh with the UUIDs of its gateways, and
// the state names of tenants and sites. Plain records: each field is read and
// written on its own under the record's lock; the `sites` and `meshes` lists
// are changed on the main thread only.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// "active" 0, "inactive" 1, "deleted" 2; any other text, a differently cased
// one included, and an absent text give 0.
int64_t stateFromString(const std::optional<std::string>& name);

class ZUZOzevSite;

class ZUZOzevObject {
 public:
  ZUZOzevObject(std::optional<std::string> meshId, std::optional<std::vector<std::string>> gateways)
      : meshId(std::move(meshId)), gateways(std::move(gateways)) {}
  std::optional<std::string> meshId;
  std::optional<std::vector<std::string>> gateways;
};

class ZUZOzevTenant {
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

 private:
  mutable std::mutex mutex_;
  std::optional<std::string> tenantId_;
  std::optional<std::string> name_;
  int64_t state_ = 0;
  std::vector<std::shared_ptr<ZUZOzevSite>> sites_;
};

class ZUZOzevSite {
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

 private:
  mutable std::mutex mutex_;
  // Strong, so that a site keeps its tenant; a tenant holds its sites in
  // `sites`, which the tenancy operations empty when they drop a tenant.
  std::shared_ptr<ZUZOzevTenant> tenant_;
  std::optional<std::string> siteId_;
  std::optional<std::string> name_;
  int64_t state_ = 0;
  std::vector<std::shared_ptr<ZUZOzevObject>> meshes_;
};
