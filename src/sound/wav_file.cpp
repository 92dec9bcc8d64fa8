/*
 * Builds a whole PCM WAV in memory: a 44-byte header, the samples, and a zero byte after an odd
 * length. The facts are checked against the samples before out is resized.
 */
#include "sound/wav_file.h"

#include <cstring>

#include "document/byte_order.h"

namespace vexil {

namespace {

constexpr std::size_t kHeaderBytes = 44;

void PutTag(std::vector<std::uint8_t>& out, std::size_t at, const char (&tag)[5]) {
  std::memcpy(out.data() + at, tag, 4);
}

}  // namespace

bool WavFileBytes(const DecodedSound& sound, std::vector<std::uint8_t>& out, std::string& problem) {
  const SoundFacts& f = sound.facts;
  if ((f.bits != 8 && f.bits != 16) || f.channels == 0 || f.writtenRate == 0) {
    problem = "no WAV holds " + std::to_string(f.channels) + " channels of " +
              std::to_string(f.bits) + "-bit samples at " + std::to_string(f.writtenRate) + " Hz";
    return false;
  }
  const std::uint32_t frameBytes = std::uint32_t{f.channels} * (f.bits / 8);
  // frameBytes cannot be 0 after the check above. The upper limit keeps the 32-bit size fields
  // from overflowing.
  if (sound.samples.size() % frameBytes != 0 || sound.samples.size() > 0xFFFFFFFFu - kHeaderBytes) {
    problem = "the samples do not make whole frames of a WAV";
    return false;
  }
  const auto dataBytes = static_cast<std::uint32_t>(sound.samples.size());
  // RIFF chunks are padded to even length, but the data size leaves the pad out: 5 sample bytes
  // make a 50-byte file with 42 in the RIFF size and 5 in the data size.
  out.assign(kHeaderBytes + dataBytes + (dataBytes & 1), 0);
  PutTag(out, 0, "RIFF");
  WriteLE32(out, 4, static_cast<std::uint32_t>(out.size() - 8));
  PutTag(out, 8, "WAVE");
  PutTag(out, 12, "fmt ");
  WriteLE32(out, 16, 16);
  WriteLE16(out, 20, 1);  // PCM
  WriteLE16(out, 22, f.channels);
  WriteLE32(out, 24, f.writtenRate);
  // Bytes per second: 22050 Hz in 16-bit mono gives 44100.
  WriteLE32(out, 28, f.writtenRate * frameBytes);
  WriteLE16(out, 32, static_cast<std::uint16_t>(frameBytes));
  WriteLE16(out, 34, f.bits);
  PutTag(out, 36, "data");
  WriteLE32(out, 40, dataBytes);
  if (dataBytes) std::memcpy(out.data() + kHeaderBytes, sound.samples.data(), dataBytes);
  return true;
}

}  // namespace vexil
