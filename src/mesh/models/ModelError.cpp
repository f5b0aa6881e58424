/*
 * Builds the errors that model interfaces pass to failure blocks, all in the mesh domain, with the
 * operation's name added to the per-check user information.
 */
#include "mesh/models/ModelError.hpp"

platform::Error modelArgumentError(long long code, const std::string& model, const std::string& method,
                                   platform::Value::Map checks) {
  // A check that already uses this key is overwritten by the method name.
  checks[model + " Model Method"] = method;
  return platform::Error(kMeshErrorDomain, code, std::move(checks));
}

platform::Error bearerUnavailableError(const std::string& model, const std::string& method,
                                       const std::string& reason) {
  return modelArgumentError(kModelErrorBearerUnavailable, model, method, {{"bearer", reason}});
}
