// The tenant and site operations of RIVOzavMeshConfigApi; the file and
// blacklist operations are in RIVOzavMeshConfigApiFiles.cpp.
#include "mesh/client_restful/api/RIVOzavMeshConfigApi.hpp"

#include "platform/Singletons.hpp"

using platform::Json;

namespace {

// Each row fixes an operation's name, HTTP method, path template, the descriptor its reply object
// is read through, a media type and a final flag. In every row here that flag is true exactly
// where the operation passes a request object, the creates and updates, and false for the reads
// and deletes.
constexpr auto kGetTenants = rivozavConfigObjectRow(
    "getTenants", "GET", "/tenants", &RIVOzavGetTenantsResponse::descriptor, kRIVOzavJsonMediaType, false);
// Rows whose operations send a body use the configuration media type, while reads and deletes use
// plain JSON.
constexpr auto kCreateTenant = rivozavConfigObjectRow(
    "createTenant", "POST", "/tenants", &RIVOzavCreateTenantResponse::descriptor, kRIVOzavConfigMediaType, true);
constexpr auto kGetTenantInfo =
    rivozavConfigObjectRow("getTenantInfo", "GET", "/tenants/{tenant_id}", &RIVOzavTenantInfoResponse::descriptor,
                           kRIVOzavJsonMediaType, false);
// This row reuses the operation name "createTenant" of kCreateTenant; only the path, which carries
// the tenant id, tells the two rows apart.
constexpr auto kCreateTenantWithId =
    rivozavConfigObjectRow("createTenant", "POST", "/tenants/{tenant_id}", &RIVOzavCreateTenantResponse::descriptor,
                           kRIVOzavConfigMediaType, true);
// Text rows take no reply descriptor. Their operations report through a RIVOzavRequestHandler, so
// only success or an error reaches the caller.
constexpr auto kDeleteTenant =
    rivozavConfigTextRow("deleteTenant", "DELETE", "/tenants/{tenant_id}", kRIVOzavJsonMediaType, false);
// An update answers with the same tenant info object as getTenantInfo, not with a create-style
// reply.
constexpr auto kUpdateTenant =
    rivozavConfigObjectRow("updateTenant", "PATCH", "/tenants/{tenant_id}", &RIVOzavTenantInfoResponse::descriptor,
                           kRIVOzavConfigMediaType, true);
constexpr auto kGetSites = rivozavConfigObjectRow("getSites", "GET", "/tenants/{tenant_id}/sites",
                                                  &RIVOzavGetSitesResponse::descriptor, kRIVOzavJsonMediaType, false);
constexpr auto kCreateSite =
    rivozavConfigObjectRow("createSite", "POST", "/tenants/{tenant_id}/sites", &RIVOzavCreateSiteResponse::descriptor,
                           kRIVOzavConfigMediaType, true);
constexpr auto kGetSiteInfo =
    rivozavConfigObjectRow("getSiteInfo", "GET", "/tenants/{tenant_id}/sites/{site_id}",
                           &RIVOzavSiteInfoResponse::descriptor, kRIVOzavJsonMediaType, false);
// As with tenants, the create with a chosen id shares the name "createSite" and differs only by
// the {site_id} in its path.
constexpr auto kCreateSiteWithId =
    rivozavConfigObjectRow("createSite", "POST", "/tenants/{tenant_id}/sites/{site_id}",
                           &RIVOzavCreateSiteResponse::descriptor, kRIVOzavConfigMediaType, true);
constexpr auto kDeleteSite =
    rivozavConfigTextRow("deleteSite", "DELETE", "/tenants/{tenant_id}/sites/{site_id}", kRIVOzavJsonMediaType, false);
constexpr auto kUpdateSite =
    rivozavConfigObjectRow("updateSite", "PATCH", "/tenants/{tenant_id}/sites/{site_id}",
                           &RIVOzavSiteInfoResponse::descriptor, kRIVOzavConfigMediaType, true);

// A listing call: its query keys in order, and a "state" checked against
// the state names.
RIVOzavConfigCall listing(const RIVOzavMeshConfigApi::Text& applicationCode,
                          std::vector<std::optional<std::string>> ids, const RIVOzavMeshConfigApi::Value& queryType,
                          const RIVOzavMeshConfigApi::Value& pattern, const RIVOzavMeshConfigApi::Value& state,
                          const RIVOzavMeshConfigApi::Value& pageSize, const RIVOzavMeshConfigApi::Value& page,
                          const RIVOzavMeshConfigApi::Value& maximum) {
  // The ids go in the order of the path's placeholders. For getTenants the list is empty; for
  // getSites it holds only the tenant id.
  RIVOzavConfigCall call{applicationCode, std::move(ids)};
  // All six keys are listed on every call, absent values included, in this fixed order.
  call.query = {{"query_type", queryType}, {"pattern", pattern}, {"state", state},
                {"page_size", pageSize},   {"page", page},       {"maximum", maximum}};
  // The check only sets a refusal; the call is still returned and handed to send with it. For
  // example, state "archived" fails isStateName, so the call carries
  // kRIVOzavConfigErrorOutsideTable.
  if (!RIVOzavMeshConfigApi::isStateName(state))
    call.refusal = rivozavConfigError(kRIVOzavConfigErrorOutsideTable,
                                      "The state must be \"active\", \"inactive\" or \"deleted\".");
  return call;
}

}  // namespace

// Every caller gets the one instance platform::ResettableSingleton holds for this type; the API
// keeps no state of its own.
RIVOzavMeshConfigApi& RIVOzavMeshConfigApi::sharedInstance() {
  return platform::ResettableSingleton<RIVOzavMeshConfigApi>::get();
}

