/*
 * Builds the two texts of a gateway card: the mesh id as uppercase hexadecimal, and a local-time
 * stamp followed by the gateway's answer.
 */
#include "setup/mesh/GatewayCardText.hpp"

#include <cstdio>

namespace gateway_card {

std::string idText(std::optional<int64_t> deviceId) {
  char hex[24];
  // The id is cast to unsigned before formatting. A negative id therefore prints as its
  // sixteen-digit two's-complement form, which still fits the 24-byte buffer.
  std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(deviceId.value_or(0)));
  return std::string("DeviceId : 0x") + hex;
}

std::optional<std::string> statusText(std::time_t now, const std::string& response) {
  if (response.empty()) return std::nullopt;
  std::tm local{};
  localtime_r(&now, &local);
  char when[32];
  std::strftime(when, sizeof when, "%d/%m/%Y %H:%M:%S", &local);
  return std::string(when) + " : 0x" + response;
}

}  // namespace gateway_card
