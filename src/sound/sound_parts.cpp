/*
 * Runs one decoder, chosen by which part is non-empty, then adds the cue points to its result; a
 * failure of either step ends up in facts.problem.
 */
#include "sound/sound_parts.h"

#include "sound/director_sound.h"
#include "sound/mac_snd.h"
#include "sound/shockwave_audio.h"

namespace vexil {

std::uint64_t StoredBytes(const SoundParts& parts) {
  if (parts.fileBytes) return *parts.fileBytes;
  // Widening the first size makes the whole sum 64-bit.
  return std::uint64_t{parts.snd.size()} + parts.header.size() + parts.samples.size() +
         parts.media.size();
}

DecodedSound DecodeSoundParts(const SoundParts& parts) {
  DecodedSound sound;
  if (!parts.header.empty())
    sound = DecodeDirectorSound(parts.header, parts.samples);
  else if (!parts.media.empty())
    sound = DecodeMediaSound(parts.media, StoredBytes(parts));
  else if (!parts.snd.empty())
    sound = parts.shockwaveAudio || IsShockwaveAudioRecord(parts.snd)
                ? DecodeShockwaveAudioRecord(parts.snd, StoredBytes(parts))
                : DecodeSndRecord(parts.snd);
  else {
    sound.facts.storage = "none";
    sound.facts.problem = "the member holds no sound data";
    return sound;
  }
  std::string problem;
  // Cues are read even after a failed decode, whose own problem is kept. Bad cues after a good
  // decode refuse the whole sound, so its samples go too.
  if (!ReadCuePoints(parts.cues, sound.facts.cues, problem) && sound.facts.problem.empty()) {
    sound.facts.problem = problem;
    sound.samples.clear();
  }
  return sound;
}

}  // namespace vexil
