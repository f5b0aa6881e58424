/*
 * Sends command envelopes to the cloud and turns each answer into dispatched payloads, toasts or
 * notifications. Every request captures a weak copy of alive_, so an answer that arrives after the
 * handler is destroyed touches nothing. A single command, or a master the person sent, may start
 * commandTimer, which ticks once a second until an answer stops it or it gives up. A master on/off
 * posts its first pass, then after a delay queries the boards in originalList that have not
 * answered, then resends their commands. The diagnostics and live-status answers become
 * notifications on the default center.
 */
#include "connectivity/InternetCommunicationHandler.hpp"

#include <chrono>
#include <cmath>
#include <thread>

#include "app/model/AppNotifications.hpp"
#include "app/model/ConnectionError.hpp"
#include "app/model/Parser.hpp"
#include "app/model/StoredKeys.hpp"
#include "cloud/IotHubRestCallHandler.hpp"
#include "cloud/NetworkUtility.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/MqttManager.hpp"
#include "connectivity/PayloadDispatch.hpp"
#include "connectivity/WiFiManager.hpp"
#include "platform/Log.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/Singletons.hpp"
#include "platform/UserDefaults.hpp"
#include "utilities/Helper.hpp"
#include "utilities/JsonConversion.hpp"
#include "utilities/NWLog.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/Toast.hpp"

namespace {

using platform::Json;

constexpr double kCommandTickSeconds = 1.0;
constexpr int64_t kGatewayDeviceId = 32768;

void iotHubConsole(const std::string& line) { platform::Log::write("iotHub", line); }
void logLine(const std::string& line) { NWLog::log(line, LogCategory::iotHubCommunication); }

// Compact JSON text for the log; a value that cannot be written (for example a text that is not
// UTF-8) gives a fixed marker instead of an exception.
std::string printed(const Json& value) {
  try {
    return value.dump();
  } catch (const Json::exception&) {
    return "<unprintable>";
  }
}

struct PassTexts {
  const char* send;
  const char* answer;
  const char* pendingAfterRemoval;  // nullptr: the pass does not shrink the list
};

// Log texts of each pass; any pass past the query pass takes the default branch. Only the first
// and query passes have a removal text, so only their answers shrink originalList.
PassTexts textsOf(int pass) {
  switch (pass) {
    case 0:
      return {"Send Master On/Off Comand : ", "Response Received for Master On/Off: ",
              "Orginal list count for first op = "};
    case 1:
      return {"Send query if no response from Master On/Off Comand : ", "Response Received for Master On/Off query: ",
              "Orginal list count for first query = "};
    default:
      return {"Send 2nd command of Master On/Off Comand : ", "Response Received for 2nd command of Master On/Off: ",
              nullptr};
  }
}

// Whole seconds of the main run loop's clock, rounded down: 12.7 gives 12.
double unixSecondsDown() { return std::floor(platform::RunLoop::main().now()); }

// The device part of a command's answer; none for no answer or an error.
std::optional<Payload> commandPayloadOf(const std::optional<Json>& answer) {
  if (!answer) return std::nullopt;
  return Parser::shared().parseCommandReply(&*answer).second;
}

}  // namespace

InternetCommunicationHandler& InternetCommunicationHandler::shared() {
  return platform::ResettableSingleton<InternetCommunicationHandler>::get();
}

InternetCommunicationHandler::InternetCommunicationHandler() = default;

// The poll and command timers may still be scheduled, so both are stopped here to keep their
// callbacks from reaching a destroyed handler.
InternetCommunicationHandler::~InternetCommunicationHandler() {
  if (timer) timer->invalidate();
  if (commandTimer) commandTimer->invalidate();
}

// ---- Single command ----

