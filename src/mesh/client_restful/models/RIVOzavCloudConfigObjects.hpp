#pragma once
// Objects of the cloud's configuration service: tenants, sites with their
// meshes, stored files and the gateway profile. No model or message names.
// The request "state": "active" 0, "inactive" 1, and "deleted" 2 for the
// updates only; the replies keep their "state" text as received. "content"
// holds raw bytes (a JSON binary value), never JSON text.
//
// Plain records without locks, used by one thread at a time; their
// descriptors and name tables are constant and shared by every thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "mesh/client_restful/models/RIVOzavBaseObject.hpp"
#include "mesh/client_restful/models/RIVOzavErrorResponse.hpp"

// One mesh of a site and the UUIDs of its gateways.
class RIVOzavSiteInfoObject : public RIVOzavMessage<RIVOzavSiteInfoObject> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavSiteInfoObject> initWithmeshId(std::optional<platform::Json> meshId,
                                                               std::optional<platform::Json> gatewaysUuid);
  RIVOZAV_VALUE_FIELD(meshId, MeshId, 0)
  RIVOZAV_VALUE_FIELD(gatewaysUuid, GatewaysUuid, 1)
};

// One tenant.
class RIVOzavTenantInfoResponse : public RIVOzavMessage<RIVOzavTenantInfoResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavTenantInfoResponse> initWithtenantId(std::optional<platform::Json> tenantId,
                                                                     std::optional<platform::Json> name,
                                                                     std::optional<platform::Json> state);
  RIVOZAV_VALUE_FIELD(tenantId, TenantId, 0)
  RIVOZAV_VALUE_FIELD(name, Name, 1)
  RIVOZAV_VALUE_FIELD(state, State, 2)
};

// One page of the tenant list.
class RIVOzavGetTenantsResponse : public RIVOzavMessage<RIVOzavGetTenantsResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavGetTenantsResponse> initWithtenants(
      const std::vector<std::shared_ptr<RIVOzavTenantInfoResponse>>& tenants, std::optional<platform::Json> page,
      std::optional<platform::Json> pageSize, std::optional<platform::Json> maximumResults);
  std::vector<std::shared_ptr<RIVOzavTenantInfoResponse>> tenants() const {
    return rivozavElements<RIVOzavTenantInfoResponse>(listAt(0));
  }
  void setTenants(const std::vector<std::shared_ptr<RIVOzavTenantInfoResponse>>& v) {
    setListAt(0, rivozavMessageList(v));
  }
  RIVOZAV_VALUE_FIELD(page, Page, 1)
  RIVOZAV_VALUE_FIELD(pageSize, PageSize, 2)
  RIVOZAV_VALUE_FIELD(maximumResults, MaximumResults, 3)
};

// Body of the tenant update.
class RIVOzavUpdateTenantInfoRequest : public RIVOzavMessage<RIVOzavUpdateTenantInfoRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavUpdateTenantInfoRequest> initWithname(std::optional<platform::Json> name,
                                                                      int64_t state);
  static int64_t valueFromRIVOzavUpdateTenantInfoRequestStateEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavUpdateTenantInfoRequestStateEnumValue(int64_t value);
  RIVOZAV_VALUE_FIELD(name, Name, 0)
  RIVOZAV_ENUM_FIELD(state, State, 1)
};

// Body of the site creation; "meshes" is written as an empty array when
// the site has none.
class RIVOzavCreateSiteRequest : public RIVOzavMessage<RIVOzavCreateSiteRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavCreateSiteRequest> initWithname(
      std::optional<platform::Json> name, int64_t state,
      const std::vector<std::shared_ptr<RIVOzavSiteInfoObject>>& meshes);
  static int64_t valueFromRIVOzavCreateSiteRequestStateEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavCreateSiteRequestStateEnumValue(int64_t value);
  RIVOZAV_VALUE_FIELD(name, Name, 0)
  RIVOZAV_ENUM_FIELD(state, State, 1)
  std::vector<std::shared_ptr<RIVOzavSiteInfoObject>> meshes() const {
    return rivozavElements<RIVOzavSiteInfoObject>(listAt(2));
  }
  void setMeshes(const std::vector<std::shared_ptr<RIVOzavSiteInfoObject>>& v) { setListAt(2, rivozavMessageList(v)); }
};

// Reply of the site creation.
class RIVOzavCreateSiteResponse : public RIVOzavMessage<RIVOzavCreateSiteResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavCreateSiteResponse> initWithsiteId(std::optional<platform::Json> siteId);
  RIVOZAV_VALUE_FIELD(siteId, SiteId, 0)
};

