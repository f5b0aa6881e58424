#pragma once
// The cloud bearer as the model interfaces see it: one call per model
// message, made by the mesh cloud client, which implements this interface
// and registers it with ModelBearer. The model interfaces sit above the
// cloud client, and the cloud client must not include them, so the seam
// lives here in the mesh core, below both.
//
// A call names the model and message (the path is
// "/tenants/{tenant_id}/sites/{site_id}/meshes/{mesh_id}/devices/{device_id}/models/<model>/messages/<message>"
// under the command-and-control server), the HTTP method, the query values
// and the request object's dictionary (null when the message has none).
// The reply is the reply object's dictionary: "status" (0 Pending,
// 1 Completed, 2 TimeOut, as a number or its name), the reply's array of
// payload objects under the key the model names, enumerated fields as their
// ordinals. An accepted request whose polling gives up reaches the response
// handler as a TimeOut reply.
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

// A call outside the model messages: the extension model's vendor
// messages (issued to a device, fetched by opcode) and its response-opcode
// registration on the configuration server. The cloud client fills in the
// tenant, site and mesh.
struct RestPathCall {
  enum class Operation { IssueOpcode, FetchOpcodeMessages, RegisterResponseOpcode };
  Operation operation = Operation::IssueOpcode;
  std::string deviceId;                  // IssueOpcode: decimal
  std::string opcodeId;                  // FetchOpcodeMessages: decimal
  std::optional<long long> replyAfter;   // FetchOpcodeMessages: seconds since 1970 UTC
  platform::Value body;                  // the request object's dictionary (IssueOpcode, RegisterResponseOpcode)
};

enum class RestReplyStatus { Pending = 0, Completed = 1, TimeOut = 2 };

class ModelCloudEndpoints {
 public:
  // (REST request id, error): an error when the request failed; called with
  // none once a request succeeded, and again with an error when the polling
  // of an accepted request fails for another reason than its time-out.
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
