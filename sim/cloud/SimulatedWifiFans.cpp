/*
 * Simulates Wi-Fi fans that answer cloud commands. install records each fan's live-status entry
 * and puts answer in front of the cloud's existing command relay, so that answer sees every
 * command first and passes on anything not meant for a known fan. answer decodes the hex frame in
 * the command's "PL", applies a set-state value to the stored fan, and replies with a fresh report
 * from stateReport, while liveStatus keeps the cloud's entry in step. The fan table has its own
 * mutex, and the cloud's data is reached only through withData or from answer.
 */
#include "sim/cloud/SimulatedWifiFans.hpp"

#include <map>
#include <mutex>

#include "platform/Bytes.hpp"

namespace sim {
namespace {

using platform::Json;

constexpr uint8_t kStart = 0xA5;
constexpr uint8_t kSetStateType = 0x06;
constexpr uint8_t kQueryType = 0x07;
constexpr uint8_t kOff = 0;
constexpr uint8_t kOn = 100;
constexpr uint8_t kLevels = 5;

// XOR of the first `count` bytes; every frame ends with the XOR of all the bytes before it.
uint8_t xorOf(const platform::Bytes& bytes, size_t count) {
  uint8_t check = 0;
  for (size_t i = 0; i < count; ++i) check ^= bytes[i];
  return check;
}

// The frame of "PL" when it is a whole, well-checked fan frame.
std::optional<platform::Bytes> frameOf(const Json& payload) {
  if (!payload.contains("PL") || !payload["PL"].is_string()) return std::nullopt;
  platform::Bytes bytes;
  if (!platform::fromHex(payload["PL"].get<std::string>(), bytes)) return std::nullopt;
  // A frame needs at least the start, length, type and check bytes, and its second byte must equal
  // its whole length in bytes.
  if (bytes.size() < 4 || bytes[0] != kStart || bytes[1] != bytes.size()) return std::nullopt;
  if (xorOf(bytes, bytes.size() - 1) != bytes.back()) return std::nullopt;
  return bytes;
}

Json reply(const Json& payload) {
  // The answer payload goes back as a JSON string inside the envelope, not as a nested object.
  return Json{{"code", "200"}, {"message", "Success"}, {"payload", payload.dump()}};
}

}  // namespace

struct SimulatedWifiFans::Impl {
  mutable std::mutex mutex;
  std::map<std::string, SimWifiFan> fans;  // by uuid
  SimulatedCloud* cloud = nullptr;
  CloudData* data = nullptr;  // the cloud's, written by the relay (which runs under the cloud's lock) only
  // The relay that was in the cloud's data before install; commands for no known fan go on to it.
  std::function<std::optional<Json>(const Json&)> next;
};

std::shared_ptr<SimulatedWifiFans> SimulatedWifiFans::install(SimulatedCloud& cloud, std::vector<SimWifiFan> fans) {
  auto simulated = std::make_shared<SimulatedWifiFans>();
  simulated->impl_ = std::make_shared<Impl>();
  simulated->impl_->cloud = &cloud;
  // A later fan with the same uuid replaces an earlier one.
  for (auto& fan : fans) simulated->impl_->fans[fan.uuid] = std::move(fan);
  cloud.withData([&](CloudData& data) {
    simulated->impl_->data = &data;
    // The previous relay is taken before the new one is stored, so the chain keeps it instead of
    // calling itself.
    simulated->impl_->next = std::move(data.commandRelay);
    for (const auto& [uuid, fan] : simulated->impl_->fans) data.liveStatus[uuid] = liveStatus(fan);
    // The relay lives in the cloud's data and holds the fans; the fans hold
    // only a plain pointer back to that data.
    data.commandRelay = [simulated](const Json& envelope) { return simulated->answer(envelope, *simulated->impl_->data); };
  });
  return simulated;
}

std::optional<SimWifiFan> SimulatedWifiFans::fan(const std::string& uuid) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->fans.find(uuid);
  if (it == impl_->fans.end()) return std::nullopt;
  return it->second;
}

