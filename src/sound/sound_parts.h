// The stored pieces of one sound member, whichever of them the movie holds,
// and the one decode that picks the reading they call for.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sound/sound_facts.h"

namespace vexil {

struct SoundParts {
  std::vector<std::uint8_t> snd;      // a 'snd ' record
  std::vector<std::uint8_t> header;   // sndH
  std::vector<std::uint8_t> samples;  // sndS
  std::vector<std::uint8_t> cues;     // cupt
  std::vector<std::uint8_t> media;    // ediM: an MP3 or Shockwave Audio file
  // The 'snd ' record was stored with the Shockwave Audio compressor.
  bool shockwaveAudio = false;
  // The bytes the movie keeps the parts in, where they are fewer than the
  // parts' own (a compressed movie's deflated chunks).
  std::optional<std::uint64_t> fileBytes;
};

// The bytes the parts are stored in, which bound what they may decode to:
// fileBytes where known, else the parts' own sizes.
std::uint64_t StoredBytes(const SoundParts& parts);

// sndH and sndS first (a later Director keeps an empty 'snd ' beside them),
// then media, then the 'snd ' record. Cue points are added to any of them.
DecodedSound DecodeSoundParts(const SoundParts& parts);

}  // namespace vexil
