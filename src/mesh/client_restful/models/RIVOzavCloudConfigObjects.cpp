/*
 * Defines the cloud-configuration messages for tenants, sites, stored files and the gateway
 * profile. Each descriptor() builds a static field table once, pairing a camelCase name with its
 * snake_case wire key, and wraps it with the class name and make function. The initWith factories
 * fill those fields in table order through value(), through rivozavMessageList for nested lists,
 * or as a bare int64_t for the state enum. Only the two update requests and site creation map
 * "state" through a name table; the replies keep "state" as a plain value.
 * rivozavCloudConfigClasses lists all thirteen descriptors.
 */
#include "mesh/client_restful/models/RIVOzavCloudConfigObjects.hpp"

#include "mesh/client_restful/models/RIVOzavEnumerationNames.hpp"
#include "mesh/client_restful/models/RIVOzavMessageChecks.hpp"

using platform::Json;

namespace {

// Update requests and site creation draw their state names from separate tables, both expanded
// from RIVOzavEnumerationNames.hpp; the anonymous namespace keeps them private to this file.
constexpr std::string_view kCloudConfigUpdateStateNames[] = RIVOZAV_NAME_TABLE(RIVOZAV_CLOUD_CONFIG_UPDATE_STATE_NAMES);
constexpr std::string_view kCloudConfigCreateStateNames[] = RIVOZAV_NAME_TABLE(RIVOZAV_CLOUD_CONFIG_CREATE_STATE_NAMES);

}  // namespace

