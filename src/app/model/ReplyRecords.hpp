#pragma once
// Small reply records: redirect replies, the IoT-hub error reply and the
// voice-assistant link list entry.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

// A reply that came back at a redirect address.
struct ValidatedResponse {
  std::string url;
};

struct ErrorResponse : ValidatedResponse {
  std::string error;
  std::string errorDescription;
};

// The error reply of the IoT-hub operation. Code 404103: the device is offline.
struct IotErrorResponse {
  static constexpr int64_t kDeviceOffline = 404103;

  std::optional<int64_t> code;
  std::optional<std::string> trackingId;
  std::optional<std::string> message;

  // Under the keys "code", "trackingId" and "message", each only when present;
  // decoding takes a field only when its value has the field's kind.
  nlohmann::ordered_json encode() const;
  static IotErrorResponse decode(const nlohmann::ordered_json& object);
};

// One entry of the voice-assistant link list.
struct AlexaUrl {
  std::optional<std::string> type;
  std::optional<std::string> url;
};
