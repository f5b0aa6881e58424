#pragma once
// The cloud side of command routing: posts command envelopes to the cloud's
// operation endpoint, watches for the answers, runs master on/off in up to
// three passes, asks for a device's diagnostics, polls the live status of the
// gateway and the Wi-Fi devices, and turns every answer into cache updates
// (through ServiceUtility) and notifications (see PayloadDispatch).
//
// Lives on the main thread: timers on the main run loop, answers on the main
// queue, follow-up passes scheduled on the main queue. Answers hold the
// handler weakly (they are ignored once it is gone). No locks.
//
// Invariants: commandTimer runs only for the last single command sent with the
// progress view, or the last master the person sent (showStatus false) until
// an answer to its first pass; originalList holds the boards of the latest master command
// that have not answered and have been sent no newer command since (a new
// master command replaces it; a newer command to one board takes that board
// out), so a later pass never undoes what the person asked for after the
// master.
//
// Transitions:
//   command timer idle -> running            sendCommand (showProgress),
//                                            sendMasterOnOff (showStatus false)
//   running -> idle (any answer)             commandAnswered, passAnswered (first pass)
//   running -> idle (9th tick, toast)        monitorCommandTime
//   originalList set                         sendMasterOnOff
//   originalList shrinks (matching answer)   passAnswered
//   originalList shrinks (newer command)     supersedePending
//   first pass answered: none, or the device offline (showStatus false: the
//     person's master) -> the toast a single command shows                passAnswered
//   first pass -> query pass (5 s + 1 ms/envelope, showStatus false)  startQueryPass
//   query pass -> second pass (5 s + 1 ms/envelope)                   startSecondPass
//   second pass -> originalList empty                                 startSecondPass
//   poll timer started / stopped             WiFiManager / stopTimer
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/ControlObject.hpp"
#include "app/model/LiveStatus.hpp"
#include "cloud/CloudReply.hpp"
#include "platform/Json.hpp"
#include "platform/RunLoop.hpp"

// Receives the gateway's live-status record (the Wi-Fi manager).
class InternetHandlerProtocol {
 public:
  virtual ~InternetHandlerProtocol() = default;
  virtual void handleLiveStatus(std::optional<int64_t> connState, const std::optional<DiagPayload>& payload) = 0;
};

class InternetCommunicationHandler {
 public:
  static constexpr int kCommandTimeoutTicks = 8;           // the 9th 1-second tick gives up
  static constexpr double kFollowUpSeconds = 5.0;          // between master on/off passes
  static constexpr double kPauseSeconds = 0.001;           // between two envelopes of a pass
  static constexpr int64_t kDeviceOffline = 404103;        // error code of an offline device

  static InternetCommunicationHandler& shared();
  InternetCommunicationHandler();
  ~InternetCommunicationHandler();
  InternetCommunicationHandler(const InternetCommunicationHandler&) = delete;
  InternetCommunicationHandler& operator=(const InternetCommunicationHandler&) = delete;

  // The Wi-Fi manager, installed by the connectivity manager (not owned).
  InternetHandlerProtocol* delegate = nullptr;
  // The 20-second live-status timer, started by the Wi-Fi manager.
  std::shared_ptr<platform::Timer> timer;
  int counter = 0;
  std::shared_ptr<platform::Timer> commandTimer;
  int commandCounter = 0;
  std::vector<ControlObject> originalList;

  void sendCommand(const platform::Json& envelope, bool showProgress);
  void sendMasterOnOff(std::vector<platform::Json> envelopes, std::vector<ControlObject> objects, bool showStatus);
  // The board `deviceId` is being sent a newer command (on either road): the
  // pending master's query and second passes leave it out.
  void supersedePending(int64_t deviceId);
  void sendDiagnostics(const std::string& deviceUid, const std::string& entityType, bool diagnose);
  void monitorLiveStatus();
  void monitorCommandTime();
  void stopTimer(const std::string& label);

 private:
  enum class Pass { first, query, second };
  void commandAnswered(const CloudReply& reply, bool showProgress);
  // `tell`: the person sent it (a master's first pass), so what a single
  // command with its progress view would say of an answer is said.
  void sendPass(const std::vector<platform::Json>& envelopes, Pass pass, bool tell = false);
  void passAnswered(const CloudReply& reply, Pass pass, bool tell);
  // For an answer without a device part: the toast of an answer that is none
  // at all ("No response from device"), of a request that never reached the
  // cloud ("Not able to connect via Internet") or of the device offline
  // ("Device is offline"); nothing for any other.
  static void tellFailure(const std::optional<platform::Json>& answer);
  void startQueryPass();
  void startSecondPass();
  void diagnosticsAnswered(const CloudReply& reply, bool diagnose);
  void liveStatusAnswered(const CloudReply& reply);
  void handleLiveStatusRecord(const IotHubLiveStatusResponse& record);
  void startCommandTimer();
  void stopCommandTimer();

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
