/*
 * Finds the sampled sound inside a 'snd ' record and decodes it to WAV samples. CommandsAt locates
 * the command list, ReadSndHeader follows a command to the sound header and reads it into an
 * SndHeader, and DecodeSndRecord chooses the decoder from that. A failure at an early stage
 * travels up as a reason and ends in facts.problem. Offsets in SndHeader count from the start of
 * the record, and the header's length is checked before dataOffset is set, so the later slice
 * stays within the record.
 */
#include "sound/mac_snd.h"

#include "document/byte_order.h"
#include "document/four_char_code.h"
#include "sound/ima4.h"
#include "sound/pcm_samples.h"

namespace vexil {

namespace {

using ByteSpan = std::span<const std::uint8_t>;

constexpr std::uint16_t kSampledSynth = 5;
// soundCmd and bufferCmd with the bit that makes param2 an offset into the
// record.
constexpr std::uint16_t kSoundCmd = 0x8050;
constexpr std::uint16_t kBufferCmd = 0x8051;
// Sizes of the three sound headers before their samples.
constexpr std::size_t kStandardHeader = 22;
constexpr std::size_t kLongHeader = 64;

// Returns the offset of the command count, not of the first command. Format 1 puts a list of
// six-byte data types before it, so one type gives 4 + 6 = 10; format 2 has a fixed 4.
std::optional<std::size_t> CommandsAt(ByteSpan r, std::string& reason) {
  if (r.size() < 4) {
    reason = "the 'snd ' record of " + std::to_string(r.size()) + " bytes is too short";
    return std::nullopt;
  }
  const std::uint16_t format = ReadBE16(r, 0);
  if (format == 2) return 4;  // format, reference count
  if (format != 1) {
    reason = "'snd ' record of format " + std::to_string(format) + ", not 1 or 2";
    return std::nullopt;
  }
  const std::uint16_t types = ReadBE16(r, 2);
  if (std::size_t{4} + std::size_t{types} * 6 > r.size()) {
    reason = "the 'snd ' record names " + std::to_string(types) + " data types, more than it holds";
    return std::nullopt;
  }
  for (std::uint16_t i = 0; i < types; ++i) {
    const std::uint16_t type = ReadBE16(r, 4 + std::size_t{i} * 6);
    // A single entry of another type refuses the whole record, even beside a sampled one.
    if (type != kSampledSynth) {
      reason =
          "the 'snd ' record is for synthesizer " + std::to_string(type) + ", not sampled sound";
      return std::nullopt;
    }
  }
  return 4 + std::size_t{types} * 6;
}

}  // namespace

std::optional<SndHeader> ReadSndHeader(ByteSpan r, std::string& reason) {
  const std::optional<std::size_t> at = CommandsAt(r, reason);
  if (!at) return std::nullopt;
  const std::uint16_t commands = ReadBE16(r, *at);
  // Two bytes of count, then eight per command: the command, a 16-bit parameter and a 32-bit one,
  // which is the offset read at c + 4 below.
  if (*at + 2 + std::size_t{commands} * 8 > r.size()) {
    reason =
        "the 'snd ' record names " + std::to_string(commands) + " commands, more than it holds";
    return std::nullopt;
  }
  std::optional<std::uint32_t> headerAt;
  // The first matching command wins; later ones are not looked at.
  for (std::uint16_t i = 0; i < commands && !headerAt; ++i) {
    const std::size_t c = *at + 2 + std::size_t{i} * 8;
    const std::uint16_t cmd = ReadBE16(r, c);
    if (cmd == kBufferCmd || cmd == kSoundCmd) headerAt = ReadBE32(r, c + 4);
  }
  if (!headerAt) {
    reason = "the 'snd ' record has no sound command that points at its samples";
    return std::nullopt;
  }
  SndHeader h;
  h.headerOffset = *headerAt;
  // The offset is compared with the size first, so the subtraction cannot wrap. Adding the header
  // size to a 32-bit offset from the data is avoided altogether.
  if (*headerAt > r.size() || r.size() - *headerAt < kStandardHeader) {
    reason = "the sound header at byte " + std::to_string(*headerAt) + " runs past the record's " +
             std::to_string(r.size()) + " bytes";
    return std::nullopt;
  }
  const ByteSpan s = r.subspan(*headerAt);
  // This word is the frame count in a standard header but the channel count in the longer ones, so
  // it is interpreted only once the encoding byte is known.
  const std::uint32_t lengthOrChannels = ReadBE32(s, 4);
  h.fixedRate = ReadBE32(s, 8);
  h.loopStart = ReadBE32(s, 12);
  h.loopEnd = ReadBE32(s, 16);
  const std::uint8_t encode = s[20];
  if (h.fixedRate == 0) {
    reason = "the sound header gives a sample rate of 0";
    return std::nullopt;
  }
  // A standard header states neither channels nor sample size; the defaults of SndHeader, 1 and 8,
  // stand.
  if (encode == 0x00) {
    h.encoding = SndEncoding::Standard;
    h.frames = lengthOrChannels;
    h.dataOffset = *headerAt + kStandardHeader;
    return h;
  }
  if (encode != 0xFF && encode != 0xFE) {
    reason = "sound header of encoding " + std::to_string(encode) +
             ", not standard, extended or compressed";
    return std::nullopt;
  }
  // The fields from byte 22 on exist only in the long headers, so this must come before they are
  // read.
  if (s.size() < kLongHeader) {
    reason = std::string(encode == 0xFF ? "extended" : "compressed") + " sound header cut off at " +
             std::to_string(s.size()) + " of 64 bytes";
    return std::nullopt;
  }
  if (lengthOrChannels < 1 || lengthOrChannels > 2) {
    reason = "sound header of " + std::to_string(lengthOrChannels) + " channels, not 1 or 2";
    return std::nullopt;
  }
  h.channels = static_cast<std::uint16_t>(lengthOrChannels);
  h.frames = ReadBE32(s, 22);
  h.dataOffset = *headerAt + kLongHeader;
  if (encode == 0xFF) {
    h.encoding = SndEncoding::Extended;
    h.sampleSize = ReadBE16(s, 48);
  } else {
    h.encoding = SndEncoding::Compressed;
    h.format = ReadBE32(s, 40);
    h.compressionId = static_cast<std::int16_t>(ReadBE16(s, 56));
    h.sampleSize = ReadBE16(s, 62);
  }
  // A compressed header may carry another sample size, since DecodeSndRecord does not use it for
  // those.
  if (h.encoding == SndEncoding::Extended && h.sampleSize != 8 && h.sampleSize != 16) {
    reason = "sound header of " + std::to_string(h.sampleSize) + "-bit samples, not 8 or 16";
    return std::nullopt;
  }
  return h;
}

// The rate is 16.16 fixed point: 0x56EE8BA3 is stored as about 22254.55 and written as its whole
// part, 22254.
void SetHeaderFacts(const SndHeader& h, SoundFacts& facts) {
  facts.storedRate = h.fixedRate / 65536.0;
  facts.writtenRate = h.fixedRate >> 16;
  facts.channels = h.channels;
  facts.loopStart = h.loopStart;
  facts.loopEnd = h.loopEnd;
  facts.loops = h.loopEnd > h.loopStart;
}

DecodedSound DecodeSndRecord(ByteSpan r) {
  DecodedSound out;
  out.facts.storage = "snd";
  std::string reason;
  const std::optional<SndHeader> h = ReadSndHeader(r, reason);
  if (!h) {
    out.facts.problem = reason;
    return out;
  }
  SetHeaderFacts(*h, out.facts);
  // ReadSndHeader refuses a rate of exactly 0, but 0x8000, half a hertz, passes there and has no
  // whole part.
  if (out.facts.writtenRate == 0) {
    out.facts.problem = "the sound header gives a sample rate below 1 Hz";
    return out;
  }
  const ByteSpan data = r.subspan(h->dataOffset);
  // Standard and extended headers both describe plain PCM, so they share this path.
  if (h->encoding != SndEncoding::Compressed) {
    out.facts.encoding = h->sampleSize == 8 ? "pcm8u" : "pcm16be";
    out.facts.bits = h->sampleSize;
    out.facts.frames = h->frames;
    std::string problem;
    if (!PcmToWav(data, h->frames, h->channels, h->sampleSize, true, out.samples, problem))
      out.facts.problem = problem;
    return out;
  }
  // MACE is named in either field, and IMA4 only by its format.
  const bool mace3 = h->compressionId == 3 || h->format == Tag("MAC3");
  const bool mace6 = h->compressionId == 4 || h->format == Tag("MAC6");
  // Tested before the format check below, because a record may name MACE by its compression number
  // alone.
  if (mace3 || mace6) {
    out.facts.encoding = mace3 ? "MACE3" : "MACE6";
    out.facts.problem = "MACE-compressed sound: not supported";
    return out;
  }
  if (h->format != Tag("ima4")) {
    out.facts.encoding = TagText(h->format);
    out.facts.problem = "sound compressed as '" + TagText(h->format) + "' (compression " +
                        std::to_string(h->compressionId) + "): not supported";
    return out;
  }
  out.facts.encoding = "ima4";
  out.facts.bits = 16;
  // For compressed sound the header counts packets per channel: 10 packets are 640 frames.
  // DecodeIma4 below takes the packet count itself.
  out.facts.frames = std::uint64_t{h->frames} * kIma4FramesPerPacket;
  std::string problem;
  if (!DecodeIma4(data, h->frames, h->channels, out.samples, problem)) out.facts.problem = problem;
  return out;
}

}  // namespace vexil
