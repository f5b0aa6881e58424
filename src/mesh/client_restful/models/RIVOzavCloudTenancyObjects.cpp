/*
 * Builds the descriptors for the tenancy, blacklist, new-device broadcast and link classes
 * declared in the header. Each descriptor is a function-local static, made on the first call and
 * shared after that. Each field list fixes a slot order, and three things depend on that order:
 * the header's accessor indices, the order of values in each initWith factory's create list, and
 * the fields[N] index used by each enum helper. A change to one must be matched in the other two.
 * Enum fields read their names from the tables below, and rivozavCloudTenancyClasses collects
 * every descriptor so that classes can be looked up by name.
 */
#include "mesh/client_restful/models/RIVOzavCloudTenancyObjects.hpp"

#include "mesh/client_restful/models/RIVOzavEnumerationNames.hpp"
#include "mesh/client_restful/models/RIVOzavMessageChecks.hpp"

using platform::Json;

namespace {

// Each name table is expanded from a macro in RIVOzavEnumerationNames.hpp and handed to exactly
// one RIVOZAV_ENUM field below, which converts that field's ordinal through it.
constexpr std::string_view kCloudTenancyCreateStateNames[] =
    RIVOZAV_NAME_TABLE(RIVOZAV_CLOUD_TENANCY_CREATE_STATE_NAMES);
constexpr std::string_view kCloudTenancyLinkMethodNames[] = RIVOZAV_NAME_TABLE(RIVOZAV_CLOUD_TENANCY_LINK_METHOD_NAMES);
constexpr std::string_view kCloudTenancyBlacklistStateNames[] =
    RIVOZAV_NAME_TABLE(RIVOZAV_CLOUD_TENANCY_BLACKLIST_STATE_NAMES);
constexpr std::string_view kCloudTenancyAssocFlowStateNames[] =
    RIVOZAV_NAME_TABLE(RIVOZAV_CLOUD_TENANCY_ASSOC_FLOW_STATE_NAMES);

}  // namespace

// Only this descriptor in the file sets plain and buildsNestedMessages to false explicitly and
// adds rivozavOrdinalsInTable from RIVOzavMessageChecks.hpp. The other five classes use the
// three-argument form without it.
const RIVOzavClassDescriptor& RIVOzavCreateTenantRequest::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("name", "name"),
      RIVOZAV_ENUM("state", "state", kCloudTenancyCreateStateNames),
  };
  static const RIVOzavClassDescriptor d{
      "RIVOzavCreateTenantRequest", fields, &make, /*plain=*/false, /*buildsNestedMessages=*/false,
      &rivozavOrdinalsInTable};
  return d;
}

// The create list follows the field order. The name is wrapped by value, and the state ordinal
// goes in as a bare int64_t in slot 1.
std::shared_ptr<RIVOzavCreateTenantRequest> RIVOzavCreateTenantRequest::initWithname(std::optional<platform::Json> name,
                                                                                     int64_t state) {
  return create({value(std::move(name)), state});
}

// Both state helpers reach the enum through fields[1]. If the field list above is reordered, this
// index and the one in the helper below must follow it.
int64_t RIVOzavCreateTenantRequest::valueFromRIVOzavCreateTenantRequestStateEnumJson(const Json& values) {
  return valueFromEnumJson(descriptor().fields[1], values);
}

Json RIVOzavCreateTenantRequest::jsonFromRIVOzavCreateTenantRequestStateEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[1], value);
}

const RIVOzavClassDescriptor& RIVOzavCreateTenantResponse::descriptor() {
  // In each entry the first string matches the accessor name and the second is a separately
  // spelled key, here tenant_id, so the two spellings need not agree.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("tenantId", "tenant_id"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavCreateTenantResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavCreateTenantResponse> RIVOzavCreateTenantResponse::initWithtenantId(
    std::optional<platform::Json> tenantId) {
  return create({value(std::move(tenantId))});
}

const RIVOzavClassDescriptor& RIVOzavLink::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("rel", "rel"),
      RIVOZAV_ENUM("method", "method", kCloudTenancyLinkMethodNames),
      RIVOZAV_VALUE("href", "href"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavLink", fields, &make};
  return d;
}

