#pragma once
// The command envelopes that travel through the cloud to the gateway or a
// Wi-Fi device: a JSON object naming the target, with a second JSON object,
// the payload, written as compact text inside it. A switch board's payload
// carries the same ten-byte switch frame as the Bluetooth road, as hex text.
//
// No state; every operation is static and runs on the main thread. "TS" is
// the main run loop's clock in whole seconds (halves away from zero); "MAC"
// is the cached gateway's (mesh device id 32768) MAC address, read once per
// envelope, the empty text when the cache is not open or holds no gateway.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/model/ControlObject.hpp"
#include "app/model/WifiFanCommunication.hpp"
#include "platform/Bytes.hpp"
#include "platform/Json.hpp"

class MqttManager {
 public:
  static constexpr int64_t kGatewayDeviceId = 32768;

  // The switch-board envelope (six members); an empty object for a command
  // without a device id.
  static platform::Json makeCommandJSON(const ControlObject& object);
  // One command, with the progress view unless it is a query; a command that
  // cannot be sent (see CommandCheck) is dropped. Any other than a query
  // takes its board out of a pending master's later passes.
  static void sendCommand(const ControlObject& object);
  // One envelope per sendable object, in order, handed with those objects to
  // the master on/off sender; unsendable objects are dropped, never posted as
  // empty objects.
  static void sendCommandList(const std::vector<ControlObject>& objects, bool showStatus);

  // Wi-Fi fan commands: without a frame (delete, reboot), and with a frame
  // ("PL"); `quiet` is the caller's flag that keeps the progress view off for
  // a frame command (operation code 11).
  static platform::Json makeWifiFanJSON(const WifiFanCommunication& command, bool withFrame);
  static void sendWifiFanCommand(const WifiFanCommunication& command);
  static void sendWifiFanCommand(const WifiFanCommunication& command, bool quiet);

  // The gateway's requests: operation code 4 (its state) and 8 (delete).
  static platform::Json makeGatewayJSON(const std::optional<std::string>& gatewayUid, int64_t operationCode);
  static void sendGatewayCommand(const std::optional<std::string>& gatewayUid);
  static void sendGatewayDeleteCommand(const std::optional<std::string>& gatewayUid);

  // `format` applied to each byte in order ("%02hhx" everywhere).
  static std::vector<std::string> hexString(const platform::Bytes& bytes, const char* format);

  // The current time stamp and the cached gateway MAC address.
  static int64_t timeStamp();
  static std::string gatewayMac();
};
