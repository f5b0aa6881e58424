// The batten's and the fan's frames byte for byte, and the two check-byte
// rules they are built with.
#include <gtest/gtest.h>

#include "connectivity/BattenFrames.hpp"
#include "connectivity/FanFrames.hpp"
#include "connectivity/FrameChecksum.hpp"

namespace {

using platform::Bytes;

TEST(FrameChecksum, HalfOpenRangeLeavesOutTheEnd) {
  // Bytes 0 to 3 are folded (0xA5^0x06 = 0xA3, ^0x01 = 0xA2, ^0x64 = 0xC6) and the result lands at
  // index 5; index 4 stays outside the run.
  EXPECT_EQ(withXorOfHalfOpenRange({0xA5, 0x06, 0x01, 0x64, 0x00, 0x00}, 0, 4, 5),
            (Bytes{0xA5, 0x06, 0x01, 0x64, 0x00, 0xC6}));
  // With start equal to end nothing is folded, so the target gets 0 in place of its 1.
  EXPECT_EQ(withXorOfHalfOpenRange({1, 2, 3}, 1, 1, 0), (Bytes{0, 2, 3}));  // empty run
  // Indices that do not fit leave the array as it is.
  for (auto [start, end, target] : {std::tuple{2, 1, 0}, std::tuple{0, 4, 0}, std::tuple{0, 2, 3}})
    EXPECT_EQ(withXorOfHalfOpenRange({1, 2, 3}, start, end, target), (Bytes{1, 2, 3})) << start << end << target;
}

TEST(FrameChecksum, ClosedRangeTakesInTheLast) {
  const Bytes query{0xA5, 0x04, 0x07, 0x00};
  // The closed run 0..2 folds 0xA5^0x04^0x07 = 0xA6, while the half-open run 0..2 on the next line
  // stops after 0xA5^0x04 = 0xA1.
  EXPECT_EQ(withXorOfClosedRange(query, 0, 2, 3), (Bytes{0xA5, 0x04, 0x07, 0xA6}));
  EXPECT_EQ(withXorOfHalfOpenRange(query, 0, 2, 3), (Bytes{0xA5, 0x04, 0x07, 0xA1}));  // the same numbers differ
  // A last index past the end, a target past the end, or a first index after the last each leave
  // the query unchanged.
  for (auto [first, last, target] : {std::tuple{0, 4, 3}, std::tuple{0, 2, 4}, std::tuple{3, 2, 3}})
    EXPECT_EQ(withXorOfClosedRange(query, first, last, target), query) << first << last << target;
  EXPECT_EQ(withXorOfClosedRange({}, 0, 0, 0), Bytes{});
}

TEST(BattenFrames, ByteExact) {
  // A level frame's check folds bytes 0 to 3 and skips index 4, so 0xA5^0x06^0x01^0x64 = 0xC6
  // whatever the fifth byte is; the state query folds only its first two bytes, 0xA5^0x04 = 0xA1.
  const std::pair<Bytes, std::string> cases[] = {
      {BattenFrames::stateQuery(), "a50404a1"},
      {BattenFrames::level(100, 0x11), "a506016411c6"},
      {BattenFrames::level(20, 0), "a506011400b6"},
      {BattenFrames::whiteTone(0x80, 0x7F, 0, 0), "a50802807f000050"},
      {BattenFrames::whiteTone(0xFF, 0x00, 0x10, 0x20), "a50802ff00102040"},
  };
  for (const auto& [frame, hex] : cases) EXPECT_EQ(platform::toHex(frame), hex);
}

TEST(FanFrames, ByteExact) {
  // The fan's set-state check folds every byte before it: 0xA5^0x05^0x06^0x03 = 0xA5, and with
  // level 100 (0x64) it is 0xC2.
  const std::pair<Bytes, std::string> cases[] = {
      {FanFrames::stateQuery(), "a50407a6"},
      {FanFrames::setState(0), "a5050600a6"},
      {FanFrames::setState(3), "a5050603a5"},
      {FanFrames::setState(100), "a5050664c2"},
  };
  for (const auto& [frame, hex] : cases) EXPECT_EQ(platform::toHex(frame), hex);
}

}  // namespace
