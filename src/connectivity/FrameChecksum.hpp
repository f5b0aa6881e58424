#pragma once
// The check byte of the devices' A5 frames: the XOR of a run of the frame's
// bytes. The battens and the fans count the run differently, so each rule has
// its own name; a frame builder uses the one its device expects.
#include <cstddef>

#include "platform/Bytes.hpp"

// `bytes` with the XOR of bytes [start, end) written at `target` (0 for an
// empty run); returned unchanged when the indices do not fit the array. The
// battens' rule.
platform::Bytes withXorOfHalfOpenRange(platform::Bytes bytes, size_t start, size_t end, size_t target);

// `bytes` with the XOR of bytes first..last, both included, written at
// `target`; returned unchanged when the indices do not lie inside it. The
// fans' rule.
platform::Bytes withXorOfClosedRange(platform::Bytes bytes, size_t first, size_t last, size_t target);
