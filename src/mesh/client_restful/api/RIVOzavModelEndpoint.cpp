/*
 * Builds and sends every table-driven endpoint call. send() asks requestInfo for the request,
 * which fills the path's ids, checks the request object's enumerated values, and assembles URL,
 * query, header and body. A refusal goes through refuse(), which posts the error to the main run
 * loop under a fresh queue id. Otherwise the row's server picks the shared client, and the row's
 * shape routes the reply. FireAndForget goes straight to the request handler; other shapes go
 * through a captured ReplyContext to modelReply or fetchReply.
 */
#include "mesh/client_restful/api/RIVOzavModelEndpoint.hpp"

#include <cstdlib>

#include "mesh/client_restful/api/common/RIVOzavBaseApi.hpp"
#include "mesh/client_restful/api/common/RIVOzavResponseLink.hpp"
#include "mesh/client_restful/impl/NSErrorStatusCode.hpp"
#include "mesh/client_restful/impl/RIVOzavApiClient.hpp"
#include "mesh/client_restful/impl/RIVOzavConfig.hpp"
#include "mesh/client_restful/impl/RIVOzavFileLogger.hpp"
#include "platform/RunLoop.hpp"

using platform::Error;
using platform::Json;

namespace {

constexpr std::string_view kModelPathPrefix =
    "/tenants/{tenant_id}/sites/{site_id}/meshes/{mesh_id}/devices/{device_id}/models/";

Error endpointError(long long code, const std::string& description) {
  return Error(kRIVOzavEndpointErrorDomain, code, {{"NSLocalizedDescription", description}});
}

// Replaces the first `placeholder` of `path` by the escaped id; false when
// the path names it and the id is absent or empty.
bool fillId(std::string& path, std::string_view placeholder, const RIVOzavText& id) {
  // Only the first occurrence is replaced: "/meshes/{mesh_id}" with mesh id "m1" becomes
  // "/meshes/" plus the escaped "m1". A path without the placeholder succeeds whatever the id.
  auto at = path.find(placeholder);
  if (at == std::string::npos) return true;
  if (!id || id->empty()) return false;
  path.replace(at, placeholder.size(), RIVOzavApiClient::escapeValue(Json(*id)));
  return true;
}

// The first enumerated value of `object` (or of an object it holds) that
// has no name in its table, as "<key> <value>".
std::optional<std::string> valueOutsideTable(const RIVOzavBaseObject& object) {
  const auto fields = object.classDescriptor().fields;
  // Outside means negative or at least the table's size. With three names, 0 to 2 pass, and 3 or
  // -1 is reported.
  auto outside = [](const RIVOzavFieldDescriptor& field, int64_t v) {
    return v < 0 || static_cast<size_t>(v) >= field.names.size();
  };
  for (size_t i = 0; i < fields.size(); ++i) {
    const auto& slot = object.slot(i);
    const auto& field = fields[i];
    if (const auto* v = std::get_if<int64_t>(&slot); v && outside(field, *v))
      return std::string(field.jsonKey) + " " + std::to_string(*v);
    if (const auto* list = std::get_if<std::vector<int64_t>>(&slot))
      for (int64_t v : *list)
        if (outside(field, v)) return std::string(field.jsonKey) + " " + std::to_string(v);
    // Nested objects and lists of objects are searched depth first in field order, and null
    // entries are passed over. The first bad value found is the one reported.
    if (const auto* nested = std::get_if<RIVOzavMessagePtr>(&slot); nested && *nested)
      if (auto bad = valueOutsideTable(**nested)) return bad;
    if (const auto* objects = std::get_if<RIVOzavMessageList>(&slot))
      for (const auto& element : *objects)
        if (element)
          if (auto bad = valueOutsideTable(*element)) return bad;
  }
  return std::nullopt;
}

std::string describe(const std::optional<Json>& value) { return value ? value->dump() : "(null)"; }
std::string describe(const platform::Headers& headers) {
  Json out = Json::object();
  for (const auto& [k, v] : headers) out[k] = v;
  return out.dump();
}

void logLine(const RIVOzavEndpointRow& row, const std::string& message) {
  RIVOzavFileLogger::sharedInstance().log(row.endpoint, kRIVOzavLogDebug, row.operation, 0, message);
}

RIVOzavApiClient& clientFor(RIVOzavEndpointServer server) {
  const auto& config = RIVOzavConfig::sharedInstance();
  switch (server) {
    case RIVOzavEndpointServer::CNC:
      return RIVOzavApiClient::sharedRestLibInstanceForURL(config.serverUrlCNC());
    case RIVOzavEndpointServer::CNCThroughConfigClient:
      return RIVOzavApiClient::sharedRestLibInstanceForURL(config.basePathConfig());
    case RIVOzavEndpointServer::Config:
      return RIVOzavApiClient::sharedRestLibInstanceForURL(config.serverUrlConfig());
  }
  // Reached only for a value outside the enumeration, since each case returns.
  std::abort();
}

// What the reply step keeps of its call.
struct ReplyContext {
  // Points at the row send() was given. The completion dereferences it when the reply arrives, so
  // the row must outlive the call.
  const RIVOzavEndpointRow* row = nullptr;
  RIVOzavRequestHandler requestHandler;
  RIVOzavResponseHandler responseHandler;
  // hasAck means the query sent an "ack" key, and ackTrue means its value was "true". An ack of
  // false ends modelReply right after the request handler.
  bool hasAck = false;
  bool ackTrue = false;
  bool isMultiple = false;
  std::string contentType;
  platform::Headers headers;
};

void modelReply(const ReplyContext& c, const std::optional<Json>& reply, const std::optional<Error>& error,
                const std::shared_ptr<RIVOzavErrorResponse>& errorReply,
                const std::optional<platform::HTTPResponse>& response, int64_t id) {
  if (error) {
    logLine(*c.row, "Error received with status " + std::to_string(statusCode(*error)) +
                        " and description : " + error->localizedDescription());
    if (c.requestHandler) c.requestHandler(id, error, errorReply);
    return;
  }
  const long status = response ? response->statusCode : 0;
  logLine(*c.row, "Response with status " + std::to_string(status) + " and data : " + describe(reply));
  // Every reply without an error first reaches the request handler with no error, whatever its
  // status. The response handler follows only in the steps below.
  if (c.requestHandler) c.requestHandler(id, std::nullopt, errorReply);
  if (c.hasAck && !c.ackTrue) return;
  if (status == 202 && reply) {
    auto link = RIVOzavResponseLink::initWithValues(*reply);
    // The poller always uses the serverUrlCNC client, even for rows whose request went to the
    // config server.
    auto& client = RIVOzavApiClient::sharedRestLibInstanceForURL(RIVOzavConfig::sharedInstance().serverUrlCNC());
    // A 202 body that does not parse as a status link gives the response handler a null object and
    // no error.
    if (link)
      RIVOzavRespLinkHandler::sharedInstance().responseWithApiClient(
          client, *link, c.responseHandler, c.row->replyClass(), c.contentType, c.headers, id, c.isMultiple);
    else if (c.responseHandler)
      c.responseHandler(id, nullptr, std::nullopt, errorReply);
    return;
  }
  // Statuses other than 200 and 202, such as 201 or 204, reach no response handler. A 200 without
  // a body hands the response handler a null object.
  if (status == 200 && c.responseHandler)
    c.responseHandler(id, reply ? RIVOzavBaseObject::initWithValues(c.row->replyClass(), *reply) : nullptr,
                      std::nullopt, errorReply);
}

void fetchReply(const ReplyContext& c, const std::optional<Json>& reply, const std::optional<Error>& error,
                const std::shared_ptr<RIVOzavErrorResponse>& errorReply,
                const std::optional<platform::HTTPResponse>& response, int64_t id) {
  const long status = response ? response->statusCode : 0;
  // Fails on a transport error or on any status outside 200, 201, 202 and 204. A status of 0 means
  // no HTTP response and counts as failure. The error handed on is absent when only the status
  // failed.
  if (error || (status != 200 && status != 201 && status != 202 && status != 204)) {
    logLine(*c.row, "Error received with status " + std::to_string(error ? statusCode(*error) : status) +
                        " and description : " + (error ? error->localizedDescription() : "(null)"));
    if (c.responseHandler) c.responseHandler(id, nullptr, error, errorReply);
    return;
  }
  logLine(*c.row, "Success with status " + std::to_string(status) + " and data : " + describe(reply));
  // A success without a body is built from an empty JSON object.
  if (c.responseHandler)
    c.responseHandler(id, RIVOzavBaseObject::initWithValues(c.row->replyClass(), reply.value_or(Json::object())),
                      std::nullopt, errorReply);
}

}  // namespace

