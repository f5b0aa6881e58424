#pragma once
// One request of RIVOzavApiClient between sending and delivery.
#include <cstdint>
#include <optional>
#include <string>

#include "mesh/client_restful/impl/RIVOzavApiClient.hpp"

struct RIVOzavApiClient::Prepared {
  int64_t requestId = 0;
  platform::URLRequest request;  // as sent: sealed on channel 1
  std::optional<std::string> responseContentType;
  int cachePolicy = 1;
  RIVOzavCompletion completion;
};
