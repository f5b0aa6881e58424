/*
 * Describes the reply object of a 202 to the model layer, with one value field, statusUrl, under
 * the JSON key "status_url"; initWithstatusUrl builds such an object from a value.
 */
#include "mesh/client_restful/api/common/RIVOzavResponseLink.hpp"

const RIVOzavClassDescriptor& RIVOzavResponseLink::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {RIVOZAV_VALUE("statusUrl", "status_url")};
  static const RIVOzavClassDescriptor d{"RIVOzavResponseLink", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavResponseLink> RIVOzavResponseLink::initWithstatusUrl(std::optional<platform::Json> statusUrl) {
  return create({value(std::move(statusUrl))});
}
