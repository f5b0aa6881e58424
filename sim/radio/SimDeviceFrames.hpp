#pragma once
// The device side of the frames that switch boards and battens carry in mesh
// data blocks, for a simulated node that plays one of them:
//
//  - a switch board takes 7E 10 switch value FF×6: the switch byte holds
//    channel bits, bit b for channel b+1 (the loads' own numbers 1, 2, 4 ...
//    128 for channels 1 to 8), and every channel named there that the board
//    has takes the value (255 every load: master on/off); 0 is a status
//    query that changes nothing; it answers every such frame with its state
//    7E 10 controlPad availability FF×6, bit b of both for channel b+1;
//  - a batten takes the white tone A5 08 02 warm cool dim_w dim_rgb check
//    (XOR of bytes 0..5), the level A5 06 01 L dim_rgb check (XOR of bytes
//    0..3) and the query A5 04 04 A1 (always those bytes), and answers A5 06 02 warm cool L,
//    A5 04 01 L and A5 06 04 warm cool L in turn;
//  - a gateway takes the boards' state frames in as reports and answers
//    none of them (its node keeps them; SimMeshGateway reads them there).
//
// A frame it does not take (wrong start, length or check) gets no answer.
// Lives on the main run loop with its node.
#include <cstdint>
#include <optional>

#include "platform/Bytes.hpp"

namespace sim {

class SimDeviceFrames {
 public:
  enum class Kind { none, switchBoard, batten, gateway };

  // What the node is; `none` leaves blocks to the node's plain echo.
  Kind kind() const { return kind_; }
  void makeSwitchBoard(uint8_t availability, uint8_t controlPad = 0);
  void makeBatten(uint8_t warm, uint8_t cool, uint8_t level);
  void makeGateway() { kind_ = Kind::gateway; }

  // The answer to one received block; nothing for a frame not taken.
  std::optional<platform::Bytes> answer(const platform::Bytes& frame);

  // Switch board state: bit b of each byte is channel b+1.
  uint8_t availability() const { return availability_; }
  uint8_t controlPad() const { return controlPad_; }
  // Channel c (1..8) on or off, as a person at the wall does; false when the
  // board has no such channel.
  bool setChannel(int channel, bool on);
  bool channelOn(int channel) const;
  // The state frame 7E 10 controlPad availability FF×6.
  platform::Bytes switchState() const;

  uint8_t warm() const { return warm_; }
  uint8_t cool() const { return cool_; }
  uint8_t level() const { return level_; }

 private:
  std::optional<platform::Bytes> answerSwitchFrame(const platform::Bytes& frame);
  std::optional<platform::Bytes> answerBattenFrame(const platform::Bytes& frame);
  // The bit of channel c when the board has it, else 0.
  uint8_t channelBit(int channel) const;

  Kind kind_ = Kind::none;
  uint8_t availability_ = 0;
  uint8_t controlPad_ = 0;
  uint8_t warm_ = 0;
  uint8_t cool_ = 0;
  uint8_t level_ = 100;
};

}  // namespace sim
