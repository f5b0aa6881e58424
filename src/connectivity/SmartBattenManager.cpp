/*
 * Sends batten frames over the mesh and reads batten replies into the cache. handleReply first
 * checks each reply's length against its kind. It then stores warm and cool white and hands the
 * level to handleIntensity, which stores off as dimming 100, or on as an intensity with dimming 0,
 * and posts a redraw. A delete confirmation becomes a notification. Cache writes finish in
 * callbacks, and notifications are posted on the main run loop.
 */
#include "connectivity/SmartBattenManager.hpp"

#include "app/model/AppNotifications.hpp"
#include "cache/CacheManager.hpp"
#include "connectivity/BattenFrames.hpp"
#include "connectivity/ServiceUtility.hpp"
#include "platform/Log.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"

namespace {

constexpr const char* kBattenConsole = "SmartBattenManager";
constexpr uint8_t kLevelReply = 1;
constexpr uint8_t kWhiteReply = 2;
constexpr uint8_t kStateReply = 4;
constexpr uint8_t kDeleteReply = 7;

// The bytes a reply of `kind` must have; 0 for a kind that is not read.
size_t lengthNeeded(uint8_t kind) {
  // Kinds 1 and 7 read byte 3, so they need 4 bytes; kinds 2 and 4 read bytes 3 to 5, so they need
  // 6.
  switch (kind) {
    case kLevelReply:
    case kDeleteReply:
      return 4;
    case kWhiteReply:
    case kStateReply:
      return 6;
    default:
      return 0;
  }
}

void postOnMain(const std::string& name, platform::Value::Map userInfo = {}) {
  platform::RunLoop::main().post(
      [name, userInfo] { platform::NotificationCenter::defaultCenter().post(name, userInfo); });
}

}  // namespace

SmartBattenManager& SmartBattenManager::shared() { return platform::ResettableSingleton<SmartBattenManager>::get(); }

MeshSendOutcome SmartBattenManager::sendDimming(uint8_t warm, uint8_t cool, std::optional<int64_t> deviceId) {
  // length is set to the white-tone frame's length before the frame is built and sent.
  length = BattenFrames::kWhiteToneLength;
  return sendBattenData(deviceId, BattenFrames::whiteTone(warm, cool, dim_w, dim_rgb));
}

MeshSendOutcome SmartBattenManager::sendBattenData(std::optional<int64_t> deviceId, const platform::Bytes& bytes) {
  const std::string block = "<" + platform::toHex(bytes) + ">";
  platform::Log::write(kBattenConsole, " Data : " + block);
  const auto outcome = sendMeshFrame(deviceId, bytes);
  // An absent deviceId is logged as "nil"; the outcome returned is that of sendMeshFrame.
  platform::Log::write(kBattenConsole, "Batten Delete Command : " + block +
                                     "  deviceId: " + (deviceId ? std::to_string(*deviceId) : "nil") + " ");
  return outcome;
}

void SmartBattenManager::handleReply(const platform::Bytes& bytes, int64_t deviceId) {
  // The kind is byte 2, so shorter replies are dropped before it is read.
  if (bytes.size() < 3) return;
  const uint8_t kind = bytes[2];
  const size_t needed = lengthNeeded(kind);
  if (needed == 0 || bytes.size() < needed) return;
  switch (kind) {
    case kLevelReply:
      handleIntensity(bytes[3], deviceId);
      break;
    case kWhiteReply:
    case kStateReply: {
      const uint8_t level = bytes[5];
      // The continuation holds alive_ weakly: if this manager is destroyed before the cache write
      // finishes, the level is not handled.
      std::weak_ptr<bool> alive = alive_;
      auto thenLevel = [alive, level, deviceId](bool) {
        platform::RunLoop::main().post([alive, level, deviceId] {
          if (alive.lock()) SmartBattenManager::shared().handleIntensity(level, deviceId);
        });
      };
      if (CacheManager::shared().isOpen()) {
        CacheManager::shared().updateBattenWhite(bytes[3], bytes[4], deviceId, thenLevel);
      } else {
        // With the cache closed the white values are not stored, but the level is still handled on
        // the main run loop.
        thenLevel(false);
      }
      break;
    }
    case kDeleteReply:
      if (bytes[3] == kDeleteConfirmed)
        postOnMain(AppNotification::updateDeleteNotification, {{kDeleteDeviceKey, deviceId}});
      break;
  }
}

void SmartBattenManager::handleIntensity(uint8_t level, int64_t deviceId) {
  auto& cache = CacheManager::shared();
  const bool open = cache.isOpen();
  const auto redraw = [](bool) { postOnMain(AppNotification::updateSwitchesUI); };
  // Level 120 stores dimming 100 and leaves intensity as it was; level 40 stores intensity 40,
  // then dimming 0.
  if (level >= kOffLevel) {
    if (open) {
      cache.updateBattenDimming(kOffLevel, deviceId, redraw);
    } else {
      // An off level posts the redraw even when nothing could be stored; an on level with the
      // cache closed posts none.
      redraw(false);
    }
    return;
  }
  if (!open) return;
  cache.updateBattenIntensity(level, deviceId, [deviceId, redraw](bool stored) {
    // Dimming is cleared only after the intensity was stored, and the redraw follows that second
    // write.
    if (stored) CacheManager::shared().updateBattenDimming(0, deviceId, redraw);
  });
}