const RIVOzavClassDescriptor& RIVOzavSiteInfoObject::descriptor() {
  // The table is a function-local static, so it lives as long as the descriptor that points into
  // it.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("meshId", "mesh_id"),
      RIVOZAV_VALUE("gatewaysUuid", "gateways_uuid"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavSiteInfoObject", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavSiteInfoObject> RIVOzavSiteInfoObject::initWithmeshId(
    std::optional<platform::Json> meshId, std::optional<platform::Json> gatewaysUuid) {
  // Arguments are placed in field order: meshId at 0, gatewaysUuid at 1.
  return create({value(std::move(meshId)), value(std::move(gatewaysUuid))});
}

const RIVOzavClassDescriptor& RIVOzavTenantInfoResponse::descriptor() {
  // "state" here is a plain value, not an enum, so a tenant reply keeps whatever state value
  // arrives.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("tenantId", "tenant_id"),
      RIVOZAV_VALUE("name", "name"),
      RIVOZAV_VALUE("state", "state"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavTenantInfoResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavTenantInfoResponse> RIVOzavTenantInfoResponse::initWithtenantId(
    std::optional<platform::Json> tenantId, std::optional<platform::Json> name, std::optional<platform::Json> state) {
  // tenantId, name and state fill indices 0 to 2; each optional argument goes through value().
  return create({value(std::move(tenantId)), value(std::move(name)), value(std::move(state))});
}

const RIVOzavClassDescriptor& RIVOzavGetTenantsResponse::descriptor() {
  // A page of results: the tenant list plus "page", "page_size" and "maximum_results" as plain
  // values.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_LIST("tenants", "tenants", RIVOzavTenantInfoResponse),
      RIVOZAV_VALUE("page", "page"),
      RIVOZAV_VALUE("pageSize", "page_size"),
      RIVOZAV_VALUE("maximumResults", "maximum_results"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavGetTenantsResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavGetTenantsResponse> RIVOzavGetTenantsResponse::initWithtenants(
    const std::vector<std::shared_ptr<RIVOzavTenantInfoResponse>>& tenants, std::optional<platform::Json> page,
    std::optional<platform::Json> pageSize, std::optional<platform::Json> maximumResults) {
  // The tenant vector is taken by const reference and passed through rivozavMessageList to form
  // the list field at index 0.
  return create({rivozavMessageList(tenants), value(std::move(page)), value(std::move(pageSize)),
                 value(std::move(maximumResults))});
}

const RIVOzavClassDescriptor& RIVOzavUpdateTenantInfoRequest::descriptor() {
  // State is field 1; the two enum converters below read descriptor().fields[1], so reordering
  // this table requires changing that index.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("name", "name"),
      RIVOZAV_ENUM("state", "state", kCloudConfigUpdateStateNames),
  };
  // Only the three requests with an enum state use this long form, both flags false and
  // rivozavOrdinalsInTable last; the other descriptors here pass just name, fields and make.
  static const RIVOzavClassDescriptor d{
      "RIVOzavUpdateTenantInfoRequest", fields, &make, /*plain=*/false, /*buildsNestedMessages=*/false,
      &rivozavOrdinalsInTable};
  return d;
}

std::shared_ptr<RIVOzavUpdateTenantInfoRequest> RIVOzavUpdateTenantInfoRequest::initWithname(
    std::optional<platform::Json> name, int64_t state) {
  // The state goes in as the bare ordinal; only name goes through value().
  return create({value(std::move(name)), state});
}

int64_t RIVOzavUpdateTenantInfoRequest::valueFromRIVOzavUpdateTenantInfoRequestStateEnumJson(const Json& values) {
  // Reads the state field through this class's descriptor, so the update-state table decides the
  // ordinal.
  return valueFromEnumJson(descriptor().fields[1], values);
}

Json RIVOzavUpdateTenantInfoRequest::jsonFromRIVOzavUpdateTenantInfoRequestStateEnumValue(int64_t value) {
  // The reverse direction: an ordinal to its JSON form, through the same field.
  return jsonFromEnumValue(descriptor().fields[1], value);
}

const RIVOzavClassDescriptor& RIVOzavCreateSiteRequest::descriptor() {
  // Unlike the update requests, site creation maps state through the create-state table.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("name", "name"),
      RIVOZAV_ENUM("state", "state", kCloudConfigCreateStateNames),
      RIVOZAV_LIST("meshes", "meshes", RIVOzavSiteInfoObject),
  };
  static const RIVOzavClassDescriptor d{
      "RIVOzavCreateSiteRequest", fields, &make, /*plain=*/false, /*buildsNestedMessages=*/false,
      &rivozavOrdinalsInTable};
  return d;
}

std::shared_ptr<RIVOzavCreateSiteRequest> RIVOzavCreateSiteRequest::initWithname(
    std::optional<platform::Json> name, int64_t state,
    const std::vector<std::shared_ptr<RIVOzavSiteInfoObject>>& meshes) {
  // meshes becomes the list at index 2, after name and state.
  return create({value(std::move(name)), state, rivozavMessageList(meshes)});
}

int64_t RIVOzavCreateSiteRequest::valueFromRIVOzavCreateSiteRequestStateEnumJson(const Json& values) {
  // Same field index 1, but here resolved against the create-state table.
  return valueFromEnumJson(descriptor().fields[1], values);
}

Json RIVOzavCreateSiteRequest::jsonFromRIVOzavCreateSiteRequestStateEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[1], value);
}

const RIVOzavClassDescriptor& RIVOzavCreateSiteResponse::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("siteId", "site_id"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavCreateSiteResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavCreateSiteResponse> RIVOzavCreateSiteResponse::initWithsiteId(
    std::optional<platform::Json> siteId) {
  return create({value(std::move(siteId))});
}

const RIVOzavClassDescriptor& RIVOzavSiteInfoResponse::descriptor() {
  // The site reply nests the same RIVOzavSiteInfoObject list as the site requests, while keeping
  // state as a plain value.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("siteId", "site_id"),
      RIVOZAV_VALUE("name", "name"),
      RIVOZAV_VALUE("state", "state"),
      RIVOZAV_LIST("meshes", "meshes", RIVOzavSiteInfoObject),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavSiteInfoResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavSiteInfoResponse> RIVOzavSiteInfoResponse::initWithsiteId(
    std::optional<platform::Json> siteId, std::optional<platform::Json> name, std::optional<platform::Json> state,
    const std::vector<std::shared_ptr<RIVOzavSiteInfoObject>>& meshes) {
  // meshes is the fourth entry, index 3, after the three plain values.
  return create(
      {value(std::move(siteId)), value(std::move(name)), value(std::move(state)), rivozavMessageList(meshes)});
}

const RIVOzavClassDescriptor& RIVOzavGetSitesResponse::descriptor() {
  // Same paging fields as the tenant list, with sites in place of tenants.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_LIST("sites", "sites", RIVOzavSiteInfoResponse),
      RIVOZAV_VALUE("page", "page"),
      RIVOZAV_VALUE("pageSize", "page_size"),
      RIVOZAV_VALUE("maximumResults", "maximum_results"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavGetSitesResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavGetSitesResponse> RIVOzavGetSitesResponse::initWithsites(
    const std::vector<std::shared_ptr<RIVOzavSiteInfoResponse>>& sites, std::optional<platform::Json> page,
    std::optional<platform::Json> pageSize, std::optional<platform::Json> maximumResults) {
  return create({rivozavMessageList(sites), value(std::move(page)), value(std::move(pageSize)),
                 value(std::move(maximumResults))});
}

const RIVOzavClassDescriptor& RIVOzavUpdateSiteInfoRequest::descriptor() {
  // Uses the update-state table, shared with the tenant update, and a meshes list like site
  // creation.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("name", "name"),
      RIVOZAV_ENUM("state", "state", kCloudConfigUpdateStateNames),
      RIVOZAV_LIST("meshes", "meshes", RIVOzavSiteInfoObject),
  };
  static const RIVOzavClassDescriptor d{
      "RIVOzavUpdateSiteInfoRequest", fields, &make, /*plain=*/false, /*buildsNestedMessages=*/false,
      &rivozavOrdinalsInTable};
  return d;
}

std::shared_ptr<RIVOzavUpdateSiteInfoRequest> RIVOzavUpdateSiteInfoRequest::initWithname(
    std::optional<platform::Json> name, int64_t state,
    const std::vector<std::shared_ptr<RIVOzavSiteInfoObject>>& meshes) {
  return create({value(std::move(name)), state, rivozavMessageList(meshes)});
}

int64_t RIVOzavUpdateSiteInfoRequest::valueFromRIVOzavUpdateSiteInfoRequestStateEnumJson(const Json& values) {
  return valueFromEnumJson(descriptor().fields[1], values);
}

Json RIVOzavUpdateSiteInfoRequest::jsonFromRIVOzavUpdateSiteInfoRequestStateEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[1], value);
}

int64_t RIVOzavUpdateSiteInfoRequest::stateOfSite(const Json& stateText) {
  // Wraps the bare state as {"state": stateText}, the object shape the converter above takes,
  // keyed by field 1's wire name.
  return valueFromRIVOzavUpdateSiteInfoRequestStateEnumJson(Json{{"state", stateText}});
}

const RIVOzavClassDescriptor& RIVOzavCreateFileRequest::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("content", "content"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavCreateFileRequest", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavCreateFileRequest> RIVOzavCreateFileRequest::initWithcontent(
    std::optional<platform::Json> content) {
  return create({value(std::move(content))});
}

const RIVOzavClassDescriptor& RIVOzavCreateFileResponse::descriptor() {
  // Four plain metadata values; "mimeType" and "deletePolicy" map to the snake_case keys
  // "mime_type" and "delete_policy".
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("size", "size"),
      RIVOZAV_VALUE("revision", "revision"),
      RIVOZAV_VALUE("mimeType", "mime_type"),
      RIVOZAV_VALUE("deletePolicy", "delete_policy"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavCreateFileResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavCreateFileResponse> RIVOzavCreateFileResponse::initWithsize(
    std::optional<platform::Json> size, std::optional<platform::Json> revision, std::optional<platform::Json> mimeType,
    std::optional<platform::Json> deletePolicy) {
  // Arguments follow the table order: size, revision, mimeType, deletePolicy.
  return create(
      {value(std::move(size)), value(std::move(revision)), value(std::move(mimeType)), value(std::move(deletePolicy))});
}

const RIVOzavClassDescriptor& RIVOzavGetFileResponse::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("content", "content"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavGetFileResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavGetFileResponse> RIVOzavGetFileResponse::initWithcontent(std::optional<platform::Json> content) {
  // Same single "content" field as the create request, here in the reply.
  return create({value(std::move(content))});
}

const RIVOzavClassDescriptor& RIVOzavGetGatewayProfileResponse::descriptor() {
  // "gw_uuid" and "gw_cgi_basepath", both plain values kept as received.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("gwUuid", "gw_uuid"),
      RIVOZAV_VALUE("gwCgiBasepath", "gw_cgi_basepath"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavGetGatewayProfileResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavGetGatewayProfileResponse> RIVOzavGetGatewayProfileResponse::initWithgwUuid(
    std::optional<platform::Json> gwUuid, std::optional<platform::Json> gwCgiBasepath) {
  return create({value(std::move(gwUuid)), value(std::move(gwCgiBasepath))});
}

std::span<const RIVOzavClassDescriptor* const> rivozavCloudConfigClasses() {
  // Thirteen entries in a static array of const pointers; each points at a function-local static
  // descriptor, so the returned span stays valid, and the first call builds any descriptor not yet
  // built.
  static const RIVOzavClassDescriptor* const classes[] = {
      &RIVOzavSiteInfoObject::descriptor(),
      &RIVOzavTenantInfoResponse::descriptor(),
      &RIVOzavGetTenantsResponse::descriptor(),
      &RIVOzavUpdateTenantInfoRequest::descriptor(),
      &RIVOzavCreateSiteRequest::descriptor(),
      &RIVOzavCreateSiteResponse::descriptor(),
      &RIVOzavSiteInfoResponse::descriptor(),
      &RIVOzavGetSitesResponse::descriptor(),
      &RIVOzavUpdateSiteInfoRequest::descriptor(),
      &RIVOzavCreateFileRequest::descriptor(),
      &RIVOzavCreateFileResponse::descriptor(),
      &RIVOzavGetFileResponse::descriptor(),
      &RIVOzavGetGatewayProfileResponse::descriptor(),
  };
  return classes;
}
