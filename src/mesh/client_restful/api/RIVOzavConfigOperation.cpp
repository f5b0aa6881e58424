/*
 * Both send overloads funnel into dispatch and differ only in which of its two handlers they set.
 * dispatch first fills the row's path from the call's ids and checks for refusals. A refused call
 * gets a fresh sequence number, and its handler is posted to the main run loop. Otherwise dispatch
 * builds a RIVOzavRequestInfo from the shared config and logs it, with binary values shortened. It
 * then hands the request to the client for the configuration base path, using the string call for
 * text rows and the dictionary call for rows with a reply class.
 */
#include "mesh/client_restful/api/RIVOzavConfigOperation.hpp"

#include "mesh/client_restful/api/common/RIVOzavBaseApi.hpp"
#include "mesh/client_restful/impl/NSErrorStatusCode.hpp"
#include "mesh/client_restful/impl/RIVOzavConfig.hpp"
#include "mesh/client_restful/impl/RIVOzavFileLogger.hpp"
#include "platform/RunLoop.hpp"

using platform::Error;
using platform::Json;

namespace {

// File content stands in a log line as its size only.
Json configLoggable(const Json& value) {
  // A 3-byte binary value becomes the string "<3 bytes>".
  if (value.is_binary()) return "<" + std::to_string(value.get_binary().size()) + " bytes>";
  // Scalars are returned unchanged.
  if (!value.is_structured()) return value;
  // An object or array of the same kind is rebuilt by recursion, so binary values nested at any
  // depth are also replaced.
  Json out = value.is_object() ? Json::object() : Json::array();
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (value.is_object())
      out[it.key()] = configLoggable(it.value());
    else
      out.push_back(configLoggable(it.value()));
  }
  return out;
}

