/*
 * Plays a switch board or a batten on a node: a make call sets the kind and starting state, and
 * answer() hands each received block to that kind's parser. The parser changes state only for a
 * frame it takes and answers with the state afterwards.
 */
#include "sim/radio/SimDeviceFrames.hpp"

namespace sim {
namespace {

constexpr uint8_t kSwitchStart = 0x7E;
constexpr uint8_t kSwitchFrame = 0x10;
constexpr size_t kSwitchFrameLength = 10;
constexpr uint8_t kBattenStart = 0xA5;
constexpr uint8_t kLevelKind = 0x01;
constexpr uint8_t kWhiteKind = 0x02;
constexpr uint8_t kQueryKind = 0x04;
constexpr uint8_t kQueryCheck = 0xA1;  // the query is always A5 04 04 A1

// XOR of bytes [0, end); callers check the length first, so end is in range.
uint8_t xorOf(const platform::Bytes& bytes, size_t end) {
  uint8_t check = 0;
  for (size_t i = 0; i < end; ++i) check ^= bytes[i];
  return check;
}

}  // namespace

void SimDeviceFrames::makeSwitchBoard(uint8_t availability, uint8_t controlPad) {
  kind_ = Kind::switchBoard;
  availability_ = availability;
  // Masked so a channel the board lacks is never on: availability 0x05 with pad 0x07 keeps 0x05.
  controlPad_ = controlPad & availability;
}

void SimDeviceFrames::makeBatten(uint8_t warm, uint8_t cool, uint8_t level) {
  kind_ = Kind::batten;
  warm_ = warm;
  cool_ = cool;
  level_ = level;
}

std::optional<platform::Bytes> SimDeviceFrames::answer(const platform::Bytes& frame) {
  switch (kind_) {
    case Kind::switchBoard:
      return answerSwitchFrame(frame);
    case Kind::batten:
      return answerBattenFrame(frame);
    case Kind::gateway:  // a report, not a request
    case Kind::none:
      break;
  }
  return std::nullopt;
}

uint8_t SimDeviceFrames::channelBit(int channel) const {
  if (channel < 1 || channel > 8) return 0;
  // Channel 3 is bit 0x04, or 0 when availability lacks it.
  return static_cast<uint8_t>((1u << (channel - 1)) & availability_);
}

bool SimDeviceFrames::setChannel(int channel, bool on) {
  const uint8_t bit = channelBit(channel);
  if (!bit) return false;
  controlPad_ = static_cast<uint8_t>(on ? (controlPad_ | bit) : (controlPad_ & ~bit));
  return true;
}

bool SimDeviceFrames::channelOn(int channel) const { return controlPad_ & channelBit(channel); }

platform::Bytes SimDeviceFrames::switchState() const {
  return {kSwitchStart, kSwitchFrame, controlPad_, availability_, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
}

std::optional<platform::Bytes> SimDeviceFrames::answerSwitchFrame(const platform::Bytes& frame) {
  if (frame.size() != kSwitchFrameLength || frame[0] != kSwitchStart || frame[1] != kSwitchFrame) return std::nullopt;
  // Channels the board lacks are left alone; 0 names none (the query) and
  // 255 every one (master on/off).
  const auto named = static_cast<uint8_t>(frame[2] & availability_);
  // Any non-zero value means on; e.g. with availability 0x05, switch byte 0xFF and value 1 turn on
  // channels 1 and 3 only.
  const bool on = frame[3] != 0;
  controlPad_ = static_cast<uint8_t>(on ? (controlPad_ | named) : (controlPad_ & ~named));
  return switchState();
}

std::optional<platform::Bytes> SimDeviceFrames::answerBattenFrame(const platform::Bytes& frame) {
  // Byte 1 must equal the frame's own length, so a frame starting A5 04 is exactly four bytes.
  if (frame.size() < 4 || frame[0] != kBattenStart || frame[1] != frame.size()) return std::nullopt;
  switch (frame[2]) {
    case kWhiteKind:
      // The check covers bytes 0 to 5; only warm and cool are kept, and the answer carries the
      // current level.
      if (frame.size() != 8 || frame[7] != xorOf(frame, 6)) return std::nullopt;
      warm_ = frame[3];
      cool_ = frame[4];
      return platform::Bytes{kBattenStart, 0x06, kWhiteKind, warm_, cool_, level_};
    case kLevelKind:
      // The check covers bytes 0 to 3.
      if (frame.size() != 6 || frame[5] != xorOf(frame, 4)) return std::nullopt;
      level_ = frame[3];
      return platform::Bytes{kBattenStart, 0x04, kLevelKind, level_};
    case kQueryKind:
      // The query changes nothing.
      if (frame.size() != 4 || frame[3] != kQueryCheck) return std::nullopt;
      return platform::Bytes{kBattenStart, 0x06, kQueryKind, warm_, cool_, level_};
    default:
      return std::nullopt;
  }
}

}  // namespace sim
