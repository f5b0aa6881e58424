/*
 * Handles the asset model's state set and get, plus unsolicited announcements. Requests go out as
 * REST calls or mesh packets, depending on onBluetooth(). Neither request returns an id. Mesh
 * STATE replies are matched by their trailing TID, complete the stored success block, reach the
 * delegates, and then clear the blocks. Announcements carry no TID, so they only reach the
 * delegates.
 */
#include "mesh/models/AssetModelApi.hpp"

#include "mesh/models/ModelError.hpp"
#include "mesh/models/ModelMessage.hpp"
#include "platform/Singletons.hpp"

namespace {
constexpr uint16_t kAssetSetState = 0x40, kAssetGetState = 0x41, kAssetState = 0x42, kAssetAnnounce = 0x43;
// Bits 0 to 4; for example, 0x0020 alone fails this mask, while 0x0021 passes.
constexpr uint16_t kAssetNamedSideEffects = 0x001F;
// An announce is the opcode, a 2-byte frequency, a 1-byte TX power and 2-byte side effects.
constexpr size_t kAssetStateLength = 11, kAssetAnnounceLength = 6;  // a STATE with its TID
}  // namespace

AssetModelApi& AssetModelApi::sharedInstance() { return platform::ResettableSingleton<AssetModelApi>::get(); }

void AssetModelApi::setStateRequest(uint16_t deviceId, const AssetState& s, Success success, FailureBlock failure) {
  // A state is refused only when none of the five named bits is set, and failure is called if
  // present.
  if (!(s.sideEffects & kAssetNamedSideEffects)) {
    if (failure)
      failure(modelArgumentError(
          kModelErrorAsset, modelName(), "setStateRequest",
          {{"sideEffect",
            "The SideEffects variable is a 16-bit bitfield that represents one or more possible side-effects that "
            "this asset would like to be observed. Bit0=Light, Bit1=Audio, Bit2=Movement, Bit3=Stationary, "
            "Bit4=Human"}}));
    return;
  }
  if (!onBluetooth()) {
    platform::Value::Map body{{"Interval", s.interval},         {"SideEffects", s.sideEffects},
                              {"ToDestinationID", s.toDestinationId}, {"TxPower", s.txPower},
                              {"NumAnnounces", s.numAnnounces}, {"AnnounceInterval", s.announceInterval}};
    // A set passes false, so the cloud's reply reaches only the success block and not the
    // delegates.
    return sendRestState("setStateRequest", deviceId, {"set_state", "POST", std::nullopt, body, "state"}, false,
                         std::move(success), std::move(failure));
  }
  auto id = assignBlocks(std::move(success), std::move(failure));
  transmit(mesh_models::buildModelMessage(kAssetSetState, deviceId,
                                          {s.interval, s.sideEffects, s.toDestinationId, static_cast<uint8_t>(s.txPower),
                                           s.numAnnounces, s.announceInterval}),
           id, true);
}

void AssetModelApi::getStateRequest(uint16_t deviceId, Success success, FailureBlock failure) {
  if (!onBluetooth())
    return sendRestState("getStateRequest", deviceId, {"get_state", "GET", std::nullopt, nullptr, "state"}, true,
                         std::move(success), std::move(failure));
  auto id = assignBlocks(std::move(success), std::move(failure));
  transmit(mesh_models::buildModelMessage(kAssetGetState, deviceId, {}), id, true);
}

void AssetModelApi::sendRestState(const char* operation, uint16_t deviceId, RestOperation op, bool toDelegates,
                                  Success success, FailureBlock failure) {
  sendRest(operation, deviceId, std::move(op), std::move(failure),
           [this, toDelegates, success](const platform::Value::Map& e, int) {
             // Each field is narrowed from intField to the width that the mesh STATE uses.
             AssetState s{static_cast<uint16_t>(intField(e, "Interval")),
                          static_cast<uint16_t>(intField(e, "SideEffects")),
                          static_cast<uint16_t>(intField(e, "ToDestinationID")),
                          static_cast<int8_t>(intField(e, "TxPower")),
                          static_cast<uint8_t>(intField(e, "NumAnnounces")),
                          static_cast<uint8_t>(intField(e, "AnnounceInterval"))};
             // The device reported is the reply's DeviceID, not the deviceId the request was sent
             // to.
             auto device = static_cast<uint16_t>(intField(e, "DeviceID"));
             if (success) success(device, s);
             if (toDelegates) forEachDelegate([&](AssetModelApiDelegate& d) { d.didGetAssetState(device, s); });
           });
}

void AssetModelApi::handleResponse(const platform::Bytes& p, uint16_t deviceId) {
  if (p.empty()) return;
  if (p[0] == kAssetState) {
    if (!longEnough(p, kAssetStateLength)) return;
    // Fields are little-endian pairs; for example, bytes 0x10 0x27 give interval 0x2710, which is
    // 10000.
    AssetState s{static_cast<uint16_t>(p[1] | (p[2] << 8)), static_cast<uint16_t>(p[3] | (p[4] << 8)),
                 static_cast<uint16_t>(p[5] | (p[6] << 8)), static_cast<int8_t>(p[7]), p[8], p[9]};
    const int tid = p.back();
    completeRequest<Success>(tid, deviceId, s);
    forEachDelegate([&](AssetModelApiDelegate& d) { d.didGetAssetState(deviceId, s); });
    cleanBlocks(tid);
  } else if (p[0] == kAssetAnnounce) {
    // Payloads that longEnough rejects are dropped without any notice.
    if (!longEnough(p, kAssetAnnounceLength)) return;
    auto frequency = static_cast<uint16_t>(p[1] | (p[2] << 8));
    auto sideEffects = static_cast<uint16_t>(p[4] | (p[5] << 8));
    // TX power sits between frequency and side effects, at byte 3.
    forEachDelegate([&](AssetModelApiDelegate& d) {
      d.didGetAssetAnnounce(deviceId, static_cast<int8_t>(p[3]), frequency, sideEffects);
    });
  }
}
