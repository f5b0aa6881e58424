#pragma once
// The configuration API of the mesh cloud: tenants, the sites of a tenant, a
// tenant's file store and the device blacklist, each operation one call of
// the configuration server (see RIVOzavConfigOperation for the rules they
// share and how their replies reach the handlers).
//
// Every operation takes the application code first, then the ids of its
// path, its other values, the request object where it has one, and the
// response handler; it returns the request id of its call. Operations with a
// reply take a RIVOzavResponseHandler (id, reply object, error, error reply);
// the deletes and the blacklist call take a RIVOzavRequestHandler (id, error,
// error reply), whose nil error means the call succeeded.
//
// Stateless singleton; used on the main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "mesh/client_restful/api/RIVOzavConfigOperation.hpp"
#include "mesh/client_restful/api/common/RIVOzavBaseApi.hpp"
#include "mesh/client_restful/models/RIVOzavCloudConfigObjects.hpp"
#include "mesh/client_restful/models/RIVOzavCloudTenancyObjects.hpp"

class RIVOzavMeshConfigApi : public RIVOzavBaseApi {
 public:
  using Text = std::optional<std::string>;
  using Value = std::optional<platform::Json>;

  static RIVOzavMeshConfigApi& sharedInstance();

  // --- Tenants ------------------------------------------------------------
  // Query values go as given; a "state" text must be one of the state names.
  int64_t getTenants(const Text& applicationCode, const Value& queryType, const Value& pattern, const Value& state,
                     const Value& pageSize, const Value& page, const Value& maximum,
                     RIVOzavResponseHandler responseHandler);
  int64_t createTenant(const Text& applicationCode, std::shared_ptr<RIVOzavCreateTenantRequest> createTenantRequest,
                       RIVOzavResponseHandler responseHandler);
  int64_t getTenantInfo(const Text& applicationCode, const Text& tenantId, RIVOzavResponseHandler responseHandler);
  int64_t createTenant(const Text& applicationCode, const Text& tenantId,
                       std::shared_ptr<RIVOzavCreateTenantRequest> createTenantRequest,
                       RIVOzavResponseHandler responseHandler);
  int64_t deleteTenant(const Text& applicationCode, const Text& tenantId, RIVOzavRequestHandler responseHandler);
  int64_t updateTenant(const Text& applicationCode, const Text& tenantId,
                       std::shared_ptr<RIVOzavUpdateTenantInfoRequest> updateTenantInfoRequest,
                       RIVOzavResponseHandler responseHandler);

  // --- Sites --------------------------------------------------------------
  int64_t getSites(const Text& applicationCode, const Text& tenantId, const Value& queryType, const Value& pattern,
                   const Value& state, const Value& pageSize, const Value& page, const Value& maximum,
                   RIVOzavResponseHandler responseHandler);
  int64_t createSite(const Text& applicationCode, const Text& tenantId,
                     std::shared_ptr<RIVOzavCreateSiteRequest> createSiteRequest,
                     RIVOzavResponseHandler responseHandler);
  int64_t getSiteInfo(const Text& applicationCode, const Text& tenantId, const Text& siteId,
                      RIVOzavResponseHandler responseHandler);
  int64_t createSite(const Text& applicationCode, const Text& tenantId, const Text& siteId,
                     std::shared_ptr<RIVOzavCreateSiteRequest> createSiteRequest,
                     RIVOzavResponseHandler responseHandler);
  int64_t deleteSite(const Text& applicationCode, const Text& tenantId, const Text& siteId,
                     RIVOzavRequestHandler responseHandler);
  int64_t updateSite(const Text& applicationCode, const Text& tenantId, const Text& siteId,
                     std::shared_ptr<RIVOzavUpdateSiteInfoRequest> updateSiteInfoRequest,
                     RIVOzavResponseHandler responseHandler);

  // --- Device blacklist -----------------------------------------------------
  // `action` "add" puts the device on the list, "cancel" takes it off; any
  // other action is refused before sending.
  int64_t blacklistDevice(const Text& applicationCode, const Text& tenantId, const Text& siteId, const Text& meshId,
                          const Text& deviceId, const Value& action, const Value& validity,
                          std::shared_ptr<RIVOzavBlacklistDeviceRequest> blacklistDeviceRequest,
                          RIVOzavRequestHandler responseHandler);

  // --- Files ----------------------------------------------------------------
  int64_t getFileInfo(const Text& applicationCode, const Text& tenantId, const Text& fileName,
                      RIVOzavResponseHandler responseHandler);
  // The reply's "content" holds the file's bytes.
  int64_t getFile(const Text& applicationCode, const Text& tenantId, const Text& fileName,
                  RIVOzavResponseHandler responseHandler);
  // Stores the request's content as the file, sent raw with the query keys
  // "overwrite", "parent_rev" and "deletion_policy" of the values given. A
  // `contentLength` goes as "Content-Length" and must be the content's size.
  int64_t createFile(const Text& applicationCode, const Value& contentLength, const Text& tenantId,
                     const Text& fileName, const Value& overwrite, const Value& parentRev, const Value& deletionPolicy,
                     std::shared_ptr<RIVOzavCreateFileRequest> createFileRequest,
                     RIVOzavResponseHandler responseHandler);
  int64_t deleteFile(const Text& applicationCode, const Text& tenantId, const Text& fileName,
                     RIVOzavRequestHandler responseHandler);

  // The state names a "state" value may take.
  static bool isStateName(const Value& state);
};