bool RIVOzavMeshConfigApi::isStateName(const Value& state) {
  // An absent state or a JSON null passes, so leaving the filter out is never refused.
  if (!state || state->is_null()) return true;
  // Any other value must equal one of the three names exactly. A number such as 1, or a
  // differently cased "Active", compares unequal and returns false.
  return *state == "active" || *state == "inactive" || *state == "deleted";
}

int64_t RIVOzavMeshConfigApi::getTenants(const Text& applicationCode, const Value& queryType, const Value& pattern,
                                         const Value& state, const Value& pageSize, const Value& page,
                                         const Value& maximum, RIVOzavResponseHandler responseHandler) {
  // No path ids are given, since /tenants has no placeholder.
  return kGetTenants.send(listing(applicationCode, {}, queryType, pattern, state, pageSize, page, maximum),
                          std::move(responseHandler));
}

int64_t RIVOzavMeshConfigApi::createTenant(const Text& applicationCode,
                                           std::shared_ptr<RIVOzavCreateTenantRequest> createTenantRequest,
                                           RIVOzavResponseHandler responseHandler) {
  // Without an id the request object is sent on its own, and the reply is read through
  // RIVOzavCreateTenantResponse's descriptor.
  return kCreateTenant.send({applicationCode, {}, std::move(createTenantRequest)}, std::move(responseHandler));
}

int64_t RIVOzavMeshConfigApi::getTenantInfo(const Text& applicationCode, const Text& tenantId,
                                            RIVOzavResponseHandler responseHandler) {
  // The single id fills {tenant_id}.
  return kGetTenantInfo.send({applicationCode, {tenantId}}, std::move(responseHandler));
}

int64_t RIVOzavMeshConfigApi::createTenant(const Text& applicationCode, const Text& tenantId,
                                           std::shared_ptr<RIVOzavCreateTenantRequest> createTenantRequest,
                                           RIVOzavResponseHandler responseHandler) {
  return kCreateTenantWithId.send({applicationCode, {tenantId}, std::move(createTenantRequest)}, std::move(responseHandler));
}

int64_t RIVOzavMeshConfigApi::deleteTenant(const Text& applicationCode, const Text& tenantId,
                                           RIVOzavRequestHandler responseHandler) {
  // The parameter is named responseHandler but is a RIVOzavRequestHandler, which matches
  // kDeleteTenant being a text row.
  return kDeleteTenant.send({applicationCode, {tenantId}}, std::move(responseHandler));
}

int64_t RIVOzavMeshConfigApi::updateTenant(const Text& applicationCode, const Text& tenantId,
                                           std::shared_ptr<RIVOzavUpdateTenantInfoRequest> updateTenantInfoRequest,
                                           RIVOzavResponseHandler responseHandler) {
  return kUpdateTenant.send({applicationCode, {tenantId}, std::move(updateTenantInfoRequest)}, std::move(responseHandler));
}

int64_t RIVOzavMeshConfigApi::getSites(const Text& applicationCode, const Text& tenantId, const Value& queryType,
                                       const Value& pattern, const Value& state, const Value& pageSize,
                                       const Value& page, const Value& maximum,
                                       RIVOzavResponseHandler responseHandler) {
  // The same listing rules as getTenants apply, with the tenant id filling the path's only
  // placeholder.
  return kGetSites.send(listing(applicationCode, {tenantId}, queryType, pattern, state, pageSize, page, maximum),
                        std::move(responseHandler));
}

int64_t RIVOzavMeshConfigApi::createSite(const Text& applicationCode, const Text& tenantId,
                                         std::shared_ptr<RIVOzavCreateSiteRequest> createSiteRequest,
                                         RIVOzavResponseHandler responseHandler) {
  return kCreateSite.send({applicationCode, {tenantId}, std::move(createSiteRequest)}, std::move(responseHandler));
}

int64_t RIVOzavMeshConfigApi::getSiteInfo(const Text& applicationCode, const Text& tenantId, const Text& siteId,
                                          RIVOzavResponseHandler responseHandler) {
  // Two ids are given, tenant then site, in path order; swapping them would put the site id into
  // {tenant_id}.
  return kGetSiteInfo.send({applicationCode, {tenantId, siteId}}, std::move(responseHandler));
}

int64_t RIVOzavMeshConfigApi::createSite(const Text& applicationCode, const Text& tenantId, const Text& siteId,
                                         std::shared_ptr<RIVOzavCreateSiteRequest> createSiteRequest,
                                         RIVOzavResponseHandler responseHandler) {
  return kCreateSiteWithId.send({applicationCode, {tenantId, siteId}, std::move(createSiteRequest)}, std::move(responseHandler));
}

int64_t RIVOzavMeshConfigApi::deleteSite(const Text& applicationCode, const Text& tenantId, const Text& siteId,
                                         RIVOzavRequestHandler responseHandler) {
  return kDeleteSite.send({applicationCode, {tenantId, siteId}}, std::move(responseHandler));
}

int64_t RIVOzavMeshConfigApi::updateSite(const Text& applicationCode, const Text& tenantId, const Text& siteId,
                                         std::shared_ptr<RIVOzavUpdateSiteInfoRequest> updateSiteInfoRequest,
                                         RIVOzavResponseHandler responseHandler) {
  return kUpdateSite.send({applicationCode, {tenantId, siteId}, std::move(updateSiteInfoRequest)}, std::move(responseHandler));
}
