#pragma once
// The tenant file store for callers of the mesh library, while its bearer is
// the REST bearer: each operation hands its arguments, in order, to the
// matching operation of RIVOzavMeshConfigApi and forwards every outcome to
// the caller's handler. Under the Bluetooth bearer nothing is sent and the
// handler gets the wrong-bearer error (domain "did.avo.dizi", code 1012,
// "BearerType" naming the operation) with request id 0.
//
// Holds nothing of its own; used on the main thread, where its handlers run.
#include <optional>
#include <string>

#include "mesh/client_restful/api/common/RIVOzavRespLinkHandler.hpp"
#include "mesh/core/ZUZozevApi.hpp"
#include "platform/Bytes.hpp"

class ConfigCloudApi : public ZUZozevApi {
 public:
  using Text = std::optional<std::string>;
  using Value = std::optional<platform::Json>;

  void getFileInfo(const Text& applicationCode, const Text& tenantId, const Text& fileName,
                   RIVOzavResponseHandler responseHandler);
  void getFile(const Text& applicationCode, const Text& tenantId, const Text& fileName,
               RIVOzavResponseHandler responseHandler);
  void createFile(const Text& applicationCode, const Value& contentLength, const Text& tenantId, const Text& fileName,
                  const Value& overwrite, const Value& parentRev, const Value& deletionPolicy,
                  const platform::Bytes& fileData, RIVOzavResponseHandler responseHandler);
  // The same request as createFile().
  void uploadFile(const Text& applicationCode, const Value& contentLength, const Text& tenantId, const Text& fileName,
                  const Value& overwrite, const Value& parentRev, const Value& deletionPolicy,
                  const platform::Bytes& fileData, RIVOzavResponseHandler responseHandler);
  void deleteFile(const Text& applicationCode, const Text& tenantId, const Text& fileName,
                  RIVOzavRequestHandler responseHandler);
};
