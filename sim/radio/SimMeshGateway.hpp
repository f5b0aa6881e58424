#pragma once
// The mesh gateway as a member of the simulated mesh, as the maker's cloud
// reaches it: it takes the command envelopes the cloud relays to it, puts the
// switch frame of each on the mesh as a data block to its board (mesh device
// id "DID"), and reports what it knows as live-status records through
// `report`:
//   "gateway"      its own record: device id "32768" (the cloud's name of the
//                  gateway), connection state 1 and its diagnostics, sent
//                  every `heartbeatSeconds`;
//   "board-<id>"   the last state frame that board sent back, as the payload
//                  of a mesh device behind the gateway (DT 1, DID, PL, TS).
// What it answers the cloud for a relayed command is the board's record as
// it last reported it (commandAnswer): the state frame it heard, with the
// board's DID, as a command answer carries it. That frame is from before the
// command (the board's answer to it comes later, as its next record), so an
// answer here does not show that the command reached the board.
// A quiet gateway relays nothing, sends no heartbeat and has its record
// withdrawn (the cloud has not heard from it), so the phone's 30-second
// staleness check is what notices.
//
// On the air it is a mesh device of its own, at kMeshAddress, numbering its
// packets with its own counter: never as the phone (32768), whose packets
// the boards have heard already. Sent as the phone, its n-th packet would be
// byte for byte the phone's n-th when both carry the same frame to the same
// board (a query, a tap on the same load), and a board drops a packet it has
// heard before: the command would go nowhere while the cloud answered 200.
// Its node answers the other model messages as any device does, and takes
// the boards' state frames in without answering them.
//
// The cloud side is not linked here: a test or the demo home connects the
// cloud's relay hook to relay() and `report` to the cloud's live status.
//
// Lives on the main run loop (its node and timers); relay() is called there.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Bytes.hpp"
#include "platform/Json.hpp"
#include "platform/RunLoop.hpp"
#include "sim/radio/SimMeshNode.hpp"

namespace sim {

class SimMeshGateway {
 public:
  // The gateway's device id in the cloud's live status, as the phone reads it.
  static constexpr uint16_t kRecordDeviceId = 32768;
  // Its own address on the mesh: the place's gateway device, from which the
  // phone takes gateway data.
  static constexpr uint16_t kMeshAddress = 0x9000;
  // A record, or nothing to withdraw the record under that key.
  using Report = std::function<void(const std::string& key, const std::optional<platform::Json>& record)>;

  SimMeshGateway(std::shared_ptr<SimMeshAir> air, const platform::Bytes& reverseNetworkKey,
                 const platform::Bytes& networkIv, Report report, double heartbeatSeconds = 10.0);
  ~SimMeshGateway();
  SimMeshGateway(const SimMeshGateway&) = delete;
  SimMeshGateway& operator=(const SimMeshGateway&) = delete;

  // The board and the switch frame of a command envelope for a switch board
  // (its payload's DT 1, a whole-number DID and a 10-byte PL); nothing for
  // any other envelope.
  static std::optional<std::pair<uint16_t, platform::Bytes>> switchCommandOf(const platform::Json& envelope);
  // The key of a board's record in what the gateway reports.
  static std::string boardRecordKey(uint16_t board);
  // The answer to a switch command envelope relayed to its board, as the
  // cloud gives it back: code "200" and, as its payload, the board's state
  // frame from the board's last record among `records` (what the gateway
  // reported, by key: DT 1, the board's DID, PL, TS). Nothing for another
  // envelope, or when there is no such record (the gateway has not heard the
  // board).
  static std::optional<platform::Json> commandAnswer(const platform::Json& envelope,
                                                     const std::map<std::string, platform::Json>& records);

  // One envelope from the cloud (switch boards only; anything else is ignored).
  void relay(const platform::Json& envelope);
  // Its diagnostics ("US", "MP", "BAS", "GWOOS"), reported from the next heartbeat on.
  void setDiagnostics(platform::Json diagnostics);
  void setQuiet(bool quiet);
  // Reports the gateway's own record now.
  void heartbeat();

  SimMeshNode& node() { return node_; }
  // The frames put on the mesh, with their board ids, in order.
  const std::vector<std::pair<uint16_t, platform::Bytes>>& framesSent() const { return sent_; }

 private:
  void collectReplies();
  SimMeshNode node_;
  Report report_;
  platform::Json diagnostics_ = {{"US", 1}, {"MP", 1}, {"BAS", 1}, {"GWOOS", 1}, {"BLEFWV", "1.0"}};
  bool quiet_ = false;
  size_t seen_ = 0;  // replies of node_.received() already reported
  std::vector<std::pair<uint16_t, platform::Bytes>> sent_;
  std::shared_ptr<platform::Timer> heartbeat_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sim
