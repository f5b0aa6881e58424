#pragma once
// Objects of the cloud's tenancy, blacklist and new-device broadcast, and
// the hypermedia link. No model or message names.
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

// Body of the tenant creation; "state": "active" 0, "inactive" 1.
class RIVOzavCreateTenantRequest : public RIVOzavMessage<RIVOzavCreateTenantRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavCreateTenantRequest> initWithname(std::optional<platform::Json> name, int64_t state);
  static int64_t valueFromRIVOzavCreateTenantRequestStateEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavCreateTenantRequestStateEnumValue(int64_t value);
  RIVOZAV_VALUE_FIELD(name, Name, 0)
  RIVOZAV_ENUM_FIELD(state, State, 1)
};

// Reply of the tenant creation.
class RIVOzavCreateTenantResponse : public RIVOzavMessage<RIVOzavCreateTenantResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavCreateTenantResponse> initWithtenantId(std::optional<platform::Json> tenantId);
  RIVOZAV_VALUE_FIELD(tenantId, TenantId, 0)
};

// A link: "method" 0 "GET", 1 "POST", 2 "PUT", 3 "PATCH", 4 "DELETE".
class RIVOzavLink : public RIVOzavMessage<RIVOzavLink> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavLink> initWithrel(std::optional<platform::Json> rel, int64_t method,
                                                  std::optional<platform::Json> href);
  static int64_t valueFromRIVOzavLinkMethodEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavLinkMethodEnumValue(int64_t value);
  RIVOZAV_VALUE_FIELD(rel, Rel, 0)
  RIVOZAV_ENUM_FIELD(method, Method, 1)
  RIVOZAV_VALUE_FIELD(href, Href, 2)
};

// Body of the blacklisting: the eight-octet signature.
class RIVOzavBlacklistDeviceRequest : public RIVOzavMessage<RIVOzavBlacklistDeviceRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavBlacklistDeviceRequest> initWithsignature(std::optional<platform::Json> signature);
  RIVOZAV_VALUE_FIELD(signature, Signature, 0)
};

// A device's blacklist state: 0 "Not_Listed", 1 "Reset_Not_Sent",
// 2 "Reset_Sent", 3 "Reset_Timedout".
class RIVOzavBlacklistDeviceStateResponse : public RIVOzavMessage<RIVOzavBlacklistDeviceStateResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavBlacklistDeviceStateResponse> initWithstate(int64_t state,
                                                                            std::optional<platform::Json> timestamp);
  static int64_t valueFromRIVOzavBlacklistDeviceStateResponseStateEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavBlacklistDeviceStateResponseStateEnumValue(int64_t value);
  RIVOZAV_ENUM_FIELD(state, State, 0)
  RIVOZAV_VALUE_FIELD(timestamp, Timestamp, 1)
};

// The gateway's new-device broadcast: 0 "not_started", 1 "initiated",
// 2 "in_progress", 3 "complete", 4 "failed".
class RIVOzavNewDeviceBroadCastStatusResponse : public RIVOzavMessage<RIVOzavNewDeviceBroadCastStatusResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavNewDeviceBroadCastStatusResponse> initWithassocFlowState(
      int64_t assocFlowState, const std::vector<std::shared_ptr<RIVOzavErrorInfo>>& errorCodes,
      std::optional<platform::Json> timestamp);
  static int64_t valueFromRIVOzavNewDeviceBroadCastStatusResponseAssocFlowStateEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavNewDeviceBroadCastStatusResponseAssocFlowStateEnumValue(int64_t value);
  RIVOZAV_ENUM_FIELD(assocFlowState, AssocFlowState, 0)
  std::vector<std::shared_ptr<RIVOzavErrorInfo>> errorCodes() const {
    return rivozavElements<RIVOzavErrorInfo>(listAt(1));
  }
  void setErrorCodes(const std::vector<std::shared_ptr<RIVOzavErrorInfo>>& v) { setListAt(1, rivozavMessageList(v)); }
  RIVOZAV_VALUE_FIELD(timestamp, Timestamp, 2)
};

// The classes of this family, for the registry of classes by name.
std::span<const RIVOzavClassDescriptor* const> rivozavCloudTenancyClasses();