void InternetCommunicationHandler::sendCommand(const Json& envelope, bool showProgress) {
  // With no network nothing is posted, no progress view is shown and no timer starts.
  if (!Reachability::isConnectedToNetwork()) return;
  if (showProgress) {
    ProgressView::show();
    startCommandTimer();
  }
  logLine("Send Command : " + printed(envelope));
  iotHubConsole("Send command to wifi device: " + printed(envelope));
  std::weak_ptr<bool> alive = alive_;
  IotHubRestCallHandler::shared().sendCommand(envelope, [this, alive, showProgress](CloudReply reply) {
    iotHubConsole("Received Response");
    // The progress view is hidden even when the handler is already gone, so it is never left on
    // screen.
    if (showProgress) ProgressView::hide();
    if (alive.expired()) return;
    commandAnswered(reply, showProgress);
  });
}

// Any answer, even an error, stops the command timer. A payload with a device part is dispatched;
// otherwise a toast is shown only when the person was watching the progress view.
void InternetCommunicationHandler::commandAnswered(const CloudReply& reply, bool showProgress) {
  stopCommandTimer();
  auto answer = commandAnswerObject(reply);
  if (answer) logLine("Response  Received: " + printed(*answer));
  auto payload = commandPayloadOf(answer);
  if (payload) return dispatchPayload(*payload);
  if (showProgress) tellFailure(answer);
}

void InternetCommunicationHandler::tellFailure(const std::optional<Json>& answer) {
  // Not an answer of the cloud at all: the command failed.
  if (!answer) return Helper::showToast("No response from device");
  // The cloud was not reached (no connection, timed out): the status text of
  // the Internet road that cannot be used.
  if (NetworkUtility::shared().reachedNoCloud(*answer))
    return Helper::showToast(Toast::text(static_cast<int>(ConnectionError::mqttFailed)).value_or(""));
  // Any other error code gives no toast.
  if (Parser::shared().parseIotErrorResponse(*answer).code == kDeviceOffline) Helper::showToast("Device is offline");
}

// The counter starts at 0 and is raised on each tick, so ticks one to eight raise it to 8 and the
// 9th tick, about nine seconds after the send, hides the progress view and gives up.
void InternetCommunicationHandler::monitorCommandTime() {
  if (commandCounter >= kCommandTimeoutTicks) {
    ProgressView::hide();
    Helper::showToast("No response from device");
    stopCommandTimer();
    return;
  }
  ++commandCounter;
}

// Stopping first means a new command restarts the count from zero rather than running two timers.
void InternetCommunicationHandler::startCommandTimer() {
  stopCommandTimer();
  commandTimer = platform::Timer::scheduled(kCommandTickSeconds, true, [this](platform::Timer&) {
    monitorCommandTime();
  });
}

void InternetCommunicationHandler::stopCommandTimer() {
  if (commandTimer) commandTimer->invalidate();
  commandTimer.reset();
  commandCounter = 0;
}

// ---- Master on/off ----

void InternetCommunicationHandler::sendMasterOnOff(std::vector<Json> envelopes, std::vector<ControlObject> objects,
                                                   bool showStatus) {
  // The list is replaced before the network check, so even a master that cannot be sent drops the
  // boards of any earlier one.
  originalList = std::move(objects);
  if (!Reachability::isConnectedToNetwork()) return;
  if (!showStatus) {
    // The person's master: watched as a single command is, until the
    // cloud answers any of its first pass.
    ProgressView::show();
    startCommandTimer();
  }
  // When showStatus is true only the first pass is sent: no query or second pass is scheduled.
  sendPass(envelopes, Pass::first, !showStatus);
  if (showStatus) return;
  std::weak_ptr<bool> alive = alive_;
  // The delay counts the pauses sendPass spends between posts: three envelopes give 5 + 3 × 0.001
  // = 5.003 seconds.
  platform::RunLoop::main().postAfter(kFollowUpSeconds + kPauseSeconds * static_cast<double>(envelopes.size()),
                                      [this, alive] {
                                        if (!alive.expired()) startQueryPass();
                                      });
}

void InternetCommunicationHandler::supersedePending(int64_t deviceId) {
  // Every entry for this board is removed, since a later pass would otherwise resend the master's
  // older state over the newer command.
  const auto left =
      std::erase_if(originalList, [&](const ControlObject& object) { return object.deviceID == deviceId; });
  if (left)
    iotHubConsole("Master on/off: board " + std::to_string(deviceId) + " has a newer command, " +
                  std::to_string(originalList.size()) + " left for the later passes");
}

