// Apple's IMA4 ADPCM ('ima4'): packets of 34 bytes, a 2-byte state then 64
// four-bit codes, one packet per channel in turn. A decoder of our own:
// libsndfile reads IMA4 only inside an AIFF-C file, and wrapping a movie's
// packets in a made-up file to hand them over costs more code than the
// decoder itself.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vexil {

inline constexpr std::size_t kIma4PacketBytes = 34;
inline constexpr std::size_t kIma4FramesPerPacket = 64;

// Decodes `packets` packets of each channel into interleaved 16-bit
// little-endian samples. False and a problem when the bytes hold fewer.
bool DecodeIma4(std::span<const std::uint8_t> stored, std::uint64_t packets, std::uint16_t channels,
                std::vector<std::uint8_t>& out, std::string& problem);

}  // namespace vexil
