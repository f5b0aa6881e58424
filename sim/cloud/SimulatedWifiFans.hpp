#pragma once
// Wi-Fi fans behind the simulated cloud: each answers the fan frames sent to
// it as cloud commands (entity type "WifiFan") and reports its state in its
// live-status entry, as a fan on the maker's IoT hub does.
//
//   command (payload "OC")       the fan                    answer
//   11, "PL" a5 05 06 v c        v 0 off, 100 on, 1..5 level  its state report (OC 11, "PL" a5 05 06 s c)
//   11, "PL" a5 04 07 a6         nothing changes              its state report (type 07)
//   11, any other "PL"           nothing changes              the command reply the cloud had
//   15 delete, 17 reboot         nothing changes              the acknowledgement (OC 15 / 17)
//   any, fan offline             nothing changes              the error 404103 "Device is offline"
//
// The state s is the level while the fan is on and 0 while it is off; the
// live-status entry (by the fan's uid) carries the same report and the
// connection state (1 online). Commands for other entities go on to the relay
// that was installed before.
//
// Runs on the cloud's server thread with the cloud's data locked; the fans'
// own table has a lock of its own, so a test may read and set them at any time.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Json.hpp"
#include "sim/cloud/SimulatedCloud.hpp"

namespace sim {

struct SimWifiFan {
  std::string uuid;        // the fan's cloud uid ("deviceUid" of its commands)
  std::string macAddress;  // what it reports as its source id and device id
  uint8_t level = 1;       // 1..5
  bool on = false;
  bool online = true;
};

class SimulatedWifiFans {
 public:
  static constexpr int64_t kSetState = 11;
  static constexpr int64_t kDelete = 15;
  static constexpr int64_t kReboot = 17;

  // Puts the fans behind `cloud`: their live-status entries and the command
  // relay. The cloud keeps the fans as long as it keeps its relay.
  static std::shared_ptr<SimulatedWifiFans> install(SimulatedCloud& cloud, std::vector<SimWifiFan> fans);

  std::optional<SimWifiFan> fan(const std::string& uuid) const;
  // Changes a fan as if by hand (its live-status entry follows).
  void set(const SimWifiFan& fan);

  // A fan's state report: a5 05 <type> <state> <xor>.
  static std::string stateReport(const SimWifiFan& fan, uint8_t type);
  // Its live-status entry.
  static platform::Json liveStatus(const SimWifiFan& fan);

 private:
  std::optional<platform::Json> answer(const platform::Json& envelope, CloudData& data);

  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace sim
