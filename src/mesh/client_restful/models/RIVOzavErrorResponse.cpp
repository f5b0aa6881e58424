/*
 * Defines the descriptors and factories of the error records. RIVOzavErrorInfo holds two values,
 * and RIVOzavErrorResponse holds a status code plus a list of RIVOzavErrorInfo, read back through
 * errors(). Each descriptor is a function-local static, initialized once on first call even with
 * concurrent callers, and is returned by reference. The factories pass their values to create in
 * field-table order.
 */
#include "mesh/client_restful/models/RIVOzavErrorResponse.hpp"

const RIVOzavClassDescriptor& RIVOzavErrorInfo::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("errorCode", "error_code"),
      RIVOZAV_VALUE("message", "message"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavErrorInfo", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavErrorInfo> RIVOzavErrorInfo::initWitherrorCode(std::optional<platform::Json> errorCode,
                                                                      std::optional<platform::Json> message) {
  return create({value(std::move(errorCode)), value(std::move(message))});
}

const RIVOzavClassDescriptor& RIVOzavErrorResponse::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOzavFieldDescriptor{"statusCode", "status_code", RIVOzavFieldKind::Value, {}, nullptr, /*keepsNull=*/true},
      RIVOZAV_LIST("errors", "errors", RIVOzavErrorInfo),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavErrorResponse", fields, &make, /*plain=*/true};
  return d;
}

std::shared_ptr<RIVOzavErrorResponse> RIVOzavErrorResponse::initWithstatusCode(
    std::optional<platform::Json> statusCode, const std::vector<std::shared_ptr<RIVOzavErrorInfo>>& errors) {
  return create({value(std::move(statusCode)), rivozavMessageList(errors)});
}

std::vector<std::shared_ptr<RIVOzavErrorInfo>> RIVOzavErrorResponse::errors() const {
  // Slot 1 is errors' position in the field table above; a fresh vector is built on each call.
  return rivozavElements<RIVOzavErrorInfo>(listAt(1));
}
