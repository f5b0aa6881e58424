#pragma once
// Small reply records: redirect replies, the IoT-hub error reply and the
// voice-assistant link list entry.
#include <cstdint>
#include <optional>
#include <string>

// A reply that came back at a redirect address.
struct ValidatedResponse {
  std::string url;
};

struct ErrorResponse : ValidatedResponse {
  std::string error;
  std::string errorDescription;
};

// The error reply of the IoT-hub operation.
struct IotErrorResponse {
  std::optional<int64_t> code;
  std::optional<std::string> trackingId;
  std::optional<std::string> message;
};

// One entry of the voice-assistant link list.
struct AlexaUrl {
  std::optional<std::string> type;
  std::optional<std::string> url;
};