void InternetCommunicationHandler::sendPass(const std::vector<Json>& envelopes, Pass pass, bool tell) {
  PassTexts texts = textsOf(static_cast<int>(pass));
  std::weak_ptr<bool> alive = alive_;
  for (const auto& envelope : envelopes) {
    iotHubConsole("Send command");
    logLine(texts.send + printed(envelope));
    IotHubRestCallHandler::shared().sendCommand(envelope, [this, alive, pass, tell](CloudReply reply) {
      iotHubConsole("Received Response");
      if (!alive.expired()) passAnswered(reply, pass, tell);
    });
    // Spaces the posts out; the follow-up delay counts these pauses in.
    std::this_thread::sleep_for(std::chrono::duration<double>(kPauseSeconds));
  }
}

// Only a first-pass answer from the person's own master (tell true) stops the command timer and
// may show a toast; query and second-pass answers stay silent on failure.
void InternetCommunicationHandler::passAnswered(const CloudReply& reply, Pass pass, bool tell) {
  auto answer = commandAnswerObject(reply);
  PassTexts texts = textsOf(static_cast<int>(pass));
  if (answer) logLine(texts.answer + printed(*answer));
  if (tell) stopCommandTimer();
  auto payload = commandPayloadOf(answer);
  if (!payload) {
    if (tell) tellFailure(answer);
    return;
  }
  // The answer's DID is read as a decimal and only the first matching board is removed, so that
  // board is left out of the later passes; answers to the second pass remove nothing.
  if (texts.pendingAfterRemoval && payload->DID) {
    std::optional<int64_t> id = decimalValue(*payload->DID);
    auto match = std::find_if(originalList.begin(), originalList.end(),
                              [&](const ControlObject& object) { return object.deviceID == id; });
    if (match != originalList.end()) {
      originalList.erase(match);
      iotHubConsole(texts.pendingAfterRemoval + std::to_string(originalList.size()));
    }
  }
  dispatchPayload(*payload);
}

// The progress view is hidden here too, so the person's master does not keep it up past the first
// pass even when no answer came.
void InternetCommunicationHandler::startQueryPass() {
  ProgressView::hide();
  if (originalList.empty()) return;
  iotHubConsole("Orginal list count sending to query = " + std::to_string(originalList.size()));
  std::vector<Json> queries;
  // Each board is copied with its switch and status set to 0 to build a query; originalList keeps
  // the requested values so the second pass can resend them.
  for (ControlObject object : originalList) {
    object.withSwitch = 0;
    object.status = 0;
    queries.push_back(MqttManager::makeCommandJSON(object));
  }
  sendPass(queries, Pass::query);
  std::weak_ptr<bool> alive = alive_;
  platform::RunLoop::main().postAfter(kFollowUpSeconds + kPauseSeconds * static_cast<double>(queries.size()),
                                      [this, alive] {
                                        if (!alive.expired()) startSecondPass();
                                      });
}

void InternetCommunicationHandler::startSecondPass() {
  if (originalList.empty()) return;
  iotHubConsole("Orginal list count sending to command = " + std::to_string(originalList.size()));
  std::vector<Json> commands;
  for (const auto& object : originalList) commands.push_back(MqttManager::makeCommandJSON(object));
  // The list is cleared right after posting, so this is the last pass and a new master starts from
  // an empty list.
  sendPass(commands, Pass::second);
  originalList.clear();
}

// ---- Diagnostics ----

void InternetCommunicationHandler::sendDiagnostics(const std::string& deviceUid, const std::string& entityType,
                                                   bool diagnose) {
  if (!Reachability::isConnectedToNetwork()) return;
  logLine("Send diagnostics command for uid: " + deviceUid);
  std::weak_ptr<bool> alive = alive_;
  IotHubRestCallHandler::shared().getDeviceStatus(deviceUid, entityType, [this, alive, diagnose](CloudReply reply) {
    if (!alive.expired()) diagnosticsAnswered(reply, diagnose);
  });
}

