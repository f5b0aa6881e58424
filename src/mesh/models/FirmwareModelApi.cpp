/*
 * Sends the firmware model's two requests, a version query and an update-required notice, and
 * turns their Bluetooth replies into success blocks and delegate calls. Both requests go through
 * the private request template. It refuses on the cloud bearer, stores the caller's blocks under
 * an id from assignBlocks, and transmits a message with no parameters. handleResponse matches a
 * reply to its request by the TID in the reply's last byte. It then calls the stored success
 * block, every delegate and cleanBlocks, in that order.
 */
#include "mesh/models/FirmwareModelApi.hpp"

#include "mesh/models/ModelError.hpp"
#include "mesh/models/ModelMessage.hpp"
#include "platform/Singletons.hpp"

namespace {
constexpr uint16_t kFirmwareGetVersion = 0x78, kFirmwareVersion = 0x79, kFirmwareUpdateRequired = 0x7A,
                   kFirmwareUpdateAcknowledged = 0x7B;
constexpr size_t kVersionLength = 6;             // opcode, major (2), minor (2), TID
constexpr size_t kMaxVersionLength = 10;         // with at most 4 reserved bytes
constexpr size_t kUpdateAcknowledgedLength = 2;  // opcode, TID
}  // namespace

FirmwareModelApi& FirmwareModelApi::sharedInstance() { return platform::ResettableSingleton<FirmwareModelApi>::get(); }

template <typename Success>
std::optional<int> FirmwareModelApi::request(uint16_t opcode, const char* method, uint16_t deviceId,
                                             Success success, FailureBlock failure) {
  // When the failure block is given it receives the bearer error. Either way the call returns no
  // id.
  if (!onBluetooth()) {
    // Nothing would be sent: say so rather than report a success.
    if (failure) failure(bearerUnavailableError("Firmware", method, "Firmware messages travel over Bluetooth only"));
    return std::nullopt;
  }
  auto id = assignBlocks(std::move(success), std::move(failure));
  transmit(mesh_models::buildModelMessage(opcode, deviceId, {}), id, true);
  return id;
}

std::optional<int> FirmwareModelApi::setUpdateRequired(uint16_t deviceId, UpdateSuccess success,
                                                       FailureBlock failure) {
  return request(kFirmwareUpdateRequired, "setUpdateRequired", deviceId, std::move(success), std::move(failure));
}

std::optional<int> FirmwareModelApi::getVersionInfo(uint16_t deviceId, VersionSuccess success, FailureBlock failure) {
  return request(kFirmwareGetVersion, "getVersionInfo", deviceId, std::move(success), std::move(failure));
}

void FirmwareModelApi::handleResponse(const platform::Bytes& p, uint16_t deviceId) {
  if (p.empty()) return;
  if (p[0] == kFirmwareUpdateAcknowledged) {
    if (!longEnough(p, kUpdateAcknowledgedLength)) return;
    // The TID is the last byte, so an acknowledgement longer than two bytes still takes its final
    // one.
    int tid = p.back();
    completeRequest<UpdateSuccess>(tid, deviceId);
    forEachDelegate([&](FirmwareModelApiDelegate& d) { d.didSetUpdateRequired(deviceId, tid); });
    cleanBlocks(tid);
  } else if (p[0] == kFirmwareVersion) {
    // A version reply must hold 6 to 10 bytes, the extra ones reserved; any other length is
    // dropped. Major and minor are little-endian: 79 02 00 05 00 T gives major 2, minor 5 and TID
    // T. With four reserved bytes, T moves to p[9].
    if (!longEnough(p, kVersionLength) || p.size() > kMaxVersionLength) return;
    auto major = static_cast<uint16_t>(p[1] | (p[2] << 8));
    auto minor = static_cast<uint16_t>(p[3] | (p[4] << 8));
    int tid = p.back();
    completeRequest<VersionSuccess>(tid, deviceId, major, minor);
    forEachDelegate([&](FirmwareModelApiDelegate& d) { d.didGetVersionInfo(deviceId, major, minor, tid); });
    cleanBlocks(tid);
  }
}
