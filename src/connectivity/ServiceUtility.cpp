/*
 * Turns the bytes a device reports into cache writes and notifications, with processStateFrame as
 * the entry for every frame. Frames from the gateway's own id are posted as gateway data. Replies
 * starting A5 or A7 go to the manager of the sender's cached kind. Other frames are read as a
 * switch board's control pad and availability bytes. A board frame that the cloud relays is first
 * judged by SwitchStateTimes, which may drop it or have ControlManager ask the board again. Each
 * taken state is written per load, and a redraw is then posted.
 */
#include "connectivity/ServiceUtility.hpp"

#include <bitset>
#include <utility>
#include <vector>

#include "app/model/AppNotifications.hpp"
#include "app/model/SmartDevice.hpp"
#include "cache/CacheManager.hpp"
#include "connectivity/ControlManager.hpp"
#include "connectivity/SmartBattenManager.hpp"
#include "connectivity/SmartFanManager.hpp"
#include "connectivity/SwitchStateTimes.hpp"
#include "platform/Log.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Seam.hpp"
#include "utilities/NWLog.hpp"
#include "utilities/TimeUtil.hpp"

namespace {

constexpr const char* kServiceConsole = "ServiceUtility";
constexpr const char* kSystemLog = "system";
constexpr uint8_t kReplyStart = 0xA5;
constexpr uint8_t kGatewayReplyStart = 0xA7;

std::string byteCount(const platform::Bytes& data) { return std::to_string(data.size()) + " bytes"; }

void postGatewayData(const platform::Bytes& bytes) {
  platform::NotificationCenter::defaultCenter().post(AppNotification::updateGatewayUI, {{"data", platform::Value(bytes)}});
}

// The board is asked its state, on whichever road can carry the question; its
// answer decides between two reports that cannot be ordered.
void askTheBoard(int64_t deviceId) {
  // When the board is cached, its uid goes with the query; a board that is not found is asked with
  // none. The question is posted to the main run loop, whatever thread the cache answers on.
  CacheManager::shared().fetchSmartDevice(std::nullopt, deviceId, [deviceId](std::shared_ptr<SmartDevice> board) {
    std::optional<std::string> uid = board ? board->uid : std::nullopt;
    platform::RunLoop::main().post([deviceId, uid] {
      ControlManager::shared().askQuietly(ControlManager::stateQuery(deviceId, uid));
    });
  });
}

// Whether a board's state frame is newer than the state last taken for it;
// one that arrived over the mesh always is (SwitchStateTimes.hpp).
bool takesBoardState(int64_t deviceId, const platform::Bytes& bytes, std::optional<double> heardAt) {
  if (deviceId <= 0) return true;  // no board: a Wi-Fi device's frame
  auto& times = SwitchStateTimes::shared();
  // Precondition: bytes has at least kSwitchFrameLength (4) bytes; handleSwitchFrame checks this
  // before calling.
  const SwitchStateTimes::State state{bytes[2], bytes[3]};
  if (!heardAt) {
    // A frame with no heard-at time is the board's own answer. It is stamped with the present
    // time, so later relayed frames are judged against it, and it is always taken.
    times.tookAnswer(deviceId, TimeUtil::now(), state);
    return true;
  }
  switch (times.judgeRelayed(deviceId, *heardAt, state)) {
    case SwitchStateTimes::Relayed::take:
      return true;
    case SwitchStateTimes::Relayed::askTheBoard:
      platform::Log::write(kServiceConsole, "board " + std::to_string(deviceId) +
                                                " was relayed another state in the second of its answer: asked again");
      askTheBoard(deviceId);
      return false;
    case SwitchStateTimes::Relayed::drop:
      platform::Log::write(kServiceConsole, "board " + std::to_string(deviceId) +
                                                " has given a newer state: the relayed one is dropped");
      return false;
  }
  // Reached only for a value outside the three cases; such a frame is not taken.
  return false;
}

}  // namespace

void ServiceUtility::processRecievedDataFromMeshWithDeviceId(int64_t deviceId, const platform::Bytes& data) {
  platform::Log::write(kServiceConsole, byteCount(data));
  const platform::Bytes bytes = data;
  // No identifier is passed, so a mesh block whose device id is 0 or less is dropped.
  processStateFrame(deviceId, bytes, std::nullopt);
  NWLog::log("Recived data from switch  data:" + byteCount(data) + " for deviceID:" + std::to_string(deviceId),
             LogCategory::control);
  platform::Log::write(kSystemLog, "Data Recived : " + platform::toHex(bytes));
}

