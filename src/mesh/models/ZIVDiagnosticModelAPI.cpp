/*
 * Requests a device's diagnostic stats over Bluetooth only, filing the blocks under a TID. It also
 * sends the diagnostic state, which files no blocks and tracks no reply. A stats reply completes
 * its request under the trailing TID, cleans the blocks, then tells delegates.
 */
#include "mesh/models/ZIVDiagnosticModelAPI.hpp"

#include "mesh/models/ModelError.hpp"
#include "mesh/models/ModelMessage.hpp"
#include "mesh/models/ZIVBluetoothParams.hpp"
#include "platform/Singletons.hpp"

namespace {
constexpr uint16_t kDiagnosticSetState = 0xEF40, kDiagnosticStats = 0xEF42;
constexpr size_t kDiagnosticStatsLength = 11, kDiagnosticDataLength = 7;  // opcode (2), type, data (7), TID
}  // namespace

ZIVDiagnosticModelAPI& ZIVDiagnosticModelAPI::sharedInstance() {
  return platform::ResettableSingleton<ZIVDiagnosticModelAPI>::get();
}

std::optional<int> ZIVDiagnosticModelAPI::getStats(uint16_t deviceId, uint16_t flag, StatsSuccess success,
                                                   FailureBlock failure) {
  if (!onBluetooth()) {
    if (failure) failure(bearerUnavailableError(modelName(), "getStats", "Diagnostics travel over Bluetooth only"));
    return std::nullopt;
  }
  ZIVDiagnosticParams params;
  params.getStats(deviceId, flag);
  auto id = assignBlocks(std::move(success), std::move(failure));
  transmit(params.payload(), id, true);
  return id;
}

void ZIVDiagnosticModelAPI::setState(uint16_t deviceId, uint16_t flag, uint8_t mode, uint8_t rssi, uint8_t rssiBin) {
  // setState never checks the bearer and files no blocks; flag, mode, rssi and rssiBin go to
  // buildModelMessage in that order.
  transmit(mesh_models::buildModelMessage(kDiagnosticSetState, deviceId, {flag, mode, rssi, rssiBin}), std::nullopt, false);
}

void ZIVDiagnosticModelAPI::handleResponse(const platform::Bytes& p, uint16_t deviceId) {
  // Replies with another opcode or shorter than 11 bytes are ignored. A longer one is accepted,
  // with the TID still taken from its last byte.
  if (replyOpcode(p) != kDiagnosticStats || !longEnough(p, kDiagnosticStatsLength)) return;
  uint8_t type = p[2];
  // Data is the seven bytes after the type byte, p[3] through p[9].
  platform::Bytes data(p.begin() + 3, p.begin() + 3 + kDiagnosticDataLength);
  const int tid = p.back();
  completeRequest<StatsSuccess>(tid, deviceId, type, data);
  cleanBlocks(tid);
  forEachDelegate([&](ZIVDiagnosticModelAPIDelegate& d) { d.didGetStats(deviceId, type, data, tid); });
}
