/*
 * Checks the current bearer before each tenant file operation, then hands the operation to
 * RIVOzavMeshConfigApi. onRestBearer() reads the bearer type from ZUZOzevUserManager. On the REST
 * bearer the call goes straight through and the handler is moved along with it. Otherwise an error
 * is queued for the handler and nothing is sent.
 */
#include "mesh/client_restful/api/ConfigCloudApi.hpp"

#include "mesh/client_restful/api/RIVOzavMeshConfigApi.hpp"
#include "mesh/client_restful/impl/ZUZOzevUserManager.hpp"
#include "mesh/core/MeshError.hpp"
#include "platform/RunLoop.hpp"

namespace {

// False, after reporting the wrong bearer to whichever handler is given,
// while the bearer is Bluetooth.
bool onRestBearer(const char* operation, const RIVOzavResponseHandler& onObject, const RIVOzavRequestHandler& onText) {
  // Any bearer type other than 0 passes; type 0 is the one reported as the Bluetooth bearer.
  if (ZUZOzevUserManager::sharedInstance().bearerType() != 0) return true;
  // For the operation "getFile", the BearerType entry reads "BLE Bearer type does not support
  // getFile".
  platform::Error error(kMeshErrorDomain, kMeshErrorRefused,
                        {{"BearerType", std::string("BLE Bearer type does not support ") + operation},
                         {"NSLocalizedDescription", std::string(operation) + " needs the REST bearer."}});
  // The error is posted to the main run loop instead of being delivered inline, so the handler
  // runs only after the public method has returned.
  platform::RunLoop::main().post([error, onObject, onText] {
    // Only the handler that was given is called, with request id 0 and no reply object.
    if (onObject) onObject(0, nullptr, error, nullptr);
    if (onText) onText(0, error, nullptr);
  });
  return false;
}

}  // namespace

void ConfigCloudApi::getFileInfo(const Text& applicationCode, const Text& tenantId, const Text& fileName,
                                 RIVOzavResponseHandler responseHandler) {
  if (!onRestBearer("getFileInfo", responseHandler, nullptr)) return;
  RIVOzavMeshConfigApi::sharedInstance().getFileInfo(applicationCode, tenantId, fileName, std::move(responseHandler));
}

void ConfigCloudApi::getFile(const Text& applicationCode, const Text& tenantId, const Text& fileName,
                             RIVOzavResponseHandler responseHandler) {
  if (!onRestBearer("getFile", responseHandler, nullptr)) return;
  RIVOzavMeshConfigApi::sharedInstance().getFile(applicationCode, tenantId, fileName, std::move(responseHandler));
}

void ConfigCloudApi::createFile(const Text& applicationCode, const Value& contentLength, const Text& tenantId,
                                const Text& fileName, const Value& overwrite, const Value& parentRev,
                                const Value& deletionPolicy, const platform::Bytes& fileData,
                                RIVOzavResponseHandler responseHandler) {
  if (!onRestBearer("createFile", responseHandler, nullptr)) return;
  // The raw bytes are wrapped as a JSON binary value in the create-file request body; every other
  // argument passes through in the caller's order.
  RIVOzavMeshConfigApi::sharedInstance().createFile(
      applicationCode, contentLength, tenantId, fileName, overwrite, parentRev, deletionPolicy,
      RIVOzavCreateFileRequest::initWithcontent(platform::Json::binary(fileData)), std::move(responseHandler));
}

void ConfigCloudApi::uploadFile(const Text& applicationCode, const Value& contentLength, const Text& tenantId,
                                const Text& fileName, const Value& overwrite, const Value& parentRev,
                                const Value& deletionPolicy, const platform::Bytes& fileData,
                                RIVOzavResponseHandler responseHandler) {
  // There is no bearer check here because createFile() does it, so a wrong-bearer error from an
  // upload names "createFile".
  createFile(applicationCode, contentLength, tenantId, fileName, overwrite, parentRev, deletionPolicy, fileData,
             std::move(responseHandler));
}

void ConfigCloudApi::deleteFile(const Text& applicationCode, const Text& tenantId, const Text& fileName,
                                RIVOzavRequestHandler responseHandler) {
  if (!onRestBearer("deleteFile", nullptr, responseHandler)) return;
  RIVOzavMeshConfigApi::sharedInstance().deleteFile(applicationCode, tenantId, fileName, std::move(responseHandler));
}
