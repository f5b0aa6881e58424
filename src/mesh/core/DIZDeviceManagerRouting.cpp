// The registry's response routing and its reports to the service's
// delegates.
#include <algorithm>
#include <unordered_set>

#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/core/MeshError.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "mesh/core/ModelRegistry.hpp"
#include "platform/Dispatch.hpp"
#include "platform/ble/CentralManager.hpp"

namespace {

// Calls the first failure block filed under `requestId` by any model, then
// cleans that model's blocks for it.
void failFirstModelHolding(int requestId, const platform::Error& error) {
  // Models are asked in the registry's order, and the loop stops at the first one holding a
  // failure block for this id, so if several hold one, only the first is failed and cleaned.
  for (ZUZozevApi* model : ModelRegistry::sharedInstance().models()) {
    const ZUZozevApi::FailureBlock* block = model->failureBlock(requestId);
    if (!block) continue;
    ZUZozevApi::FailureBlock failure = *block;  // the call may change the table
    failure(error);
    // The model's blocks for this id are cleaned only after its failure block has run.
    model->cleanBlocks(requestId);
    return;
  }
}

}  // namespace

// Bytes 0-1 are the source device id, low byte first; bytes 2-3 are skipped. An opcode byte with
// the high bit set takes the next byte as its low half: 34 12 xx xx 81 02 gives device 0x1234 and
// opcode 0x8102, while 34 12 xx xx 21 gives opcode 0x21.
void DIZDeviceManager::putMcpResponse(const platform::Bytes& packet) {
  // source (2) destination (2) opcode (1 or 2) ...; anything shorter is dropped.
  if (packet.size() < 5) return;
  uint16_t deviceId = static_cast<uint16_t>(packet[0] | (packet[1] << 8));
  uint32_t opcode = packet[4];
  if (opcode & 0x80) {
    if (packet.size() < 6) return;
    opcode = (opcode << 8) | packet[5];
  }
  // The payload handed on starts at the opcode, so the handler sees the opcode bytes again; the
  // destination bytes are not passed on.
  platform::Bytes payload(packet.begin() + 4, packet.end());
  // A packet whose opcode no model claims is dropped without a report.
  if (ZUZozevApi* model = ModelRegistry::sharedInstance().modelForOpcode(static_cast<uint16_t>(opcode)))
    model->handleResponse(payload, deviceId);
}

bool DIZDeviceManager::isOpcodeWithTid(uint32_t opcode) {
  // Replies whose last byte is the TID of the request they answer. The tuning
  // model's statistics (0xEF03) end with a neighbour's signal strength, not a
  // TID, so they never end a pending request.
  static const std::unordered_set<uint32_t> withTid = {
      0x02,   0x08,   0x0A,   0x0C,   0x0E,   0x11,   0x14,   0x21,   0x24,   0x28,   0x29,
      0x31,   0x35,   0x42,   0x45,   0x50,   0x51,   0x53,   0x55,   0x63,   0x65,   0x6B,
      0x77,   0x79,   0x7B,   0x8102, 0x8201, 0x8301, 0x8401, 0x8905, 0x8A08, 0x8A0D, 0xEF42};
  // The lookup matches the full opcode, so a two-byte opcode must be listed in its combined form,
  // such as 0x8102.
  return withTid.count(opcode) != 0;
}

// Handles one queued packet per call, oldest first. The packet is moved out and erased before
// handling, so a handler that queues more packets does not disturb the one in hand.
void DIZDeviceManager::processDeviceModelQueue() {
  if (pendingMcpReponses_.empty()) return;
  platform::Bytes packet = std::move(pendingMcpReponses_.front());
  pendingMcpReponses_.erase(pendingMcpReponses_.begin());
  putMcpResponse(packet);
}