std::string RIVOzavEndpointRow::pathTemplate() const {
  // An explicit row path wins. Otherwise the model prefix is followed by model "light" and message
  // "set_level", giving ".../models/light/messages/set_level".
  if (!path.empty()) return std::string(path);
  return std::string(kModelPathPrefix) + std::string(model) + "/messages/" + std::string(message);
}

const RIVOzavEndpointRow& RIVOzavModelEndpoint::row(std::string_view endpoint, std::string_view operation) {
  // A linear scan of the table; the first row matching both names is used.
  for (const auto& r : rows())
    if (r.endpoint == endpoint && r.operation == operation) return r;
  std::abort();
}

const RIVOzavEndpointRow* RIVOzavModelEndpoint::rowForMessage(std::string_view model, std::string_view message) {
  for (const auto& r : rows())
    if (!r.model.empty() && r.model == model && r.message == message) return &r;
  return nullptr;
}

std::optional<RIVOzavRequestInfo> RIVOzavModelEndpoint::requestInfo(const RIVOzavEndpointRow& row,
                                                                    const RIVOzavEndpointArgs& args,
                                                                    const RIVOzavMessagePtr& request,
                                                                    std::optional<Error>& refusal) {
  std::string path = row.pathTemplate();
  // ".{format}" is 9 characters long and is replaced once by ".json".
  if (auto format = path.find(".{format}"); format != std::string::npos) path.replace(format, 9, ".json");
  // The && chain stops at the first missing id. {opcode_id} is filled from the device id.
  const bool idsGiven = fillId(path, "{tenant_id}", args.tenantId) && fillId(path, "{site_id}", args.siteId) &&
                        fillId(path, "{mesh_id}", args.meshId) && fillId(path, "{device_id}", args.deviceId) &&
                        fillId(path, "{opcode_id}", args.deviceId);
  if (!idsGiven) {
    refusal = endpointError(kRIVOzavEndpointMissingId, "A tenant, site, mesh or device id of the call is missing.");
    return std::nullopt;
  }
  // The request object is checked only for rows that take one. For other rows any given object is
  // ignored, and the body is an empty JSON object.
  if (row.requestClass) {
    if (!request) {
      refusal =
          endpointError(kRIVOzavEndpointNoRequestObject, "The call has no request object (its values were refused).");
      return std::nullopt;
    }
    if (auto bad = valueOutsideTable(*request)) {
      refusal = endpointError(kRIVOzavEndpointValueOutsideTable, "The value " + *bad + " has no name to send.");
      return std::nullopt;
    }
  }

  const auto& config = RIVOzavConfig::sharedInstance();
  const bool configServer = row.server == RIVOzavEndpointServer::Config;
  const std::string mediaType = configServer ? kRIVOzavConfigMediaType : kRIVOzavModelMediaType;
  RIVOzavRequestInfo info;
  info.url = (configServer ? config.serverUrlConfig() : config.serverUrlCNC()) + path;
  info.method = std::string(row.method);
  info.requestContentType = row.method == "GET" ? std::string() : mediaType;
  info.responseContentType = mediaType;

  Json query = Json::object();
  const bool raw = row.query & kRIVOzavQueryRawValues;
  // Without kRIVOzavQueryRawValues, a number is sent as the decimal text of its value narrowed to
  // 32 bits, so multiple 3 becomes "3". With the flag it is sent as a JSON integer.
  auto number = [raw](int64_t v) { return raw ? Json(v) : Json(std::to_string(static_cast<int32_t>(v))); };
  if ((row.query & kRIVOzavQueryMeshType) && args.meshType) query["mesh_type"] = number(*args.meshType);
  if ((row.query & kRIVOzavQueryMultiple) && args.multiple) query["multiple"] = number(*args.multiple);
  if ((row.query & kRIVOzavQueryRepeats) && args.repeats) query["repeats"] = number(*args.repeats);
  // Sent as the text "true" or "false", not as a JSON boolean. send() reads it back from the query
  // to set modelReply's ack step.
  if (row.hasAck() && args.ack) query["ack"] = *args.ack ? "true" : "false";
  if ((row.query & kRIVOzavQueryReplyAfter) && args.replyAfter) query["reply_after"] = *args.replyAfter;
  info.queryParameters = std::move(query);

  info.headerParameters = platform::Headers{};
  // The header map is always present, even when empty, because send() dereferences it when logging
  // and when building the reply context.
  if (args.applicationCode) (*info.headerParameters)["ZuzozevApplicationCode"] = *args.applicationCode;

  info.body = row.requestClass
                  ? RIVOzavBaseApi::bodyDictForRequest(RIVOzavBaseApi::Body(request)).value_or(Json::object())
                  : Json::object();
  return info;
}

