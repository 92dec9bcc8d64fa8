// The one rule that ties what a picture build may obtain or write to the
// bytes the movie stores for that picture, so that no file, however hostile,
// makes the program hold or write more than a fixed multiple of its size.
#pragma once

#include <cstdint>

namespace vexil {

// PackBits turns two stored bytes into at most 129 (a run of the long-runs
// reading), and 16-bit pixels grow by half when they become 24-bit ones: no
// honest picture comes to more than this many bytes per stored byte.
inline constexpr std::uint64_t kOutputPerStoredByte = 100;
// Room for the smallest pictures (a run of a few bytes, padding of rows).
inline constexpr std::uint64_t kOutputSlack = 1024;

// True when `bytes` of pixels can have come from `stored` bytes.
constexpr bool WithinOutputBound(std::uint64_t bytes, std::uint64_t stored) {
  return bytes <= kOutputPerStoredByte * stored + kOutputSlack;
}

}  // namespace vexil
