/*
 * Finds the MPEG stream inside a sound record or a member's media, keeps an untouched copy of it
 * in out.original, and decodes it to 16-bit little-endian samples. Both decoders end in
 * DecodeInto, which drops the leading frames the header names and checks the length. Failures are
 * reported in facts.problem of the returned sound. IsShockwaveAudioRecord is the test for records;
 * DecodeShockwaveAudioRecord does not repeat it.
 */
#include "sound/shockwave_audio.h"

#include <string>

#include "document/byte_order.h"
#include "sound/mac_snd.h"
#include "sound/mpeg_audio.h"
#include "sound/sound_bound.h"

namespace vexil {

namespace {

constexpr std::size_t kSwaMarkAt = 36;  // "MACR" in a Shockwave Audio file's header
// Where the header keeps the number of leading frames to drop, as a big-endian 32-bit value.
constexpr std::size_t kSwaSkipAt = 16;

// Decodes stream into out.samples from frame `skip` on, `keep` frames (all
// when keep is 0). False with the problem in the facts.
bool DecodeInto(std::span<const std::uint8_t> stream, std::uint32_t skip, std::uint64_t keep,
                std::uint64_t storedBytes, DecodedSound& out) {
  MpegPcm pcm;
  std::string problem;
  // The output limit grows with the stored size, so a small input cannot claim unlimited memory.
  const std::uint64_t most = kSoundPerStoredByte * storedBytes + kSoundSlack;
  if (!DecodeMpegAudio(stream, most, pcm, problem)) {
    out.facts.problem = problem;
    return false;
  }
  out.facts.writtenRate = pcm.rate;
  // A rate already taken from a record's header stays; media without one gets the stream's own
  // rate.
  if (out.facts.storedRate == 0) out.facts.storedRate = pcm.rate;
  out.facts.channels = pcm.channels;
  out.facts.bits = 16;
  const std::uint64_t decoded = pcm.frames();
  // The first test guards the unsigned subtraction in the second. With 1000 decoded frames and 100
  // to drop, a claim of 900 passes and 901 is refused.
  if (decoded < skip || (keep != 0 && decoded - skip < keep)) {
    out.facts.problem = "the MPEG audio decodes to " + std::to_string(decoded) +
                        " frames, fewer than the " + std::to_string(skip) + " to drop and the " +
                        std::to_string(keep) + " the header claims";
    return false;
  }
  const std::uint64_t frames = keep != 0 ? keep : decoded - skip;
  out.facts.frames = frames;
  out.samples.resize(static_cast<std::size_t>(frames * pcm.channels * 2));
  // Samples are interleaved, so dropping 100 stereo frames starts at sample 200.
  const std::size_t first = static_cast<std::size_t>(skip) * pcm.channels;
  for (std::size_t i = 0; i < frames * pcm.channels; ++i)
    WriteLE16(out.samples, i * 2, static_cast<std::uint16_t>(pcm.samples[first + i]));
  return true;
}

}  // namespace

bool IsShockwaveAudioRecord(std::span<const std::uint8_t> record) {
  std::string ignored;
  const std::optional<SndHeader> h = ReadSndHeader(record, ignored);
  if (!h || h->encoding != SndEncoding::Extended || h->sampleSize != 16) return false;
  // The header describes plain 16-bit PCM, so its size gives the coding away: 1000 stereo frames
  // would need 4000 bytes, and a record holding fewer must be compressed. The MPEG data is looked
  // for 4 bytes in, after the count of frames to drop.
  const std::uint64_t pcmBytes = std::uint64_t{h->frames} * h->channels * 2;
  return record.size() - h->dataOffset < pcmBytes && LooksLikeMpegAudio(record, h->dataOffset + 4);
}

DecodedSound DecodeShockwaveAudioRecord(std::span<const std::uint8_t> record,
                                        std::optional<std::uint64_t> storedBytes) {
  DecodedSound out;
  out.facts.storage = "snd";
  out.facts.encoding = "SWA";
  std::string reason;
  const std::optional<SndHeader> h = ReadSndHeader(record, reason);
  if (!h) {
    out.facts.problem = reason;
    return out;
  }
  SetHeaderFacts(*h, out.facts);
  out.facts.frames = h->frames;
  if (record.size() - h->dataOffset < 4) {
    out.facts.problem = "the Shockwave Audio record ends before its count of frames to drop";
    return out;
  }
  out.facts.skip = ReadBE32(record, h->dataOffset);
  const auto stream = record.subspan(h->dataOffset + 4);
  out.original.assign(stream.begin(), stream.end());
  // Refused here because DecodeInto takes a count of 0 to mean everything.
  if (h->frames == 0) {
    out.facts.problem = "the Shockwave Audio header claims no frames";
    return out;
  }
  DecodeInto(stream, out.facts.skip, h->frames, storedBytes.value_or(record.size()), out);
  return out;
}

DecodedSound DecodeMediaSound(std::span<const std::uint8_t> media,
                              std::optional<std::uint64_t> storedBytes) {
  DecodedSound out;
  out.facts.storage = "ediM";
  // The length test also covers the header fields read below at offsets 0 and 16.
  const bool swa = media.size() > kSwaMarkAt + 4 && media[kSwaMarkAt] == 'M' &&
                   media[kSwaMarkAt + 1] == 'A' && media[kSwaMarkAt + 2] == 'C' &&
                   media[kSwaMarkAt + 3] == 'R';
  std::span<const std::uint8_t> stream = media;
  if (swa) {
    out.facts.encoding = "SWA";
    const std::uint32_t headerBytes = ReadBE32(media, 0);
    // The length does not count its own four bytes: a value of 60 puts the stream at byte 64.
    if (headerBytes > media.size() - 4) {
      out.facts.problem = "the Shockwave Audio header claims " + std::to_string(headerBytes) +
                          " bytes, more than the media's " + std::to_string(media.size());
      return out;
    }
    out.facts.skip = ReadBE32(media, kSwaSkipAt);
    stream = media.subspan(4 + std::size_t{headerBytes});
  } else if (LooksLikeMpegAudio(media)) {
    out.facts.encoding = "MP3";
  } else {
    out.facts.problem = "the member's media is neither MP3 nor Shockwave Audio";
    return out;
  }
  out.original.assign(stream.begin(), stream.end());
  // No frame count is known here, so 0 keeps everything after the dropped frames. The media's size
  // sets the output limit unless the caller gives a stored size.
  DecodeInto(stream, out.facts.skip, 0, storedBytes.value_or(media.size()), out);
  return out;
}

}  // namespace vexil
