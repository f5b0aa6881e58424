// The file-store and blacklist operations of RIVOzavMeshConfigApi.
#include "mesh/client_restful/api/RIVOzavMeshConfigApi.hpp"

using platform::Json;

namespace {

// The row has four path ids and a request body; its flag is true because blacklistDevice attaches
// the request object.
constexpr auto kBlacklistDevice = rivozavConfigTextRow(
    "blacklistDevice", "POST", "/blacklist/tenants/{tenant_id}/sites/{site_id}/meshes/{mesh_id}/devices/{device_id}",
    kRIVOzavConfigMediaType, true);
constexpr auto kGetFileInfo =
    rivozavConfigObjectRow("getFileInfo", "GET", "/tenants/{tenant_id}/file_metadata/{file_name}",
                           &RIVOzavCreateFileResponse::descriptor, kRIVOzavJsonMediaType, false);
// Unlike the other rows, getFile's row takes a second media type, octet-stream, after the flag.
constexpr auto kGetFile = rivozavConfigObjectRow("getFile", "GET", "/tenants/{tenant_id}/files/{file_name}",
                                                 &RIVOzavGetFileResponse::descriptor, kRIVOzavJsonMediaType, false,
                                                 kRIVOzavOctetStreamMediaType);
// The stored file is sent as octet-stream rather than in the configuration media type the other
// writes use.
constexpr auto kCreateFile =
    rivozavConfigObjectRow("createFile", "PUT", "/tenants/{tenant_id}/files/{file_name}",
                           &RIVOzavCreateFileResponse::descriptor, kRIVOzavOctetStreamMediaType, true);
constexpr auto kDeleteFile = rivozavConfigTextRow("deleteFile", "DELETE", "/tenants/{tenant_id}/files/{file_name}",
                                                  kRIVOzavJsonMediaType, false);

// The decimal text of a length given as a number or as digits.
std::optional<std::string> lengthText(const Json& value) {
  // Numbers are accepted only when whole and non-negative: 42 gives "42", while -1 or 3.5 fall
  // through to nullopt.
  if (value.is_number_unsigned() || (value.is_number_integer() && value.get<int64_t>() >= 0))
    return std::to_string(value.get<int64_t>());
  if (value.is_string()) {
    const auto& digits = value.get_ref<const std::string&>();
    // Digit strings are returned as given, leading zeros included, so "0042" stays "0042"; an
    // empty string or "12a" gives nullopt.
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos) return digits;
  }
  return std::nullopt;
}

}  // namespace

int64_t RIVOzavMeshConfigApi::blacklistDevice(const Text& applicationCode, const Text& tenantId, const Text& siteId,
                                              const Text& meshId, const Text& deviceId, const Value& action,
                                              const Value& validity,
                                              std::shared_ptr<RIVOzavBlacklistDeviceRequest> blacklistDeviceRequest,
                                              RIVOzavRequestHandler responseHandler) {
  // The four ids follow the path's tenant, site, mesh, device order.
  RIVOzavConfigCall call{applicationCode, {tenantId, siteId, meshId, deviceId}};
  call.query = {{"action", action}, {"validity", validity}};
  // The request is attached before the action check, so a refused call still carries it.
  call.request = std::move(blacklistDeviceRequest);
  // An absent or null action passes. An action such as "remove" sets the refusal, but send is
  // still called with it.
  if (action && !action->is_null() && *action != "add" && *action != "cancel")
    call.refusal = rivozavConfigError(kRIVOzavConfigErrorOutsideTable, "The action must be \"add\" or \"cancel\".");
  return kBlacklistDevice.send(std::move(call), std::move(responseHandler));
}

int64_t RIVOzavMeshConfigApi::getFileInfo(const Text& applicationCode, const Text& tenantId, const Text& fileName,
                                          RIVOzavResponseHandler responseHandler) {
  return kGetFileInfo.send({applicationCode, {tenantId, fileName}}, std::move(responseHandler));
}

int64_t RIVOzavMeshConfigApi::getFile(const Text& applicationCode, const Text& tenantId, const Text& fileName,
                                      RIVOzavResponseHandler responseHandler) {
  return kGetFile.send({applicationCode, {tenantId, fileName}}, std::move(responseHandler));
}

int64_t RIVOzavMeshConfigApi::createFile(const Text& applicationCode, const Value& contentLength, const Text& tenantId,
                                         const Text& fileName, const Value& overwrite, const Value& parentRev,
                                         const Value& deletionPolicy,
                                         std::shared_ptr<RIVOzavCreateFileRequest> createFileRequest,
                                         RIVOzavResponseHandler responseHandler) {
  RIVOzavConfigCall call{applicationCode, {tenantId, fileName}};
  call.query = {{"overwrite", overwrite}, {"parent_rev", parentRev}, {"deletion_policy", deletionPolicy}};
  // Without a length value, neither the check nor the header is added.
  if (contentLength && !contentLength->is_null()) {
    // A length unlike the bytes sent would break the request's framing.
    const Json* content = createFileRequest ? createFileRequest->content() : nullptr;
    std::optional<std::string> length = lengthText(*contentLength);
    // For 10 bytes of binary content, a contentLength of 12 gives "12" against "10" and a refusal.
    // "010" is refused too, because the texts differ. When the content is absent or not binary,
    // only the length's form is checked.
    if (!length || (content && content->is_binary() && *length != std::to_string(content->get_binary().size())))
      call.refusal =
          rivozavConfigError(kRIVOzavConfigErrorContentLength, "The content length is not the size of the content.");
    else
      call.headers["Content-Length"] = *length;
  }
  call.request = std::move(createFileRequest);
  return kCreateFile.send(std::move(call), std::move(responseHandler));
}

int64_t RIVOzavMeshConfigApi::deleteFile(const Text& applicationCode, const Text& tenantId, const Text& fileName,
                                         RIVOzavRequestHandler responseHandler) {
  return kDeleteFile.send({applicationCode, {tenantId, fileName}}, std::move(responseHandler));
}
