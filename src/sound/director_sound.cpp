/*
 * Turns a big-endian sound header and its separate sample bytes into a DecodedSound, and parses
 * cue point records on their own. The header fields are read first and then checked one after
 * another; the first that fails ends decoding with facts.problem set and the facts gathered so far
 * kept. Only a header that agrees with itself gets as far as PcmToWav, which fills the samples.
 */
#include "sound/director_sound.h"

#include <algorithm>

#include "document/byte_order.h"
#include "sound/pcm_samples.h"

namespace vexil {

namespace {

// Four bytes of time, one length byte and room for 31 characters of name.
constexpr std::size_t kCueBytes = 36;

std::string Mismatch(const char* what, std::uint32_t stored, std::uint64_t expected) {
  return std::string("the sndH header's ") + what + " (" + std::to_string(stored) +
         ") disagrees with its shape (" + std::to_string(expected) + ")";
}

}  // namespace

DecodedSound DecodeDirectorSound(std::span<const std::uint8_t> h,
                                 std::span<const std::uint8_t> samples) {
  DecodedSound out;
  SoundFacts& f = out.facts;
  f.storage = "sndH+sndS";
  if (h.size() < kSndHBytes) {
    f.problem = "the sndH header has " + std::to_string(h.size()) + " of 100 bytes";
    return out;
  }
  const std::uint32_t dataBytes = ReadBE32(h, 0x04);
  const std::uint32_t frames = ReadBE32(h, 0x24);
  const std::uint32_t rate = ReadBE32(h, 0x2C);
  const std::uint32_t bits = ReadBE32(h, 0x44);
  const std::uint32_t sampleBytes = ReadBE32(h, 0x48);
  const std::uint32_t channels = ReadBE32(h, 0x4C);
  const std::uint32_t frameBytes = ReadBE32(h, 0x50);
  f.loopStart = ReadBE32(h, 0x10);
  f.loopEnd = ReadBE32(h, 0x18);
  // Equal loop points, such as 0 and 0, mean no loop.
  f.loops = f.loopEnd > f.loopStart;
  f.storedRate = rate;
  f.writtenRate = rate;
  f.frames = frames;
  if (bits != 8 && bits != 16) {
    f.problem = "sndH header of " + std::to_string(bits) + "-bit samples, not 8 or 16";
    return out;
  }
  f.bits = static_cast<std::uint16_t>(bits);
  f.encoding = bits == 8 ? "pcm8u" : "pcm16be";
  if (channels < 1 || channels > 2) {
    f.problem = "sndH header of " + std::to_string(channels) + " channels, not 1 or 2";
    return out;
  }
  f.channels = static_cast<std::uint16_t>(channels);
  if (rate == 0) {
    f.problem = "the sndH header gives a sample rate of 0";
    return out;
  }
  if (sampleBytes != bits / 8) {
    f.problem = Mismatch("bytes per sample", sampleBytes, bits / 8);
    return out;
  }
  // Channels and bytes per sample are each 1 or 2 by now, so the product is at most 4.
  if (frameBytes != channels * sampleBytes) {
    f.problem = Mismatch("bytes per frame", frameBytes, channels * sampleBytes);
    return out;
  }
  // The product is taken in 64 bits: 0x40000000 frames of 4 bytes would wrap to 0 in 32 bits and
  // match a data size of 0.
  if (dataBytes != std::uint64_t{frames} * frameBytes) {
    f.problem = Mismatch("data size", dataBytes, std::uint64_t{frames} * frameBytes);
    return out;
  }
  std::string problem;
  // The checks above compare the header with itself; the sample bytes are first used here, hence
  // the different prefix on the problem.
  if (!PcmToWav(samples, frames, f.channels, f.bits, true, out.samples, problem))
    f.problem = "sndS: " + problem;
  return out;
}

bool ReadCuePoints(std::span<const std::uint8_t> cupt, std::vector<CuePoint>& cues,
                   std::string& problem) {
  cues.clear();
  if (cupt.empty()) return true;
  const std::uint32_t count = ReadBE32(cupt, 0);
  // Dividing the size avoids multiplying an unchecked count: 76 bytes hold (76 - 4) / 36 = 2
  // points.
  if (cupt.size() < 4 || count > (cupt.size() - 4) / kCueBytes) {
    problem = "the cupt chunk claims " + std::to_string(count) + " cue points, its " +
              std::to_string(cupt.size()) + " bytes hold fewer";
    return false;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t at = 4 + std::size_t{i} * kCueBytes;
    CuePoint cue;
    cue.milliseconds = ReadBE32(cupt, at);
    // A larger length byte would carry the name into the next record; 31 characters end exactly at
    // byte 36 of this one.
    const std::size_t length = std::min<std::size_t>(cupt[at + 4], 31);
    cue.name.assign(cupt.begin() + static_cast<std::ptrdiff_t>(at + 5),
                    cupt.begin() + static_cast<std::ptrdiff_t>(at + 5 + length));
    cues.push_back(std::move(cue));
  }
  return true;
}

}  // namespace vexil
