#pragma once
// The body of a 202 reply: the link whose status to poll.
#include "mesh/client_restful/models/RIVOzavBaseObject.hpp"

class RIVOzavResponseLink : public RIVOzavMessage<RIVOzavResponseLink> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavResponseLink> initWithstatusUrl(std::optional<platform::Json> statusUrl);
  RIVOZAV_VALUE_FIELD(statusUrl, StatusUrl, 0)
};
