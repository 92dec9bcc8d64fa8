// MPEG audio (the MP3 of imported sounds and of Shockwave Audio) decoded
// from memory with libmpg123, to 16-bit samples.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vexil {

struct MpegPcm {
  std::uint32_t rate = 0;
  std::uint16_t channels = 0;
  std::vector<std::int16_t> samples;  // interleaved
  std::uint64_t frames() const { return channels ? samples.size() / channels : 0; }
};

// Decodes the whole stream, gapless (an encoder's delay and padding named in
// a LAME/Xing frame are left out, as the encoder meant). Stops with a
// problem when the output would exceed maxBytes, when the stream changes
// rate or channels on the way, or when it holds no audio.
bool DecodeMpegAudio(std::span<const std::uint8_t> stream, std::uint64_t maxBytes, MpegPcm& out,
                     std::string& problem);

// True when the bytes at `at` begin an MPEG audio frame header (11 sync
// bits, a known version, layer, bit rate and sample rate) or an ID3v2 tag.
bool LooksLikeMpegAudio(std::span<const std::uint8_t> bytes, std::size_t at = 0);

}  // namespace vexil