// Delegates are told even when the request id is empty. Only with an id does a model's failure
// block run, here on the calling thread, with a timeout error that carries the device id if one is
// known.
void DIZDeviceManager::didTimeoutMessage(std::optional<int> requestId, std::optional<int> deviceId) {
  MeshServiceApi::sharedInstance().toDelegatesLater(
      [requestId](MeshServiceApiDelegate& d) { d.didTimeoutMessage(requestId); });
  if (requestId) failFirstModelHolding(*requestId, meshTimeoutError(*requestId, deviceId));
}

// The failure is posted to the main queue, so this returns before any block runs, and the timeout
// error carries no device id.
void DIZDeviceManager::killMeshRequest(int requestId) {
  platform::DispatchQueue::main().async(
      [requestId] { failFirstModelHolding(requestId, meshTimeoutError(requestId, std::nullopt)); });
}

void DIZDeviceManager::didAssociateDevice(uint16_t deviceId, const platform::Bytes& deviceHash,
                                          const platform::Bytes& dhmKey, std::optional<int> requestId) {
  MeshServiceApi::sharedInstance().toDelegatesLater(
        [=](MeshServiceApiDelegate& d) { d.didAssociateDevice(deviceId, deviceHash, dhmKey, requestId); },
        [=] {
          // The service's success block runs once, after the first delegate.
          if (!requestId) return;
          auto& base = ZUZozevApi::sharedInstance();
          const auto* block = base.successBlock<AssociationSuccessBlock>(*requestId);
          if (!block) return;
          AssociationSuccessBlock success = *block;
          // The entry is erased before the copy is called, so the block cannot be found and run
          // again under this id.
          base.successBlocks().erase(*requestId);
          success(deviceId, deviceHash, dhmKey, requestId);
        });
}

void DIZDeviceManager::isAssociatingDevice(const platform::Bytes& deviceHash, int stepsCompleted, int totalSteps,
                                           std::optional<int> requestId) {
  MeshServiceApi::sharedInstance().toDelegatesLater([=](MeshServiceApiDelegate& d) {
    d.isAssociatingDevice(deviceHash, stepsCompleted, totalSteps, requestId);
  });
}

void DIZDeviceManager::didDiscoverDevice(const platform::Bytes& uuid, std::optional<int> rssi) {
  MeshServiceApi::sharedInstance().toDelegatesLater(
        [=](MeshServiceApiDelegate& d) { d.didDiscoverDevice(uuid, rssi); },
        [=] {
          if (const auto& block = ZUZozevApi::sharedInstance().uuidBlock()) block(uuid, rssi);
        });
}

void DIZDeviceManager::didUpdateAppearance(const platform::Bytes& deviceHash, uint32_t appearance,
                                           const platform::Bytes& shortName) {
  MeshServiceApi::sharedInstance().toDelegatesLater(
        [=](MeshServiceApiDelegate& d) { d.didUpdateAppearance(deviceHash, appearance, shortName); },
        [=] {
          if (const auto& block = ZUZozevApi::sharedInstance().appearanceBlock())
            block(deviceHash, appearance, shortName);
        });
}

// Delegates that take scanner wishes get the call through toDelegateLater. For each delegate that
// does not, the central manager is started or stopped directly, so with two such delegates it is
// asked twice.
void DIZDeviceManager::setScannerEnabled(bool enabled) {
  auto& service = MeshServiceApi::sharedInstance();
  for (MeshServiceApiDelegate* delegate : service.delegates()) {
    if (delegate->respondsToSetScannerEnabled()) {
      service.toDelegateLater(delegate, [enabled](MeshServiceApiDelegate& d) { d.setScannerEnabled(enabled); });
      continue;
    }
    // A delegate that takes no scanner wish: the registry scans itself.
    auto central = service.centralManager();
    // With no central, or one not powered on, the wish is dropped rather than kept for later.
    if (!central || central->state() != platform::CentralManagerState::PoweredOn) continue;
    if (enabled)
      central->scanForPeripherals(std::nullopt, platform::ScanOptions{.allowDuplicates = true});
    else
      central->stopScan();
  }
}
