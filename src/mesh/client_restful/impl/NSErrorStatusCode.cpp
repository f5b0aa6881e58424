/*
 * Maps the error of a failed call to the HTTP status that log lines show.
 */
#include "mesh/client_restful/impl/NSErrorStatusCode.hpp"

#include "mesh/client_restful/impl/RIVOzavRequestInfo.hpp"

int64_t statusCode(const platform::Error& error) {
  auto it = error.userInfo.find(kRIVOzavFailingStatusCodeKey);
  // An integer status attached to the error wins over the code mapping; a non-integer one is
  // ignored.
  if (it != error.userInfo.end() && it->second.isInt()) return *it->second.asInt();
  switch (error.code) {
    case kRIVOzavResourceUnavailable: return 404;
    case -1012: return 401;
    default: return error.code;
  }
}
