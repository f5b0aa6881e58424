#pragma once
// The one engine behind every model endpoint class: each operation of the
// model endpoints is a row of one table (RIVOzavEndpointTable.cpp) naming its
// method, path, query keys, request and reply classes, reply step and
// server; the endpoint classes are thin wrappers that hand their arguments
// and a row to send().
//
// Sending a call: refuse it when an id of its path is absent or empty, or
// when the row takes a request object and none was given (an initialiser
// refused it) or one of its enumerated values lies outside its table; else
// build the path (ids escaped), URL, query, header, media types and body,
// write the request log line and hand the request to the pipeline's client of
// the row's server. A refused call never reaches the network: its handler
// gets the error later on the main queue, as a pipeline refusal would.
//
// Reply steps (the row's shape):
//   Model          error -> request handler (error); else request handler,
//                  then unless an "ack" of false was sent: 200 -> reply
//                  object to the response handler, 202 with a body -> the
//                  status link to the poller, other statuses -> nothing.
//   FireAndForget  the request handler with the outcome, whatever the status.
//   OpcodeFetch    the response handler alone: error -> (nil, error); a
//                  status outside 200/201/202/204 -> (nil, nil); else the
//                  reply object at once, a 202 included.
//
// Stateless; used on the main thread, where the pipeline delivers replies.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "mesh/client_restful/api/RIVOzavMediaTypes.hpp"
#include "mesh/client_restful/api/common/RIVOzavBaseApi.hpp"
#include "mesh/client_restful/api/common/RIVOzavRespLinkHandler.hpp"
#include "mesh/client_restful/impl/RIVOzavRequestInfo.hpp"
#include "mesh/client_restful/models/RIVOzavBaseObject.hpp"
#include "platform/Singletons.hpp"

using RIVOzavText = std::optional<std::string>;
using RIVOzavNumber = std::optional<int64_t>;
using RIVOzavFlag = std::optional<bool>;

enum class RIVOzavEndpointShape : uint8_t { Model, FireAndForget, OpcodeFetch };

// Which server a row addresses, and through which client it goes.
enum class RIVOzavEndpointServer : uint8_t {
  CNC,                     // serverUrlCNC, its own client
  CNCThroughConfigClient,  // serverUrlCNC, the client kept under basePathConfig
  Config,                  // serverUrlConfig, config media type, polled as multiple
};

// Query keys a row sends, each only when its argument is given.
enum RIVOzavQueryKey : uint8_t {
  kRIVOzavQueryMeshType = 1,
  kRIVOzavQueryMultiple = 2,
  kRIVOzavQueryRepeats = 4,
  kRIVOzavQueryAck = 8,
  kRIVOzavQueryReplyAfter = 16,
  // Values are the arguments themselves, not their 32-bit decimal text.
  kRIVOzavQueryRawValues = 32,
};

using RIVOzavDescriptorFn = const RIVOzavClassDescriptor& (*)();

struct RIVOzavEndpointRow {
  std::string_view endpoint;   // "RIVOzavLightModelApi"
  std::string_view operation;  // "setLevel"
  std::string_view model;      // "light"; empty outside the model messages
  std::string_view message;    // "set_level"
  std::string_view method;     // "GET" or "POST"
  // The path after the server URL; empty: the model message's path
  // "/tenants/{tenant_id}/sites/{site_id}/meshes/{mesh_id}/devices/{device_id}/models/<model>/messages/<message>".
  std::string_view path;
  RIVOzavEndpointShape shape = RIVOzavEndpointShape::Model;
  RIVOzavEndpointServer server = RIVOzavEndpointServer::CNC;
  uint8_t query = 0;
  RIVOzavDescriptorFn requestClass = nullptr;  // none: no request object, an empty body
  RIVOzavDescriptorFn replyClass = nullptr;    // none: no reply object

  std::string pathTemplate() const;
  bool hasAck() const { return (query & kRIVOzavQueryAck) != 0; }
};

// What a caller hands to one operation; which members count depends on the
// row (the path's ids, its query keys).
struct RIVOzavEndpointArgs {
  RIVOzavText tenantId, siteId, meshId;
  RIVOzavText deviceId;  // also the opcode id of the opcode fetch
  RIVOzavText applicationCode;
  RIVOzavNumber meshType, multiple, repeats;
  RIVOzavFlag ack;
  std::optional<platform::Json> replyAfter;
};


