#pragma once
// The cloud command record of a Wi-Fi fan: set state (opCode 11, the frame as
// hex text), delete (15) or reboot (17), addressed by the fan's MAC. The
// cloud sender maps it into the command envelope. A value; any thread.
#include <cstdint>
#include <optional>
#include <string>

struct WifiFanCommunication {
  static constexpr int kSetState = 11;
  static constexpr int kDelete = 15;
  static constexpr int kReboot = 17;
  static constexpr const char* kOnlyWifi = "ONLY_WI_FI";

  std::optional<int> opCode;
  std::optional<std::string> payload;
  std::optional<std::string> deviceUid;
  std::optional<std::string> provision1;
  std::optional<std::string> proision2;
  std::optional<std::string> sourceId;
  std::optional<std::string> destinationId;
  std::optional<double> timestamp;  // whole seconds since 1970, held as a floating value
};