void InternetCommunicationHandler::diagnosticsAnswered(const CloudReply& reply, bool diagnose) {
  // A reply that is not a JSON object is dropped without a log line.
  auto answer = jsonToDictionary(reply);
  if (!answer) return;
  iotHubConsole(printed(*answer));
  logLine("Response : " + printed(*answer));
  IotHubLiveStatusResponse record = Parser::shared().parseLiveStatus(*answer);
  if (!record.deviceId) return;
  auto& center = platform::NotificationCenter::defaultCenter();
  if (!diagnose) {
    // A connected device gets the current whole second as its time stamp; any other state gives 0.
    double timestamp = record.connState == 1 ? unixSecondsDown() : 0.0;
    center.post(AppNotification::wifiDeviceStatus, {{"macAddress", *record.deviceId}, {"timestamp", timestamp}});
  } else if (decimalValue(*record.deviceId) == kGatewayDeviceId) {
    const auto& diag = record.diagPayload;
    // Reads one optional field of the diagnostics through a member pointer; a missing diagnostics
    // block or field is sent as an empty text rather than a number.
    auto field = [&](std::optional<int64_t> DiagPayload::*member) -> platform::Value {
      if (diag && (*diag).*member) return *((*diag).*member);
      return std::string();
    };
    center.post(AppNotification::updateGatewayUI, {{"version", record.firmwareVersion.value_or("")},
                                                   {"usart", field(&DiagPayload::US)},
                                                   {"mp", field(&DiagPayload::MP)},
                                                   {"bas", field(&DiagPayload::BAS)},
                                                   {"gwoos", field(&DiagPayload::GWOOS)}});
  } else {
    center.post(AppNotification::wifiFanConfigurationStatus,
                {{"version", record.firmwareVersion.value_or("")}, {"sourceId", *record.deviceId}});
  }
}

// ---- Live status ----

void InternetCommunicationHandler::monitorLiveStatus() {
  auto& defaults = platform::UserDefaults::standard();
  if (!defaults.boolean(user_default::kIsWifiDevice) && !defaults.boolean(user_default::kIsGatewayExist)) return;
  if (!Reachability::isConnectedToNetwork()) return;
  std::weak_ptr<bool> alive = alive_;
  IotHubRestCallHandler::shared().getLiveStatus([this, alive](CloudReply reply) {
    if (!alive.expired()) liveStatusAnswered(reply);
  });
}

void InternetCommunicationHandler::liveStatusAnswered(const CloudReply& reply) {
  auto answer = jsonToDictionary(reply);
  if (!answer) return;
  for (const auto& record : Parser::shared().parseLiveStatusList(*answer)) handleLiveStatusRecord(record);
}

void InternetCommunicationHandler::handleLiveStatusRecord(const IotHubLiveStatusResponse& record) {
  // A status record's device part is dispatched only when it names a device type.
  if (record.payload && record.payload->DT) dispatchPayload(*record.payload);
  // A record without a device id reads as "0", so it never counts as the gateway and is then
  // dropped by the check below.
  if (decimalValue(record.deviceId.value_or("0")) == kGatewayDeviceId) {
    if (delegate) delegate->handleLiveStatus(record.connState, record.diagPayload);
    return;
  }
  if (!record.deviceId) return;
  const std::string& mac = *record.deviceId;
  bool connected = record.connState == 1;
  auto& defaults = platform::UserDefaults::standard();
  // When the device being configured comes online, its stored MAC address is removed and the Wi-Fi
  // manager's connection check stops.
  if (connected && defaults.stringIfPresent(user_default::kConfigMacAddress) == mac) {
    defaults.remove(user_default::kConfigMacAddress);
    ConnectivityManager::shared().wifiManager.stopFanConnectionCheck();
  }
  platform::NotificationCenter::defaultCenter().post(
      AppNotification::wifiDeviceStatus, {{"macAddress", mac}, {"timestamp", connected ? unixSecondsDown() : 0.0}});
}

// The label is logged first; the poll timer is then stopped and its counter reset, so a later
// start counts from zero.
void InternetCommunicationHandler::stopTimer(const std::string& label) {
  iotHubConsole(label);
  if (timer) timer->invalidate();
  timer.reset();
  counter = 0;
}
