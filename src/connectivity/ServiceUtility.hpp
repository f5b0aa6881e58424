#pragma once
// State that devices report back, turned into cache writes and redraw
// notifications. Mesh data blocks arrive through the mesh layer's block
// receiver (one ServiceUtility per block); the cloud's live status hands its
// hex frames to processStateFrame itself.
//
// A frame whose byte 0 is A5 or A7 is a device reply, handed whole to the
// handler of the sender's cached kind (battens and lights, fans, the
// gateway). Any other frame is a switch board's state: byte 2 the control
// pad (bit b = position b on), byte 3 the availability (bit b = position b
// carries a load). Position b is channel b + 1, and a load's `ordinal` is its
// channel, as in every frame the phone sends (its switch bit is
// 1 << (ordinal - 1)): so on a board with a gap (availability 0x15: channels
// 1, 3 and 5) the loads are ordinals 1, 3 and 5, never 1, 2 and 3.
//
// A switch board's state that the cloud hands on carries the instant the
// gateway heard it; it is dropped when the board has given a newer state
// since, and when it cannot be ordered against the board's last answer (the
// same second) the board is asked its state again (SwitchStateTimes.hpp). A
// state that arrives over the mesh is always taken.
//
// Thread: the caller's (the main thread for mesh data). The sender's kind is
// read synchronously on the cache queue, so this must never run on that
// queue. Notifications are posted on the calling thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Bytes.hpp"

class ServiceUtility {
 public:
  static constexpr int64_t kGatewayDataDeviceId = 36864;  // 0x9000: the gateway's own data
  static constexpr size_t kSwitchFrameLength = 4;        // bytes a switch state frame needs

  void processRecievedDataFromMeshWithDeviceId(int64_t deviceId, const platform::Bytes& data);

  // `heardAt`: when the gateway heard a frame the cloud hands on (Unix
  // seconds); none for a frame that arrived over the mesh just now.
  static void processStateFrame(int64_t deviceId, const platform::Bytes& bytes,
                                const std::optional<std::string>& identifier,
                                std::optional<double> heardAt = std::nullopt);
  // Pairs of hex digits in either case; nothing for an odd length or a pair
  // that is not hex; empty for the empty text.
  static std::optional<platform::Bytes> hexStringToBytes(std::string_view text);

  static void handleSwitchFrame(int64_t deviceId, const platform::Bytes& bytes, std::optional<double> heardAt);
  // `availability` and `controlPad`: eight "0"/"1" characters, bit 7 first.
  static void updateSwitchStates(const std::string& availability, const std::string& controlPad, int64_t deviceId);

 private:
  static void routeDeviceReply(int64_t deviceId, const platform::Bytes& bytes,
                               const std::optional<std::string>& identifier);
};

// The bit of switch 1..8 in a one-byte mask; 0 for any other number.
uint8_t switchBitMask(int64_t switchNumber);