// The slots are rel 0, method 1 and href 2. The method ordinal sits between the two wrapped
// values, which is why the method helpers below use fields[1].
std::shared_ptr<RIVOzavLink> RIVOzavLink::initWithrel(std::optional<platform::Json> rel, int64_t method,
                                                      std::optional<platform::Json> href) {
  return create({value(std::move(rel)), method, value(std::move(href))});
}

int64_t RIVOzavLink::valueFromRIVOzavLinkMethodEnumJson(const Json& values) {
  return valueFromEnumJson(descriptor().fields[1], values);
}

Json RIVOzavLink::jsonFromRIVOzavLinkMethodEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[1], value);
}

const RIVOzavClassDescriptor& RIVOzavBlacklistDeviceRequest::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("signature", "signature"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavBlacklistDeviceRequest", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavBlacklistDeviceRequest> RIVOzavBlacklistDeviceRequest::initWithsignature(
    std::optional<platform::Json> signature) {
  return create({value(std::move(signature))});
}

const RIVOzavClassDescriptor& RIVOzavBlacklistDeviceStateResponse::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ENUM("state", "state", kCloudTenancyBlacklistStateNames),
      RIVOZAV_VALUE("timestamp", "timestamp"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavBlacklistDeviceStateResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavBlacklistDeviceStateResponse> RIVOzavBlacklistDeviceStateResponse::initWithstate(
    int64_t state, std::optional<platform::Json> timestamp) {
  // The enum comes first in this class, so the bare state ordinal leads the create list and the
  // helpers use fields[0], not fields[1].
  return create({state, value(std::move(timestamp))});
}

int64_t RIVOzavBlacklistDeviceStateResponse::valueFromRIVOzavBlacklistDeviceStateResponseStateEnumJson(
    const Json& values) {
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavBlacklistDeviceStateResponse::jsonFromRIVOzavBlacklistDeviceStateResponseStateEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

const RIVOzavClassDescriptor& RIVOzavNewDeviceBroadCastStatusResponse::descriptor() {
  // errorCodes is a list slot of RIVOzavErrorInfo messages. The factory fills it with
  // rivozavMessageList, and the header reads slot 1 back through rivozavElements.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ENUM("assocFlowState", "assoc_flow_state", kCloudTenancyAssocFlowStateNames),
      RIVOZAV_LIST("errorCodes", "error_codes", RIVOzavErrorInfo),
      RIVOZAV_VALUE("timestamp", "timestamp"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavNewDeviceBroadCastStatusResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavNewDeviceBroadCastStatusResponse>
RIVOzavNewDeviceBroadCastStatusResponse::initWithassocFlowState(
    int64_t assocFlowState, const std::vector<std::shared_ptr<RIVOzavErrorInfo>>& errorCodes,
    std::optional<platform::Json> timestamp) {
  return create({assocFlowState, rivozavMessageList(errorCodes), value(std::move(timestamp))});
}

int64_t RIVOzavNewDeviceBroadCastStatusResponse::valueFromRIVOzavNewDeviceBroadCastStatusResponseAssocFlowStateEnumJson(
    const Json& values) {
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavNewDeviceBroadCastStatusResponse::jsonFromRIVOzavNewDeviceBroadCastStatusResponseAssocFlowStateEnumValue(
    int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

// The array is built on the first call and kept for the life of the program, so the returned span
// stays valid. Building it also builds every descriptor it names. A class left out of this array
// is not offered for lookup by name through it.
std::span<const RIVOzavClassDescriptor* const> rivozavCloudTenancyClasses() {
  static const RIVOzavClassDescriptor* const classes[] = {
      &RIVOzavCreateTenantRequest::descriptor(),
      &RIVOzavCreateTenantResponse::descriptor(),
      &RIVOzavLink::descriptor(),
      &RIVOzavBlacklistDeviceRequest::descriptor(),
      &RIVOzavBlacklistDeviceStateResponse::descriptor(),
      &RIVOzavNewDeviceBroadCastStatusResponse::descriptor(),
  };
  return classes;
}
