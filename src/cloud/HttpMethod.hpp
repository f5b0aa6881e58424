#pragma once
// What a request needs to be sent once more after its bearer token was
// renewed (a 401 reply): the kind of the re-send and the request's data.
#include <optional>
#include <string>

#include "cloud/CloudReply.hpp"
#include "platform/Bytes.hpp"
#include "platform/SecretJson.hpp"
#include "platform/SecureClear.hpp"

enum class HttpMethod { get, put, post, delete_, upload, getImage };

struct ResendRecord {
  HttpMethod kind = HttpMethod::get;
  std::string url{};
  std::optional<platform::SecretText> sentToken{};  // the bearer token the refused request carried
  std::optional<platform::Bytes> body{};  // put, post with a body, upload
  platform::Json parameters = platform::Json::object();  // post without a body
  // Exactly one completion is set, by the operation that is re-sent.
  CloudCompletion completion{};
  std::function<void(CloudReply, std::optional<long>)> stringCompletion{};  // getString
  std::function<void(std::optional<platform::Bytes>)> dataCompletion{};     // getData

  // The body and the parameters may carry a secret (a one-time code): they
  // are overwritten when let go, as the request's own body is.
  ~ResendRecord() {
    if (body) platform::clearBytes(*body);
    platform::clearJson(parameters);
  }
};