int64_t RIVOzavModelEndpoint::refuse(const Error& error, RIVOzavRequestHandler requestHandler,
                                     RIVOzavResponseHandler responseHandler) {
  // The queue id lets the refusal be removed like any request. The posted block delivers nothing
  // once processHttpRequest(id) reports the id gone; otherwise each given handler gets the error.
  const int64_t id = RIVOzavApiClient::addRequestToQueue();
  platform::RunLoop::main().post([id, error, requestHandler, responseHandler] {
    if (!RIVOzavApiClient::processHttpRequest(id)) return;
    if (requestHandler) requestHandler(id, error, nullptr);
    if (responseHandler) responseHandler(id, nullptr, error, nullptr);
  });
  return id;
}

int64_t RIVOzavModelEndpoint::send(const RIVOzavEndpointRow& row, const RIVOzavEndpointArgs& args,
                                   RIVOzavMessagePtr request, RIVOzavRequestHandler requestHandler,
                                   RIVOzavResponseHandler responseHandler) {
  std::optional<Error> refusal;
  std::optional<RIVOzavRequestInfo> info = requestInfo(row, args, request, refusal);
  if (!info) {
    logLine(row, "Request refused : " + refusal->localizedDescription());
    const bool fetch = row.shape == RIVOzavEndpointShape::OpcodeFetch;
    // An opcode fetch hears a refusal only through its response handler. Every other shape hears
    // it only through its request handler, matching how their replies arrive.
    return refuse(*refusal, fetch ? nullptr : std::move(requestHandler), fetch ? std::move(responseHandler) : nullptr);
  }

  logLine(row, "URL-" + info->url + "\n Method-" + info->method + "\n Query params-" + describe(info->queryParameters) +
                   "\n Body dict-" + describe(info->body) + "\n Header params-" + describe(*info->headerParameters) +
                   "\n Request content type-" +
                   (info->requestContentType->empty() ? std::string("(null)") : *info->requestContentType) +
                   "\n Response content type-" + *info->responseContentType);

  RIVOzavApiClient& client = clientFor(row.server);
  // The reply body is not parsed. Only the request handler gets the outcome, as an error and an
  // error reply.
  if (row.shape == RIVOzavEndpointShape::FireAndForget)
    return client.getResponseStringFromRequest(
        *info, [requestHandler](std::optional<Json>, std::optional<Error> error,
                                std::shared_ptr<RIVOzavErrorResponse> errorReply, std::optional<platform::HTTPResponse>,
                                int64_t id) {
          if (requestHandler) requestHandler(id, std::move(error), std::move(errorReply));
        });

  ReplyContext context;
  context.row = &row;
  context.requestHandler = std::move(requestHandler);
  context.responseHandler = std::move(responseHandler);
  const auto& query = *info->queryParameters;
  context.hasAck = query.contains("ack");
  // Read from the query rather than from args, so an ack argument on a row without the ack flag
  // counts as no ack.
  context.ackTrue = context.hasAck && query["ack"] == "true";
  // Config rows are always polled as multiple, CNC rows only when multiple exceeds 1. Multiple 1
  // or absent leaves it false, and multiple 3 sets it.
  context.isMultiple = row.server == RIVOzavEndpointServer::Config || (args.multiple && *args.multiple > 1);
  context.contentType = *info->responseContentType;
  context.headers = *info->headerParameters;
  const bool fetch = row.shape == RIVOzavEndpointShape::OpcodeFetch;
  // The context is moved into the completion, so the row pointer and handlers live until the
  // pipeline calls back.
  return client.getResponseDictionaryFromRequest(
      *info, [context = std::move(context), fetch](std::optional<Json> reply, std::optional<Error> error,
                                                   std::shared_ptr<RIVOzavErrorResponse> errorReply,
                                                   std::optional<platform::HTTPResponse> response, int64_t id) {
        if (fetch)
          fetchReply(context, reply, error, errorReply, response, id);
        else
          modelReply(context, reply, error, errorReply, response, id);
      });
}
