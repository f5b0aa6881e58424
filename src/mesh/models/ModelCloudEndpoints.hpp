#pragma once
// The cloud bearer as the model interfaces see it: one call per model
// message, made by the mesh cloud client, which implements this interface
// and registers it with ModelBearer. The model interfaces sit above the
// cloud client's core but are built before its endpoints, so they reach them
// only through this seam.
//
// A call names the model and message (the path is
// "/tenants/{tenant_id}/sites/{site_id}/meshes/{mesh_id}/devices/{device_id}/models/<model>/messages/<message>"
// under the command-and-control server), the HTTP method, the query values
// and the request object's dictionary (null when the message has none).
// The reply is the parsed JSON object of the message's reply: "status"
// (0 Pending, 1 Completed, 2 TimeOut, as a number or its name) and the
// reply's array of payload objects under the key the model names.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/Error.hpp"
#include "platform/Value.hpp"

struct CloudIdentity {
  std::string tenantId;
  std::string siteId;
  std::string meshId;
  std::string applicationCode;  // sent as the header "ZuzozevApplicationCode"
};

struct RestModelCall {
  CloudIdentity identity;
  std::string deviceId;  // decimal
  std::string model;     // "power"
  std::string message;   // "set_state"
  std::string method;    // "GET" or "POST"
  std::optional<int> meshType;  // the model interfaces send none
  int multiple = 1;
  int repeats = 1;
  std::optional<bool> ack;  // only for messages with an acknowledged form
  platform::Value body;     // the request object's dictionary, or null

  std::string path() const {
    return "/tenants/" + identity.tenantId + "/sites/" + identity.siteId + "/meshes/" + identity.meshId +
           "/devices/" + deviceId + "/models/" + model + "/messages/" + message;
  }
};

// A call outside the model messages (the extension model's vendor messages,
// response-opcode registration and reply fetch): a path under the
// command-and-control or the configuration server, its query values and
// body.
struct RestPathCall {
  enum class Server { CommandAndControl, Configuration };
  Server server = Server::CommandAndControl;
  std::string method;  // "GET" or "POST"
  std::string path;    // "/tenants/..."
  std::map<std::string, std::string> query;
  platform::Value body;
};

enum class RestReplyStatus { Pending = 0, Completed = 1, TimeOut = 2 };

class ModelCloudEndpoints {
 public:
  // (REST request id, error): an error when the request failed; called with
  // none once a request succeeded.
  using RequestHandler = std::function<void(int, const std::optional<platform::Error>&)>;
  // (REST request id, reply): the final reply of an acknowledged request.
  using ResponseHandler = std::function<void(int, const platform::Value&)>;

  virtual ~ModelCloudEndpoints() = default;
  // The cloud user context's tenant, site, mesh and application code.
  virtual CloudIdentity identity() const = 0;
  // Sends one model message; returns the REST request id (1, 2, 3 ...).
  virtual int send(const RestModelCall& call, RequestHandler requestHandler, ResponseHandler responseHandler) = 0;
  // Sends a call outside the model messages; nullopt when these endpoints
  // cannot carry it (nothing was sent).
  virtual std::optional<int> sendPath(const RestPathCall& /*call*/, RequestHandler /*requestHandler*/,
                                      ResponseHandler /*responseHandler*/) {
    return std::nullopt;
  }
};
