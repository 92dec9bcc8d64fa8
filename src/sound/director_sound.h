// Director 7 to 8.5 sounds: a 100-byte "sndH" header of big-endian words
// (in XFIR files too), the "sndS" samples (16-bit big-endian in both byte
// orders of the file), and "cupt" cue points.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sound/sound_facts.h"

namespace vexil {

inline constexpr std::size_t kSndHBytes = 100;

DecodedSound DecodeDirectorSound(std::span<const std::uint8_t> header,
                                 std::span<const std::uint8_t> samples);

// The cue points of a "cupt" chunk: u32 count, then per point u32 time in
// milliseconds and a 32-byte Pascal name. False and a problem when the chunk
// holds fewer than it claims.
bool ReadCuePoints(std::span<const std::uint8_t> cupt, std::vector<CuePoint>& cues,
                   std::string& problem);

}  // namespace vexil
