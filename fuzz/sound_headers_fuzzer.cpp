// The sound decoders over any bytes: the first byte names the stored form
// ('snd ' record, sndH header then sndS samples, media, Shockwave Audio
// record), the rest is its data. No input may crash them, and a sound that
// decodes keeps to the output bound and makes a WAV.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "sound/director_sound.h"
#include "sound/sound_bound.h"
#include "sound/sound_parts.h"
#include "sound/wav_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vexil;
  if (size < 1) return 0;
  const std::vector<std::uint8_t> body(data + 1, data + size);
  SoundParts parts;
  switch (data[0] % 4) {
    case 0:
      parts.snd = body;
      break;
    case 1: {
      const std::size_t split = body.size() < kSndHBytes ? body.size() : kSndHBytes;
      parts.header.assign(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(split));
      parts.samples.assign(body.begin() + static_cast<std::ptrdiff_t>(split), body.end());
      break;
    }
    case 2:
      parts.media = body;
      break;
    case 3:
      parts.snd = body;
      parts.shockwaveAudio = true;
      break;
  }
  const DecodedSound sound = DecodeSoundParts(parts);
  if (!sound.facts.problem.empty()) {
    if (!sound.samples.empty()) std::abort();  // a refused sound hands out no samples
    return 0;
  }
  if (!WithinSoundBound(sound.samples.size(), size)) std::abort();
  std::vector<std::uint8_t> wav;
  std::string problem;
  if (!WavFileBytes(sound, wav, problem)) std::abort();
  return 0;
}