std::string configText(const Json& value) {
  // An indent of -1 gives a single line. error_handler_t::replace substitutes invalid UTF-8
  // instead of throwing, so logging cannot fail on odd bytes.
  return configLoggable(value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

void configLog(std::string_view operation, const std::string& message) {
  RIVOzavFileLogger::sharedInstance().log(rivozavSourceFileName(__FILE__), kRIVOzavLogDebug, operation, __LINE__,
                                          message);
}

// Only these four codes count as success; 203 or 206, for example, fail.
bool configSucceeded(long status) { return status == 200 || status == 201 || status == 202 || status == 204; }

// The path with each placeholder replaced by the next id, escaped; none when
// an id is missing (`missing` then names its placeholder).
std::optional<std::string> filledPath(std::string_view pattern, const std::vector<std::optional<std::string>>& ids,
                                      std::string& missing) {
  std::string path;
  size_t next = 0;
  size_t at = 0;
  // Example: the pattern "/tenants/{tenant_id}/sites/{site_id}" with ids {"t1","s2"} gives
  // "/tenants/" + escaped "t1" + "/sites/" + escaped "s2". With ids {"t1"} alone, it gives none
  // and sets missing to "site_id".
  while (at < pattern.size()) {
    size_t open = pattern.find('{', at);
    if (open == std::string_view::npos) break;
    size_t close = pattern.find('}', open);
    path.append(pattern.substr(at, open - at));
    // When there are fewer ids than placeholders, the id is treated as absent. Extra ids beyond
    // the last placeholder are ignored.
    const auto& id = next < ids.size() ? ids[next] : std::nullopt;
    ++next;
    if (!id || id->empty()) {
      missing = std::string(pattern.substr(open + 1, close - open - 1));
      return std::nullopt;
    }
    // The id is wrapped in Json because that is the type escapeValue takes.
    path += RIVOzavApiClient::escapeValue(Json(*id));
    at = close + 1;
  }
  // This appends the text after the last placeholder, such as "/state", or the whole pattern when
  // it has no placeholder.
  path.append(pattern.substr(at));
  return path;
}

}  // namespace

// The description goes under NSLocalizedDescription, which is what localizedDescription() later
// shows in the log and to the handler.
Error rivozavConfigError(RIVOzavConfigErrorCode code, const std::string& description) {
  return Error(kRIVOzavConfigErrorDomain, code, {{"NSLocalizedDescription", description}});
}

int64_t RIVOzavConfigOperation::send(RIVOzavConfigCall call, RIVOzavResponseHandler responseHandler) const {
  return dispatch(std::move(call), std::move(responseHandler), nullptr);
}

int64_t RIVOzavConfigOperation::send(RIVOzavConfigCall call, RIVOzavRequestHandler responseHandler) const {
  return dispatch(std::move(call), nullptr, std::move(responseHandler));
}

int64_t RIVOzavConfigOperation::dispatch(RIVOzavConfigCall call, RIVOzavResponseHandler onObject,
                                         RIVOzavRequestHandler onText) const {
  std::string missing;
  std::optional<std::string> path = filledPath(this->path, call.ids, missing);
  // A refusal set by the caller takes precedence. Only the first failing check is reported, so a
  // call with both a refusal and a missing id reports the caller's refusal.
  std::optional<Error> refusal = std::move(call.refusal);
  if (!refusal && !path)
    refusal = rivozavConfigError(kRIVOzavConfigErrorMissingId, "The " + missing + " of the path is missing.");
  // This check applies only to rows marked takesRequest.
  if (!refusal && takesRequest && !call.request)
    refusal = rivozavConfigError(kRIVOzavConfigErrorNoRequestObject, "The request object is missing or was refused.");
  if (refusal) {
    // A refused call still draws an id from the client's sequence, so the id returned here is the
    // one its handler later receives.
    const int64_t id = RIVOzavApiClient::getNextRequestSequenceNumber();
    configLog(name, "Refused before sending: " + refusal->localizedDescription());
    // The handler is posted rather than called, so it runs after send has returned. Both handlers
    // are tested because each overload sets only one.
    platform::RunLoop::main().post([id, error = *refusal, onObject, onText] {
      if (onObject) onObject(id, nullptr, error, nullptr);
      if (onText) onText(id, error, nullptr);
    });
    return id;
  }

  const auto& config = RIVOzavConfig::sharedInstance();
  RIVOzavRequestInfo info;
  // The URL uses the server URL, while the client below is chosen by the base path.
  info.url = config.serverUrlConfig() + *path;
  info.method = std::string(method);
  // Rows that take no request send an empty object as their body.
  info.body = takesRequest ? RIVOzavBaseApi::bodyDictForRequest(call.request) : Json::object();
  Json query = Json::object();
  // Query entries whose value is absent or JSON null are left out entirely.
  for (auto& [key, value] : call.query)
    if (value && !value->is_null()) query[key] = std::move(*value);
  info.queryParameters = std::move(query);
  platform::Headers headers = std::move(call.headers);
  // The application code overwrites any header of the same name already in call.headers.
  if (call.applicationCode) headers["ZuzozevApplicationCode"] = *call.applicationCode;
  info.headerParameters = headers;
  info.requestContentType = std::string(requestContentType);
  info.responseContentType = std::string(responseContentType);

  // This copy of the headers exists only for the log line.
  Json headerText = Json::object();
  for (const auto& [key, value] : headers) headerText[key] = value;
  configLog(name, "URL-" + info.url + "\n Method-" + info.method + "\n Query params-" +
                      configText(*info.queryParameters) + "\n Body dict-" +
                      configText(info.body ? *info.body : Json(nullptr)) + "\n Header params-" +
                      configText(headerText) + "\n Request content type-" + *info.requestContentType +
                      "\n Response content type-" + *info.responseContentType);

  auto& client = RIVOzavApiClient::sharedRestLibInstanceForURL(config.basePathConfig());
  // Text rows ignore the reply and the status and forward only the error and the error reply.
  if (!replyClass) {
    return client.getResponseStringFromRequest(info, [onText](std::optional<Json>, std::optional<Error> error,
                                                              std::shared_ptr<RIVOzavErrorResponse> errorReply,
                                                              std::optional<platform::HTTPResponse>, int64_t id) {
      if (onText) onText(id, std::move(error), std::move(errorReply));
    });
  }
  // replyClass is called once here, and the descriptor's address is captured for the callback.
  const auto* replyDescriptor = &replyClass();
  const std::string_view operation = name;
  return client.getResponseDictionaryFromRequest(
      info, [onObject, replyDescriptor, operation](std::optional<Json> reply, std::optional<Error> error,
                                                   std::shared_ptr<RIVOzavErrorResponse> errorReply,
                                                   std::optional<platform::HTTPResponse> response, int64_t id) {
        if (error) {
          configLog(operation, "Error received with status " + std::to_string(statusCode(*error)) +
                                   " and description : " + error->localizedDescription());
          if (onObject) onObject(id, nullptr, std::move(error), std::move(errorReply));
          return;
        }
        // A missing response gives status 0, which is treated as a failure.
        const long status = response ? response->statusCode : 0;
        if (!configSucceeded(status)) {
          configLog(operation, "Error received with status " + std::to_string(status) + " and description : (null)");
          // A non-success status without a transport error reaches the handler with neither an
          // object nor an error, only the error reply.
          if (onObject) onObject(id, nullptr, std::nullopt, std::move(errorReply));
          return;
        }
        configLog(operation, "Success with status " + std::to_string(status) +
                                 " and data : " + (reply ? configText(*reply) : std::string("(null)")));
        // An absent reply is passed to initWithValues as JSON null.
        RIVOzavMessagePtr object = RIVOzavBaseObject::initWithValues(*replyDescriptor, reply.value_or(Json(nullptr)));
        if (onObject) onObject(id, std::move(object), std::nullopt, std::move(errorReply));
      });
}