// Errors of a call refused before sending.
inline constexpr const char* kRIVOzavEndpointErrorDomain = "RIVOzavModelEndpoint";
enum RIVOzavEndpointErrorCode : long long {
  kRIVOzavEndpointMissingId = 1,          // an id of the path is absent or empty
  kRIVOzavEndpointNoRequestObject = 2,    // the row takes a request object and has none
  kRIVOzavEndpointValueOutsideTable = 3,  // an enumerated value has no name to send
  kRIVOzavEndpointUnknownMessage = 4,     // no row carries the model message
  kRIVOzavEndpointFailedStatus = 5,       // an opcode fetch answered outside 200, 201, 202, 204
};

class RIVOzavModelEndpoint {
 public:
  static std::span<const RIVOzavEndpointRow> rows();
  // The row of an endpoint class's operation; a missing row is a fault of
  // the program and aborts.
  static const RIVOzavEndpointRow& row(std::string_view endpoint, std::string_view operation);
  // The row that carries a model message, or null.
  static const RIVOzavEndpointRow* rowForMessage(std::string_view model, std::string_view message);

  // Sends one call; returns the pipeline's request id. The handlers the row's
  // shape does not use are ignored.
  static int64_t send(const RIVOzavEndpointRow& row, const RIVOzavEndpointArgs& args, RIVOzavMessagePtr request,
                      RIVOzavRequestHandler requestHandler, RIVOzavResponseHandler responseHandler);

  // Refuses a call before sending: takes a request id and hands `error` to
  // the given handler later on the main queue, unless the id is removed
  // meanwhile (RIVOzavApiClient::removeRequest). Returns the id.
  static int64_t refuse(const platform::Error& error, RIVOzavRequestHandler requestHandler,
                        RIVOzavResponseHandler responseHandler);

  // The request a call hands to the pipeline, or the error that refuses it.
  static std::optional<RIVOzavRequestInfo> requestInfo(const RIVOzavEndpointRow& row, const RIVOzavEndpointArgs& args,
                                                       const RIVOzavMessagePtr& request,
                                                       std::optional<platform::Error>& refusal);
};

// The base of the endpoint classes: one stateless instance each (reset with
// the other singletons in tests), and the hand-over of a call to the engine
// under the class's name T::kName.
template <typename T>
class RIVOzavEndpointApi : public RIVOzavBaseApi {
 public:
  static T& sharedInstance() { return platform::ResettableSingleton<T>::get(); }

 protected:
  static int64_t call(std::string_view operation, const RIVOzavEndpointArgs& args, RIVOzavMessagePtr request,
                      RIVOzavRequestHandler requestHandler, RIVOzavResponseHandler responseHandler = nullptr) {
    return RIVOzavModelEndpoint::send(RIVOzavModelEndpoint::row(T::kName, operation), args, std::move(request),
                                      std::move(requestHandler), std::move(responseHandler));
  }
};

// The leading parameters of the family's operations, in the order of their
// names: tenant, site, mesh and device ids, application code, mesh type
// (and, with _PARAMS, multiple and repeats); and the arguments they make.
#define RIVOZAV_ENDPOINT_IDS                                                                                      \
  const RIVOzavText &tenantId, const RIVOzavText &siteId, const RIVOzavText &meshId, const RIVOzavText &deviceId, \
      const RIVOzavText &zuzozevApplicationCode, RIVOzavNumber meshType
#define RIVOZAV_ENDPOINT_PARAMS RIVOZAV_ENDPOINT_IDS, RIVOzavNumber multiple, RIVOzavNumber repeats
#define RIVOZAV_ENDPOINT_HANDLERS RIVOzavRequestHandler requestHandler, RIVOzavResponseHandler responseHandler
#define RIVOZAV_ENDPOINT_ARGS                                                                       \
  RIVOzavEndpointArgs {                                                                             \
    tenantId, siteId, meshId, deviceId, zuzozevApplicationCode, meshType, multiple, repeats, {}, {} \
  }
#define RIVOZAV_ENDPOINT_ACK_ARGS                                                                    \
  RIVOzavEndpointArgs {                                                                              \
    tenantId, siteId, meshId, deviceId, zuzozevApplicationCode, meshType, multiple, repeats, ack, {} \
  }
#define RIVOZAV_ENDPOINT_NO_MULTIPLE_ARGS                                                     \
  RIVOzavEndpointArgs {                                                                       \
    tenantId, siteId, meshId, deviceId, zuzozevApplicationCode, meshType, {}, repeats, {}, {} \
  }
