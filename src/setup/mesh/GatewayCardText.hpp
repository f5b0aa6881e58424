#pragma once
// The texts of a gateway's card in the gateway list: its mesh id in
// hexadecimal and, when the gateway answered a request, the time and the
// answer. Values only; any thread.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace gateway_card {

// "DeviceId : 0x8000" for 32768; "DeviceId : 0x0" without an id.
std::string idText(std::optional<int64_t> deviceId);

// "dd/MM/yyyy HH:mm:ss : 0x" + the response, at `now` local time; nothing
// for an empty response.
std::optional<std::string> statusText(std::time_t now, const std::string& response);

}  // namespace gateway_card
