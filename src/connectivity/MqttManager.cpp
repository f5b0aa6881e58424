/*
 * Builds the JSON command envelopes for switch boards, Wi-Fi fans and the gateway and hands them
 * to the Internet handler. Each envelope carries its payload as compact JSON text, so the payload
 * is built first and written with payloadText. Single commands take their board out of a pending
 * master first; lists go to the master on/off sender with only the objects that can be sent.
 */
#include "connectivity/MqttManager.hpp"

#include <cmath>
#include <cstdio>

#include "cache/CacheManager.hpp"
#include "connectivity/CommandCheck.hpp"
#include "connectivity/InternetCommunicationHandler.hpp"
#include "connectivity/SwitchFrames.hpp"
#include "platform/RunLoop.hpp"

namespace {

using platform::Json;

constexpr int64_t kSource = 1;  // "src": the phone
// Two lowercase hex digits per byte: 0x0a becomes "0a".
constexpr const char* kHexFormat = "%02hhx";

// Compact JSON text of the payload; the empty text when it cannot be written
// (a text member that is not UTF-8).
std::string payloadText(const Json& payload) {
  try {
    return payload.dump();
  } catch (const Json::exception&) {
    return "";
  }
}

std::string joinedHex(const platform::Bytes& bytes) {
  std::string text;
  for (const auto& pair : MqttManager::hexString(bytes, kHexFormat)) text += pair;
  return text;
}

}  // namespace

// Rounds to the nearest whole second, halves away from zero: 12.5 gives 13.
int64_t MqttManager::timeStamp() { return std::llround(platform::RunLoop::main().now()); }

std::string MqttManager::gatewayMac() {
  // No cached gateway gives the empty text.
  return CacheManager::shared().fetchGatewayMac(kGatewayDeviceId).value_or("");
}

std::vector<std::string> MqttManager::hexString(const platform::Bytes& bytes, const char* format) {
  std::vector<std::string> out;
  out.reserve(bytes.size());
  for (uint8_t byte : bytes) {
    char text[16];
    // snprintf returns the length the text would need, so it is clamped to the buffer's 15 usable
    // characters; a negative result gives an empty entry.
    int n = std::snprintf(text, sizeof text, format, byte);
    out.emplace_back(text, n > 0 ? std::min<size_t>(static_cast<size_t>(n), sizeof text - 1) : 0);
  }
  return out;
}

Json MqttManager::makeCommandJSON(const ControlObject& object) {
  // A command without a device id builds nothing and is never given a payload.
  if (!object.deviceID) return Json::object();
  Json payload = Json::object();
  payload["OC"] = 1;
  payload["SID"] = kGatewayDeviceId;
  payload["DID"] = *object.deviceID;
  payload["DT"] = 1;
  // The switch frame is built from the switch number and status, with 0 for either when absent,
  // and written as one run of hex pairs.
  payload["PL"] = joinedHex(SwitchFrames::command(object.withSwitch.value_or(0), static_cast<uint8_t>(object.status.value_or(0))));
  payload["TS"] = timeStamp();
  payload["P1"] = "";
  payload["MAC"] = gatewayMac();

  Json envelope = Json::object();
  envelope["deviceUid"] = object.deviceUid.value_or("");
  envelope["DID"] = *object.deviceID;
  envelope["src"] = kSource;
  envelope["opType"] = "command";
  envelope["entityType"] = object.entityType.value_or("");
  envelope["payload"] = payloadText(payload);
  return envelope;
}

void MqttManager::sendCommand(const ControlObject& object) {
  if (dropUnsendableCommand(object, "cloud")) return;
  // A query neither takes its board out of a pending master nor shows the progress view; any other
  // command does both.
  bool isQuery = object.typeOfCommand == CommandModeType::query;
  auto& sender = InternetCommunicationHandler::shared();
  if (!isQuery) sender.supersedePending(*object.deviceID);
  sender.sendCommand(makeCommandJSON(object), !isQuery);
}

void MqttManager::sendCommandList(const std::vector<ControlObject>& objects, bool showStatus) {
  std::vector<Json> envelopes;
  std::vector<ControlObject> sent;
  for (const auto& object : objects) {
    if (dropUnsendableCommand(object, "cloud")) continue;
    envelopes.push_back(makeCommandJSON(object));
    sent.push_back(object);
  }
  InternetCommunicationHandler::shared().sendMasterOnOff(std::move(envelopes), std::move(sent), showStatus);
}

Json MqttManager::makeWifiFanJSON(const WifiFanCommunication& command, bool withFrame) {
  Json payload = Json::object();
  if (command.opCode)
    payload["OC"] = *command.opCode;
  else
    payload["OC"] = "";
  payload["DT"] = 2;
  payload["SID"] = "";
  payload["DID"] = command.destinationId.value_or("");
  payload["MAC"] = "";
  if (withFrame) {
    payload["PL"] = command.payload.value_or("");
    payload["TS"] = timeStamp();
  } else {
    // Without a frame the time stamp is written as a real number instead of an integer, and "PL"
    // is left out.
    payload["TS"] = static_cast<double>(timeStamp());
  }
  payload["P1"] = "";

  Json envelope = Json::object();
  envelope["deviceUid"] = command.deviceUid.value_or("");
  envelope["src"] = kSource;
  envelope["entityType"] = "WifiFan";
  envelope["opType"] = "command";
  envelope["payload"] = payloadText(payload);
  return envelope;
}

void MqttManager::sendWifiFanCommand(const WifiFanCommunication& command) {
  InternetCommunicationHandler::shared().sendCommand(makeWifiFanJSON(command, false), false);
}

void MqttManager::sendWifiFanCommand(const WifiFanCommunication& command, bool quiet) {
  auto& sender = InternetCommunicationHandler::shared();
  Json envelope = makeWifiFanJSON(command, true);
  // A reboot envelope is posted twice; neither post shows the progress view.
  if (command.opCode == WifiFanCommunication::kReboot) {
    sender.sendCommand(envelope, false);
    sender.sendCommand(envelope, false);
  } else if (command.opCode == WifiFanCommunication::kSetState) {
    sender.sendCommand(envelope, !quiet);
  } else {
    sender.sendCommand(envelope, false);
  }
}

Json MqttManager::makeGatewayJSON(const std::optional<std::string>& gatewayUid, int64_t operationCode) {
  Json payload = Json::object();
  payload["OC"] = operationCode;
  payload["SID"] = kGatewayDeviceId;
  payload["DID"] = 0;
  // The state request names the device type under "DTB", the delete request under "DT".
  payload[operationCode == 4 ? "DTB" : "DT"] = 1;
  payload["PL"] = "";
  payload["TS"] = timeStamp();
  payload["P1"] = "";
  payload["MAC"] = gatewayMac();

  Json envelope = Json::object();
  envelope["deviceUid"] = gatewayUid.value_or("");
  envelope["src"] = kSource;
  envelope["opType"] = "command";
  envelope["entityType"] = "SmartGateway";
  envelope["payload"] = payloadText(payload);
  return envelope;
}

void MqttManager::sendGatewayCommand(const std::optional<std::string>& gatewayUid) {
  InternetCommunicationHandler::shared().sendCommand(makeGatewayJSON(gatewayUid, 4), false);
}

void MqttManager::sendGatewayDeleteCommand(const std::optional<std::string>& gatewayUid) {
  InternetCommunicationHandler::shared().sendCommand(makeGatewayJSON(gatewayUid, 8), false);
}
