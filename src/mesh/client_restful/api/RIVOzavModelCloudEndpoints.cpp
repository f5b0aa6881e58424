/*
 * Adapts the mesh core's ModelCloudEndpoints interface to the endpoint engine. A model call is
 * matched to its table row by model and message. Its identity becomes path ids and the header
 * code, and its dictionary body becomes the row's request object. The engine's 64-bit handlers are
 * wrapped into the core's int-id handlers. sendPath serves three fixed operations through named
 * rows, using the user manager's current identity. valueOf turns reply objects back into
 * dictionaries.
 */
#include "mesh/client_restful/api/RIVOzavModelCloudEndpoints.hpp"

#include "mesh/client_restful/api/RIVOzavModelEndpoint.hpp"
#include "mesh/client_restful/impl/ZUZOzevUserManager.hpp"
#include "mesh/core/ModelBearer.hpp"

using platform::Error;
using platform::Json;
using platform::Value;

namespace {

// An empty id is no id: the engine refuses the call rather than send "//".
RIVOzavText idOf(const std::string& id) { return id.empty() ? RIVOzavText{} : RIVOzavText{id}; }

// Empty ids become absent here, so the engine's fillId refuses the call with
// kRIVOzavEndpointMissingId instead of building a path with an empty segment.
RIVOzavEndpointArgs argsOf(const CloudIdentity& identity, const std::string& deviceId) {
  RIVOzavEndpointArgs args;
  args.tenantId = idOf(identity.tenantId);
  args.siteId = idOf(identity.siteId);
  args.meshId = idOf(identity.meshId);
  args.deviceId = idOf(deviceId);
  args.applicationCode = identity.applicationCode;
  return args;
}

// Null when the row takes no request object. If the initialiser yields null for a row that does
// take one, requestInfo refuses the call with kRIVOzavEndpointNoRequestObject.
RIVOzavMessagePtr requestOf(const RIVOzavEndpointRow& row, const Value& body) {
  return row.requestClass ? RIVOzavBaseObject::initWithValues(row.requestClass(), platform::jsonFromValue(body))
                          : nullptr;
}

// The core's handlers take int ids, so the engine's 64-bit id is narrowed, and the error reply
// object is dropped.
RIVOzavRequestHandler requestFrom(ModelCloudEndpoints::RequestHandler handler) {
  return [handler](int64_t id, std::optional<Error> error, std::shared_ptr<RIVOzavErrorResponse>) {
    if (handler) handler(static_cast<int>(id), error);
  };
}

// The polling's outcome: its give-up as a TimeOut reply, another failure to
// the request handler, a reply object to the response handler.
RIVOzavResponseHandler responseFrom(ModelCloudEndpoints::RequestHandler onRequest,
                                    ModelCloudEndpoints::ResponseHandler onResponse) {
  return [onRequest, onResponse](int64_t id, RIVOzavMessagePtr object, std::optional<Error> error,
                                 std::shared_ptr<RIVOzavErrorResponse>) {
    const int restId = static_cast<int>(id);
    if (error) {
      // Giving up needs both the engine's timeout domain and its timeout code. Any other error,
      // including the same code from another domain, goes to the request handler.
      const bool gaveUp = error->domain == kRIVOzavTimeoutErrorDomain && error->code == kRIVOzavTimeoutErrorCode;
      if (gaveUp && onResponse)
        onResponse(restId, Value::Map{{"status", static_cast<int>(RestReplyStatus::TimeOut)}});
      else if (!gaveUp && onRequest)
        onRequest(restId, error);
      return;
    }
    // A success with no object never reaches a handler here. That covers a 202 whose body is not a
    // status link and a 200 without a body.
    if (object && onResponse) onResponse(restId, RIVOzavModelCloudEndpoints::valueOf(*object));
  };
}

}  // namespace

void RIVOzavModelCloudEndpoints::registerWithModels() {
  ModelBearer::sharedInstance().setEndpoints(std::make_shared<RIVOzavModelCloudEndpoints>());
  ModelBearer::sharedInstance().setBearerTypeSource(
      [] { return static_cast<int>(ZUZOzevUserManager::sharedInstance().bearerType()); });
}

CloudIdentity RIVOzavModelCloudEndpoints::identity() const {
  const auto& user = ZUZOzevUserManager::sharedInstance();
  CloudIdentity identity;
  // A missing tenant or site, or one without an id, leaves the id empty. argsOf then turns it into
  // an absent id, which ends in a MissingId refusal.
  if (user.tenant()) identity.tenantId = user.tenant()->tenantId().value_or("");
  if (user.site()) identity.siteId = user.site()->siteId().value_or("");
  identity.meshId = user.meshId();
  identity.applicationCode = user.applicationId();
  return identity;
}