void ServiceUtility::processStateFrame(int64_t deviceId, const platform::Bytes& bytes,
                                       const std::optional<std::string>& identifier, std::optional<double> heardAt) {
  // Empty frames, and frames with neither a positive device id nor an identifier, are dropped
  // before any byte is read.
  if (bytes.empty() || (deviceId <= 0 && !identifier)) return;
  // A frame from 0x9000 is posted as gateway data before routing, whatever its first byte.
  if (deviceId == kGatewayDataDeviceId) postGatewayData(bytes);
  if (bytes[0] == kReplyStart || bytes[0] == kGatewayReplyStart) {
    routeDeviceReply(deviceId, bytes, identifier);
  } else {
    handleSwitchFrame(deviceId, bytes, heardAt);
  }
}

void ServiceUtility::routeDeviceReply(int64_t deviceId, const platform::Bytes& bytes,
                                      const std::optional<std::string>& identifier) {
  // With the cache closed, or the sender's kind not cached, the reply is dropped.
  if (!CacheManager::shared().isOpen()) return;
  const auto kind = CacheManager::shared().fetchDeviceType(deviceId, identifier);
  if (!kind) return;
  if (*kind == "BATTEN" || *kind == "LIGHT") {
    SmartBattenManager::shared().handleReply(bytes, deviceId);
  } else if (*kind == "FAN" || *kind == "WIFIFAN") {
    SmartFanManager::handleFanReply(bytes, deviceId, identifier);
  } else if (*kind == "GATEWAY" && deviceId == kGatewayDataDeviceId) {
    postGatewayData(bytes);
  }
}

void ServiceUtility::handleSwitchFrame(int64_t deviceId, const platform::Bytes& bytes,
                                       std::optional<double> heardAt) {
  // Frames shorter than 4 bytes are dropped, so bytes 2 and 3 can be read below.
  if (bytes.size() < kSwitchFrameLength) return;
  if (!takesBoardState(deviceId, bytes, heardAt)) return;
  // bitset::to_string puts bit 7 first: byte 0x15 gives "00010101".
  const std::string controlPad = std::bitset<8>(bytes[2]).to_string();
  const std::string availability = std::bitset<8>(bytes[3]).to_string();
  platform::Log::write(kServiceConsole, "controlPad is " + controlPad);
  const auto firstOne = availability.find('1');
  // Leading zeros are trimmed for the log only: "00010101" is logged as "10101", and 0x00 as "0".
  platform::Log::write(kServiceConsole, "swAvialability is " +
                                     (firstOne == std::string::npos ? std::string("0") : availability.substr(firstOne)));
  updateSwitchStates(availability, controlPad, deviceId);
}

void ServiceUtility::updateSwitchStates(const std::string& availability, const std::string& controlPad,
                                        int64_t deviceId) {
  std::vector<std::pair<int64_t, bool>> states;  // (ordinal, on)
  // Walking from the last character (bit 0) upward yields the states in ascending ordinal.
  for (size_t i = availability.size(); i-- > 0;) {
    if (availability[i] != '1') continue;
    // Character i is bit (size - 1 - i): the channel, and so the ordinal, is one more.
    const auto ordinal = static_cast<int64_t>(availability.size() - i);
    // With availability 0x15 ("00010101") and control pad 0x05 ("00000101"), i = 7, 5 and 3 give
    // (1, on), (3, on) and (5, off).
    states.emplace_back(ordinal, i < controlPad.size() && controlPad[i] == '1');
  }
  // One queued task writes the whole report as one transaction, before the
  // redraw is posted, so an observer reading through the queue sees it all.
  if (!states.empty()) CacheManager::shared().storeSwitchStates(deviceId, std::move(states));
  // The redraw is posted even when the board reports no loads and nothing is stored.
  platform::NotificationCenter::defaultCenter().post(AppNotification::updateSwitchesUI);
}

std::optional<platform::Bytes> ServiceUtility::hexStringToBytes(std::string_view text) {
  platform::Bytes out;
  // Bytes are returned only when fromHex succeeds, never part of a text that failed.
  if (!platform::fromHex(text, out)) return std::nullopt;
  return out;
}

uint8_t switchBitMask(int64_t switchNumber) {
  if (switchNumber < 1 || switchNumber > 8) return 0;
  // Switch 3 gives 1 << 2 = 0x04, and switch 8 gives 0x80.
  return static_cast<uint8_t>(1u << (switchNumber - 1));
}