void SimulatedWifiFans::set(const SimWifiFan& fan) {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->fans[fan.uuid] = fan;
  }
  // The fans' mutex is released first: answer runs with the cloud's data locked and then takes
  // this mutex, so holding both here in the other order could deadlock.
  impl_->cloud->withData([&](CloudData& data) { data.liveStatus[fan.uuid] = liveStatus(fan); });
}

std::string SimulatedWifiFans::stateReport(const SimWifiFan& fan, uint8_t type) {
  // The state byte is the level only while the fan is on. For example, a fan at level 3 that is on
  // gives a5 05 type 03 check, and the same fan turned off gives 00 in place of 03.
  platform::Bytes frame{kStart, 0x05, type, fan.on ? fan.level : kOff, 0};
  frame[4] = xorOf(frame, 4);
  return platform::toHex(frame);
}

Json SimulatedWifiFans::liveStatus(const SimWifiFan& fan) {
  Json payload{{"OC", kSetState}, {"DT", 2}, {"SID", fan.macAddress}, {"PL", stateReport(fan, kSetStateType)}};
  return Json{{"uuid", fan.uuid},
              {"deviceId", fan.macAddress},
              {"connState", fan.online ? 1 : 0},
              {"state", fan.online ? 1 : 0},
              {"payload", payload.dump()}};
}

std::optional<Json> SimulatedWifiFans::answer(const Json& envelope, CloudData& data) {
  const bool forFan = envelope.value("entityType", "") == "WifiFan";
  std::unique_lock lock(impl_->mutex);
  // Only entity type "WifiFan" with a known "deviceUid" is handled here; anything else takes the
  // not-found path.
  auto it = forFan ? impl_->fans.find(envelope.value("deviceUid", "")) : impl_->fans.end();
  if (it == impl_->fans.end()) {
    // The fans' lock is dropped before the next relay runs, so that relay never runs under it.
    lock.unlock();
    return impl_->next ? impl_->next(envelope) : std::nullopt;
  }
  SimWifiFan& fan = it->second;
  // The offline check comes before the payload is parsed, so even a malformed command to an
  // offline fan gets the offline error.
  if (!fan.online) return deviceOfflineAnswer();
  // Parsing without exceptions gives a discarded value for text that is not JSON, and the object
  // check below refuses it.
  Json payload = Json::parse(envelope.value("payload", "{}"), nullptr, false);
  if (!payload.is_object()) return std::nullopt;
  const int64_t opCode = payload.value("OC", int64_t{0});
  Json answer{{"OC", opCode}, {"DT", 2}, {"SID", fan.macAddress}};
  if (opCode == kSetState) {
    auto frame = frameOf(payload);
    if (!frame) return std::nullopt;
    const uint8_t type = (*frame)[2];
    // Only a five-byte set-state frame changes the fan. A set-state frame of any other length
    // falls through to the check below and is refused.
    if (type == kSetStateType && frame->size() == 5) {
      const uint8_t value = (*frame)[3];
      // The accepted values are 0, 100 and 1..kLevels. For example, 7 is refused, while 100 passes
      // because it equals kOn.
      if (value != kOff && value != kOn && value > kLevels) return std::nullopt;
      // A value of 100 turns the fan on at its stored level, and 3 stores level 3 and turns the
      // fan on. A value of 0 only turns it off and keeps the level.
      if (value != kOff && value != kOn) fan.level = value;  // a level also turns the fan on
      fan.on = value != kOff;
    } else if (type != kQueryType) {
      return std::nullopt;
    }
    answer["PL"] = stateReport(fan, type);
    // A query also rewrites the live-status entry, although it leaves the fan unchanged.
    data.liveStatus[fan.uuid] = liveStatus(fan);
  } else if (opCode != kDelete && opCode != kReboot) {
    return std::nullopt;
  }
  return reply(answer);
}

}  // namespace sim
