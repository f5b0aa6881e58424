#pragma once
// The scheme shared by every operation of the configuration server (tenants,
// sites, a tenant's files, the device blacklist and the gateway's own
// configuration): one constant row per operation says its method, path,
// content types and reply class; send() turns a row and one call's values
// into a request for the pipeline, and the pipeline's outcome into the
// caller's handler.
//
// Rules every operation follows:
//  - the URL is the configuration server's URL followed by the path; the
//    client is the pipeline's instance for the configuration base path;
//  - each "{...}" of the path takes the next id of the call, escaped; a call
//    missing an id (absent or empty), missing its request object, or whose
//    caller already found a value outside its table is refused before
//    anything is sent, and its handler gets the error (later, on the main
//    queue, under a request id of its own);
//  - "ZuzozevApplicationCode" carries the application code when one is given;
//    a query key goes only with a value;
//  - replies: 200, 201, 202 and 204 succeed (nothing is polled). A row with a
//    reply class hands (id, reply object, none, error reply) to its response
//    handler, (id, none, error, error reply) on an error, and (id, none, none,
//    error reply) for another status; a text row hands (id, error, error
//    reply) to its handler whatever the status.
//
// Stateless; used on the main thread, where the handlers also run.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mesh/client_restful/api/RIVOzavMediaTypes.hpp"
#include "mesh/client_restful/api/common/RIVOzavRespLinkHandler.hpp"
#include "mesh/client_restful/models/RIVOzavBaseObject.hpp"


// Refusals of a configuration call, made before anything is sent.
inline constexpr const char* kRIVOzavConfigErrorDomain = "RIVOzavMeshConfigApi";
enum RIVOzavConfigErrorCode : long long {
  kRIVOzavConfigErrorMissingId = 1,        // an id of the path is absent or empty
  kRIVOzavConfigErrorOutsideTable = 2,     // a caller's value lies outside its table
  kRIVOzavConfigErrorNoRequestObject = 3,  // the request object is missing (its initialiser refused it)
  kRIVOzavConfigErrorNoReplyObject = 4,    // a success status without a reply the client can read
  kRIVOzavConfigErrorContentLength = 5,    // a content length that is not the size of the content
};

platform::Error rivozavConfigError(RIVOzavConfigErrorCode code, const std::string& description);

// One call's values, in the roles the row gives them.
struct RIVOzavConfigCall {
  RIVOzavConfigCall(std::optional<std::string> code, std::vector<std::optional<std::string>> pathIds = {},
                    RIVOzavMessagePtr requestObject = nullptr)
      : applicationCode(std::move(code)), ids(std::move(pathIds)), request(std::move(requestObject)) {}

  std::optional<std::string> applicationCode;
  std::vector<std::optional<std::string>> ids;  // the path's placeholders, in order
  std::vector<std::pair<std::string, std::optional<platform::Json>>> query;
  platform::Headers headers;               // beyond the application code
  RIVOzavMessagePtr request;               // rows that take one
  std::optional<platform::Error> refusal;  // the caller's own check failed
};

struct RIVOzavConfigOperation {
  std::string_view name;  // the operation, for log lines
  std::string_view method;
  std::string_view path;
  std::string_view requestContentType;
  std::string_view responseContentType;
  bool takesRequest = false;
  // The reply class built on success; none: the reply is text, not read.
  const RIVOzavClassDescriptor& (*replyClass)() = nullptr;

  // Rows with a reply class.
  int64_t send(RIVOzavConfigCall call, RIVOzavResponseHandler responseHandler) const;
  // Text rows.
  int64_t send(RIVOzavConfigCall call, RIVOzavRequestHandler responseHandler) const;

 private:
  int64_t dispatch(RIVOzavConfigCall call, RIVOzavResponseHandler onObject, RIVOzavRequestHandler onText) const;
};

// The row constructors of the two kinds.
constexpr RIVOzavConfigOperation rivozavConfigObjectRow(std::string_view name, std::string_view method,
                                                        std::string_view path,
                                                        const RIVOzavClassDescriptor& (*replyClass)(),
                                                        std::string_view requestType, bool takesRequest,
                                                        std::string_view responseType = kRIVOzavConfigMediaType) {
  return {name, method, path, requestType, responseType, takesRequest, replyClass};
}
constexpr RIVOzavConfigOperation rivozavConfigTextRow(std::string_view name, std::string_view method,
                                                      std::string_view path, std::string_view requestType,
                                                      bool takesRequest) {
  return {name, method, path, requestType, kRIVOzavConfigMediaType, takesRequest, nullptr};
}
