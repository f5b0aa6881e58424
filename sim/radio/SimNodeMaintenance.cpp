/*
 * Answers tracker, asset, vendor extension, watchdog, tuning and diagnostic opcodes of a simulated
 * device through the Reply callback, trying the tracking table before the upkeep table. A
 * proximity message sets where a find also sends a report. An asset set stores its state and
 * announces it to the address held inside that state. Registered vendor opcodes are echoed back,
 * and each claimed range is checked against them.
 */
#include "sim/radio/SimNodeMaintenance.hpp"

namespace sim {

namespace {
enum : uint32_t {
  kTrackerFindOp = 0x44, kTrackerFoundOp = 0x45, kTrackerReportOp = 0x46, kTrackerProximityOp = 0x48,
  kAssetSetOp = 0x40, kAssetGetOp = 0x41, kAssetStateOp = 0x42, kAssetAnnounceOp = 0x43,
  kWatchdogMessageOp = 0x00, kWatchdogSetIntervalOp = 0x01, kWatchdogIntervalOp = 0x02,
  kTuningGetStatsOp = 0xEF02, kTuningStatsOp = 0xEF03, kTuningAckOp = 0xEF04, kTuningSetOp = 0xEF05,
  kExtensionClaimOp = 0xEF10, kExtensionConflictOp = 0xEF11,
  kDiagnosticStateOp = 0xEF40, kDiagnosticGetStatsOp = 0xEF41, kDiagnosticStatsOp = 0xEF42,
};
constexpr size_t kAssetStateBytes = 9, kTuningConfigBytes = 6;
// What the tracker hears of every asset: RSSI 0xC4, zone 2, age 16 s, side effects Light and Movement.
const platform::Bytes kSighting = {0xC4, 0x02, 0x10, 0x00, 0x05, 0x00};

// The TID is the byte just past the fixed fields, or 0 when the message ends there.
uint8_t upkeepTid(const platform::Bytes& a, size_t fields) { return a.size() > fields ? a[fields] : 0; }
}  // namespace

bool SimNodeMaintenance::handle(uint16_t source, uint32_t opcode, const platform::Bytes& a, const Reply& reply) {
  return handleTracking(source, opcode, a, reply) || handleUpkeep(source, opcode, a, reply);
}

bool SimNodeMaintenance::handleTracking(uint16_t source, uint32_t opcode, const platform::Bytes& a,
                                        const Reply& reply) {
  switch (opcode) {
    case kTrackerFindOp: {
      if (a.size() < 2) return true;
      platform::Bytes found = {a[0], a[1]};
      found.insert(found.end(), kSighting.begin(), kSighting.end());
      found.push_back(upkeepTid(a, 2));
      reply(source, kTrackerFoundOp, found);
      // A report goes out only after a proximity message has set a nonzero destination.
      if (reportDestination_) {
        platform::Bytes report = {a[0], a[1]};
        report.insert(report.end(), kSighting.begin(), kSighting.end());
        reply(reportDestination_, kTrackerReportOp, report);
      }
      return true;
    }
    case kTrackerProximityOp:
      if (a.size() >= 9) reportDestination_ = static_cast<uint16_t>(a[7] | (a[8] << 8));
      return true;
    case kAssetSetOp:
    case kAssetGetOp: {
      // A get has no fields, so its first byte, if any, is the TID; a set needs 9 state bytes with
      // the TID after them.
      const size_t fields = opcode == kAssetSetOp ? kAssetStateBytes : 0;
      if (a.size() < fields) return true;
      if (opcode == kAssetSetOp) assetState_.assign(a.begin(), a.begin() + kAssetStateBytes);
      platform::Bytes state = assetState_;
      state.push_back(upkeepTid(a, fields));
      reply(source, kAssetStateOp, state);
      if (opcode == kAssetSetOp) {
        // State bytes 4 and 5 hold the address the announcement goes to.
        auto destination = static_cast<uint16_t>(assetState_[4] | (assetState_[5] << 8));
        // frequency 10000, its transmit power and side effects
        reply(destination, kAssetAnnounceOp, {0x10, 0x27, assetState_[6], assetState_[2], assetState_[3]});
      }
      return true;
    }
    case kExtensionClaimOp: {
      if (a.size() < 9) return true;
      auto proposed = static_cast<uint16_t>(a[6] | (a[7] << 8));
      // Checks each opcode from the proposed one, over the count given in byte 8. The first clash
      // sends one conflict reply echoing the first 8 bytes with 1 appended; no clash sends
      // nothing.
      for (unsigned i = 0; i < a[8]; ++i)
        if (vendorOpcodes_.count(static_cast<uint16_t>(proposed + i))) {
          platform::Bytes conflict(a.begin(), a.begin() + 8);
          conflict.push_back(1);
          reply(source, kExtensionConflictOp, conflict);
          break;
        }
      return true;
    }
    default:
      // Any registered vendor opcode up to 0xFFFF not handled above is answered with its own
      // parameters unchanged.
      if (opcode <= 0xFFFF && vendorOpcodes_.count(static_cast<uint16_t>(opcode))) {
        reply(source, kVendorReply, a);
        return true;
      }
      return false;
  }
}

bool SimNodeMaintenance::handleUpkeep(uint16_t source, uint32_t opcode, const platform::Bytes& a, const Reply& reply) {
  switch (opcode) {
    case kWatchdogMessageOp: {
      if (a.empty()) return true;
      platform::Bytes answer = {a[0]};
      // The answer is the count followed by that many bytes 0x30, 0x31 and so on, e.g. 3 gives 03
      // 30 31 32.
      for (uint8_t i = 0; i < a[0]; ++i) answer.push_back(static_cast<uint8_t>(0x30 + i));
      reply(source, kWatchdogMessageOp, answer);
      return true;
    }
    case kWatchdogSetIntervalOp:
      if (a.size() < 4) return true;
      watchdogInterval_ = static_cast<uint16_t>(a[0] | (a[1] << 8));
      watchdogActiveAfter_ = static_cast<uint16_t>(a[2] | (a[3] << 8));
      reply(source, kWatchdogIntervalOp, {a[0], a[1], a[2], a[3], upkeepTid(a, 4)});
      return true;
    case kTuningGetStatsOp:
      reply(source, kTuningStatsOp, {0x00, 0x34, 0x12, 0x10, 0xC4, 0x78, 0x56, 0x20, 0xB0});
      return true;
    case kTuningSetOp:
      if (a.size() < kTuningConfigBytes + 1) return true;
      tuningConfig_.assign(a.begin(), a.begin() + kTuningConfigBytes);
      // Byte 6 equal to 1 asks for an acknowledgement; otherwise the config is stored silently.
      if (a[kTuningConfigBytes] == 1) {
        platform::Bytes ack = tuningConfig_;
        ack.push_back(upkeepTid(a, kTuningConfigBytes + 1));
        reply(source, kTuningAckOp, ack);
      }
      return true;
    case kDiagnosticStateOp:
      // The diagnostic state is stored as sent, with no reply.
      diagnosticState_ = a;
      return true;
    case kDiagnosticGetStatsOp:
      if (a.size() >= 2) reply(source, kDiagnosticStatsOp, {0x01, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, upkeepTid(a, 2)});
      return true;
    default:
      return false;
  }
}

}  // namespace sim