int RIVOzavModelCloudEndpoints::send(const RestModelCall& call, RequestHandler requestHandler,
                                     ResponseHandler responseHandler) {
  const RIVOzavEndpointRow* row = RIVOzavModelEndpoint::rowForMessage(call.model, call.message);
  // When no row carries this model message, the call is refused asynchronously through the request
  // handler only. The caller still gets an id and hears of the failure later on the main loop.
  if (!row)
    return static_cast<int>(RIVOzavModelEndpoint::refuse(
        Error(kRIVOzavEndpointErrorDomain, kRIVOzavEndpointUnknownMessage,
              {{"NSLocalizedDescription", "No endpoint carries " + call.model + " " + call.message + "."}}),
        requestFrom(requestHandler), nullptr));
  RIVOzavEndpointArgs args = argsOf(call.identity, call.deviceId);
  // Mesh type is set only when the call gives one, while multiple, repeats and ack are copied as
  // they come. requestInfo sends each only if the row's query flags name it.
  if (call.meshType) args.meshType = *call.meshType;
  args.multiple = call.multiple;
  args.repeats = call.repeats;
  args.ack = call.ack;
  return static_cast<int>(RIVOzavModelEndpoint::send(*row, args, requestOf(*row, call.body),
                                                     requestFrom(requestHandler),
                                                     responseFrom(requestHandler, std::move(responseHandler))));
}

std::optional<int> RIVOzavModelCloudEndpoints::sendPath(const RestPathCall& call, RequestHandler requestHandler,
                                                        ResponseHandler responseHandler) {
  const CloudIdentity id = identity();
  switch (call.operation) {
    case RestPathCall::Operation::IssueOpcode: {
      const auto& row = RIVOzavModelEndpoint::row("RIVOzavOpcodeManagementApi", "issueOpcode");
      RIVOzavEndpointArgs args = argsOf(id, call.deviceId);
      // Both are fixed at one. No response handler is passed, so only the request handler hears of
      // the issue.
      args.multiple = 1;
      args.repeats = 1;
      return static_cast<int>(
          RIVOzavModelEndpoint::send(row, args, requestOf(row, call.body), requestFrom(requestHandler), nullptr));
    }
    case RestPathCall::Operation::RegisterResponseOpcode: {
      const auto& row = RIVOzavModelEndpoint::row("RIVOzavMeshConfigModelApi", "registerForReponseOpcode");
      return static_cast<int>(RIVOzavModelEndpoint::send(row, argsOf(id, {}), requestOf(row, call.body),
                                                         requestFrom(requestHandler),
                                                         responseFrom(requestHandler, std::move(responseHandler))));
    }
    case RestPathCall::Operation::FetchOpcodeMessages: {
      const auto& row = RIVOzavModelEndpoint::row("RIVOzavOpcodeManagementApi", "opcodeMessage");
      // The opcode id travels in the device-id slot, which requestInfo also uses to fill
      // {opcode_id}.
      RIVOzavEndpointArgs args = argsOf(id, call.opcodeId);
      if (call.replyAfter) args.replyAfter = Json(*call.replyAfter);
      // The fetch answers through one handler; a failed status without an
      // error becomes one, so that the caller hears of it.
      auto onReply = [requestHandler, responseHandler](int64_t restId, RIVOzavMessagePtr object,
                                                       std::optional<Error> error,
                                                       std::shared_ptr<RIVOzavErrorResponse>) {
        const int n = static_cast<int>(restId);
        // fetchReply reports a failed status as a null object with no error; this turns it into
        // kRIVOzavEndpointFailedStatus. Every outcome reaches requestHandler, and only a success
        // then reaches responseHandler.
        if (!error && !object)
          error = Error(kRIVOzavEndpointErrorDomain, kRIVOzavEndpointFailedStatus,
                        {{"NSLocalizedDescription", "The server refused the opcode fetch."}});
        if (requestHandler) requestHandler(n, error);
        if (!error && responseHandler) responseHandler(n, valueOf(*object));
      };
      // No request object and no engine request handler are given, so the caller hears everything
      // through onReply.
      return static_cast<int>(RIVOzavModelEndpoint::send(row, args, nullptr, nullptr, std::move(onReply)));
    }
  }
  return std::nullopt;
}

Value RIVOzavModelCloudEndpoints::valueOf(const RIVOzavBaseObject& object) {
  Value::Map map;
  // Fields are walked in descriptor order, and slot i holds field i's value. A slot of none of the
  // kinds below leaves its key out of the map.
  const auto fields = object.classDescriptor().fields;
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string key(fields[i].jsonKey);
    const auto& slot = object.slot(i);
    if (const auto* ordinal = std::get_if<int64_t>(&slot)) {
      map[key] = static_cast<long long>(*ordinal);
    } else if (const auto* json = std::get_if<Json>(&slot)) {
      map[key] = platform::valueFromJson(*json);
    } else if (const auto* nested = std::get_if<RIVOzavMessagePtr>(&slot)) {
      // A null nested object leaves its key out rather than mapping it to null. Null list elements
      // are skipped, so the array may be shorter than the list.
      if (*nested) map[key] = valueOf(**nested);
    } else if (const auto* list = std::get_if<RIVOzavMessageList>(&slot)) {
      Value::Array array;
      for (const auto& element : *list)
        if (element) array.push_back(valueOf(*element));
      map[key] = std::move(array);
    } else if (const auto* ordinals = std::get_if<std::vector<int64_t>>(&slot)) {
      Value::Array array(ordinals->begin(), ordinals->end());
      map[key] = std::move(array);
    }
  }
  return map;
}
