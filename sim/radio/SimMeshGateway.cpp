/*
 * Stands between the cloud and the mesh: relay() sends a switch command's frame as a block from
 * the gateway's own node. Half a second later collectReplies() reports each new block the node
 * received as a board record, while a repeating timer reports the gateway's own record.
 */
#include "sim/radio/SimMeshGateway.hpp"

#include <charconv>
#include <cmath>

namespace sim {
namespace {

constexpr uint32_t kBlockSend = 0x73;          // the data model's block message
constexpr double kReplyWindowSeconds = 0.5;    // how long a board's answer may take on the air

// Two hex digits per byte, e.g. "7e10" gives 7E 10; an odd length or a non-hex digit gives
// nothing.
std::optional<platform::Bytes> fromHex(const std::string& text) {
  if (text.size() % 2) return std::nullopt;
  platform::Bytes bytes;
  for (size_t i = 0; i < text.size(); i += 2) {
    uint8_t byte = 0;
    auto [end, error] = std::from_chars(text.data() + i, text.data() + i + 2, byte, 16);
    if (error != std::errc() || end != text.data() + i + 2) return std::nullopt;
    bytes.push_back(byte);
  }
  return bytes;
}

// Lowercase, high nibble first: 7E gives "7e", the form fromHex reads back.
std::string toHex(const platform::Bytes& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string text;
  for (uint8_t b : bytes) {
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

}  // namespace

SimMeshGateway::SimMeshGateway(std::shared_ptr<SimMeshAir> air, const platform::Bytes& reverseNetworkKey,
                               const platform::Bytes& networkIv, Report report, double heartbeatSeconds)
    : node_(kMeshAddress, std::move(air), reverseNetworkKey, networkIv), report_(std::move(report)) {
  // As a gateway its device frames answer no block, so the boards' state frames are only kept in
  // the node.
  node_.models().device().makeGateway();  // it takes the boards' answers in and reports them
  heartbeat_ = platform::Timer::scheduled(heartbeatSeconds, true, [this](platform::Timer&) { heartbeat(); });
}

// Posted reply collections hold only a weak pointer to alive_, whose sole owner is this object, so
// one due after destruction does nothing.
SimMeshGateway::~SimMeshGateway() {
  *alive_ = false;
  if (heartbeat_) heartbeat_->invalidate();
}

void SimMeshGateway::setDiagnostics(platform::Json diagnostics) { diagnostics_ = std::move(diagnostics); }

void SimMeshGateway::setQuiet(bool quiet) {
  quiet_ = quiet;
  // Turning quiet off sends nothing now; the next heartbeat restores the record.
  if (quiet_) report_("gateway", std::nullopt);
}

void SimMeshGateway::heartbeat() {
  if (quiet_) return;
  report_("gateway", platform::Json{{"deviceId", std::to_string(kRecordDeviceId)},
                                    {"connState", 1},
                                    {"firmwareVersion", "2.1"},
                                    {"diagPayload", diagnostics_.dump()}});  // JSON text, as the cloud sends it
}

std::optional<std::pair<uint16_t, platform::Bytes>> SimMeshGateway::switchCommandOf(const platform::Json& envelope) {
  if (!envelope.is_object() || !envelope.contains("payload") || !envelope["payload"].is_string()) return std::nullopt;
  auto payload = platform::parseJson(envelope["payload"].get<std::string>());
  // The payload is itself JSON text; only DT 1 (switch boards) is taken.
  if (!payload || !payload->is_object() || !(*payload)["DT"].is_number_integer() || (*payload)["DT"] != 1)
    return std::nullopt;
  const platform::Json& did = (*payload)["DID"];
  const platform::Json& pl = (*payload)["PL"];
  // DID must fit a mesh address, 1 to 65535.
  if (!did.is_number_integer() || did.get<int64_t>() < 1 || did.get<int64_t>() > 0xFFFF || !pl.is_string())
    return std::nullopt;
  auto frame = fromHex(pl.get<std::string>());
  // E.g. PL "7e100301ffffffffffff" gives the 10 bytes 7E 10 03 01 FF×6.
  if (!frame || frame->size() != 10) return std::nullopt;
  return std::make_pair(static_cast<uint16_t>(did.get<int64_t>()), *frame);
}

std::string SimMeshGateway::boardRecordKey(uint16_t board) { return "board-" + std::to_string(board); }

std::optional<platform::Json> SimMeshGateway::commandAnswer(const platform::Json& envelope,
                                                           const std::map<std::string, platform::Json>& records) {
  auto command = switchCommandOf(envelope);
  if (!command) return std::nullopt;
  auto record = records.find(boardRecordKey(command->first));
  if (record == records.end() || !record->second.is_object() || !record->second.contains("payload"))
    return std::nullopt;
  const platform::Json& frame = record->second["payload"];
  if (!frame.is_string()) return std::nullopt;
  auto payload = platform::parseJson(frame.get<std::string>());
  // collectReplies writes DID as decimal text, so the record must name this board the same way;
  // the answer's payload is that record's JSON text unchanged.
  if (!payload || !payload->is_object() || (*payload)["DID"] != std::to_string(command->first)) return std::nullopt;
  return platform::Json{{"code", "200"}, {"message", "Success"}, {"payload", frame}};
}

void SimMeshGateway::relay(const platform::Json& envelope) {
  if (quiet_) return;
  auto command = switchCommandOf(envelope);
  if (!command) return;
  const auto& [board, frame] = *command;
  sent_.emplace_back(board, frame);
  node_.send(board, kBlockSend, frame);
  std::weak_ptr<bool> alive = alive_;
  // Each relay schedules its own collection; seen_ keeps several collections from reporting one
  // message twice.
  platform::RunLoop::main().postAfter(kReplyWindowSeconds, [this, alive] {
    if (!alive.expired()) collectReplies();
  });
}

void SimMeshGateway::collectReplies() {
  const auto& received = node_.received();
  // seen_ moves past every message, block or not, so each is looked at once.
  for (; seen_ < received.size(); ++seen_) {
    const auto& message = received[seen_];
    if (message.opcode != kBlockSend) continue;
    platform::Json frame = {{"OC", 1},
                            {"DT", 1},
                            {"DID", std::to_string(message.source)},
                            {"PL", toHex(message.parameters)},
                            {"TS", std::floor(platform::RunLoop::main().now())}};
    // A later frame from the same board is reported under the same key; TS is the run loop's time
    // in whole seconds.
    report_(boardRecordKey(message.source), platform::Json{{"payload", frame.dump()}, {"connState", 1}});
  }
}

}  // namespace sim
