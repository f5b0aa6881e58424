#pragma once
// The error body of a failed HTTP reply ({"status_code", "errors"}) and one
// reported error ({"error_code", "message"}). The request pipeline builds an
// RIVOzavErrorResponse from every failed reply that carried a JSON object
// and hands it on unchanged; nothing in the client reads its fields.
#include "mesh/client_restful/models/RIVOzavBaseObject.hpp"

class RIVOzavErrorInfo : public RIVOzavMessage<RIVOzavErrorInfo> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavErrorInfo> initWitherrorCode(std::optional<platform::Json> errorCode,
                                                             std::optional<platform::Json> message);
  RIVOZAV_VALUE_FIELD(errorCode, ErrorCode, 0)
  RIVOZAV_VALUE_FIELD(message, Message, 1)
};

// Plain variant: "status_code" is kept exactly as received, a JSON null
// included; "errors" holds every element's RIVOzavErrorInfo.
class RIVOzavErrorResponse : public RIVOzavMessage<RIVOzavErrorResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavErrorResponse> initWithstatusCode(
      std::optional<platform::Json> statusCode, const std::vector<std::shared_ptr<RIVOzavErrorInfo>>& errors);
  RIVOZAV_VALUE_FIELD(statusCode, StatusCode, 0)
  std::vector<std::shared_ptr<RIVOzavErrorInfo>> errors() const;
  void setErrors(const std::vector<std::shared_ptr<RIVOzavErrorInfo>>& errors) {
    setListAt(1, rivozavMessageList(errors));
  }
};

// Elements of a payload list, in their class.
template <typename T>
std::vector<std::shared_ptr<T>> rivozavElements(const RIVOzavMessageList& list) {
  std::vector<std::shared_ptr<T>> out;
  out.reserve(list.size());
  for (const auto& e : list)
    if (auto typed = std::dynamic_pointer_cast<T>(e)) out.push_back(std::move(typed));
  return out;
}