// One site with its meshes.
class RIVOzavSiteInfoResponse : public RIVOzavMessage<RIVOzavSiteInfoResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavSiteInfoResponse> initWithsiteId(
      std::optional<platform::Json> siteId, std::optional<platform::Json> name, std::optional<platform::Json> state,
      const std::vector<std::shared_ptr<RIVOzavSiteInfoObject>>& meshes);
  RIVOZAV_VALUE_FIELD(siteId, SiteId, 0)
  RIVOZAV_VALUE_FIELD(name, Name, 1)
  RIVOZAV_VALUE_FIELD(state, State, 2)
  std::vector<std::shared_ptr<RIVOzavSiteInfoObject>> meshes() const {
    return rivozavElements<RIVOzavSiteInfoObject>(listAt(3));
  }
  void setMeshes(const std::vector<std::shared_ptr<RIVOzavSiteInfoObject>>& v) { setListAt(3, rivozavMessageList(v)); }
};

// One page of a tenant's sites.
class RIVOzavGetSitesResponse : public RIVOzavMessage<RIVOzavGetSitesResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavGetSitesResponse> initWithsites(
      const std::vector<std::shared_ptr<RIVOzavSiteInfoResponse>>& sites, std::optional<platform::Json> page,
      std::optional<platform::Json> pageSize, std::optional<platform::Json> maximumResults);
  std::vector<std::shared_ptr<RIVOzavSiteInfoResponse>> sites() const {
    return rivozavElements<RIVOzavSiteInfoResponse>(listAt(0));
  }
  void setSites(const std::vector<std::shared_ptr<RIVOzavSiteInfoResponse>>& v) { setListAt(0, rivozavMessageList(v)); }
  RIVOZAV_VALUE_FIELD(page, Page, 1)
  RIVOZAV_VALUE_FIELD(pageSize, PageSize, 2)
  RIVOZAV_VALUE_FIELD(maximumResults, MaximumResults, 3)
};

// Body of the site update. A rename carries the site's current state
// (`stateOfSite`), since a body without one is refused.
class RIVOzavUpdateSiteInfoRequest : public RIVOzavMessage<RIVOzavUpdateSiteInfoRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavUpdateSiteInfoRequest> initWithname(
      std::optional<platform::Json> name, int64_t state,
      const std::vector<std::shared_ptr<RIVOzavSiteInfoObject>>& meshes);
  static int64_t valueFromRIVOzavUpdateSiteInfoRequestStateEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavUpdateSiteInfoRequestStateEnumValue(int64_t value);
  RIVOZAV_VALUE_FIELD(name, Name, 0)
  RIVOZAV_ENUM_FIELD(state, State, 1)
  std::vector<std::shared_ptr<RIVOzavSiteInfoObject>> meshes() const {
    return rivozavElements<RIVOzavSiteInfoObject>(listAt(2));
  }
  void setMeshes(const std::vector<std::shared_ptr<RIVOzavSiteInfoObject>>& v) { setListAt(2, rivozavMessageList(v)); }
  // The ordinal of a site's state text as a reply gave it ("active",
  // "inactive", "deleted"), or -1.
  static int64_t stateOfSite(const platform::Json& stateText);
};

// Body of a file upload: the bytes, sent raw.
class RIVOzavCreateFileRequest : public RIVOzavMessage<RIVOzavCreateFileRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavCreateFileRequest> initWithcontent(std::optional<platform::Json> content);
  RIVOZAV_VALUE_FIELD(content, Content, 0)
};

// A stored file's metadata.
class RIVOzavCreateFileResponse : public RIVOzavMessage<RIVOzavCreateFileResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavCreateFileResponse> initWithsize(std::optional<platform::Json> size,
                                                                 std::optional<platform::Json> revision,
                                                                 std::optional<platform::Json> mimeType,
                                                                 std::optional<platform::Json> deletePolicy);
  RIVOZAV_VALUE_FIELD(size, Size, 0)
  RIVOZAV_VALUE_FIELD(revision, Revision, 1)
  RIVOZAV_VALUE_FIELD(mimeType, MimeType, 2)
  RIVOZAV_VALUE_FIELD(deletePolicy, DeletePolicy, 3)
};

// A stored file's bytes.
class RIVOzavGetFileResponse : public RIVOzavMessage<RIVOzavGetFileResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavGetFileResponse> initWithcontent(std::optional<platform::Json> content);
  RIVOZAV_VALUE_FIELD(content, Content, 0)
};

// A gateway's profile.
class RIVOzavGetGatewayProfileResponse : public RIVOzavMessage<RIVOzavGetGatewayProfileResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavGetGatewayProfileResponse> initWithgwUuid(std::optional<platform::Json> gwUuid,
                                                                          std::optional<platform::Json> gwCgiBasepath);
  RIVOZAV_VALUE_FIELD(gwUuid, GwUuid, 0)
  RIVOZAV_VALUE_FIELD(gwCgiBasepath, GwCgiBasepath, 1)
};

// The classes of this family, for the registry of classes by name.
std::span<const RIVOzavClassDescriptor* const> rivozavCloudConfigClasses();
