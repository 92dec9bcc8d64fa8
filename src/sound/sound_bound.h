// The one rule that ties a sound's decoded samples to the bytes the movie
// stores for it, so that no file makes the exporter hold or write more than
// a fixed multiple of its size.
#pragma once

#include <cstdint>

namespace vexil {

// PCM is written as stored (at most twice, for 8-bit samples kept as they
// are and 16-bit ones swapped), IMA4 turns 34 bytes into 128, and the
// thinnest MPEG audio (8 kb/s at 8 kHz, stereo, 72-byte frames of 576
// samples) into 32 bytes per byte: 64 leaves room above all of them.
inline constexpr std::uint64_t kSoundPerStoredByte = 64;
inline constexpr std::uint64_t kSoundSlack = 64 * 1024;

constexpr bool WithinSoundBound(std::uint64_t bytes, std::uint64_t stored) {
  return bytes <= kSoundPerStoredByte * stored + kSoundSlack;
}

}  // namespace vexil
