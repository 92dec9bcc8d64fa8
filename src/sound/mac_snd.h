// The Macintosh Sound Manager 'snd ' record (formats 1 and 2) with its
// standard, extended or compressed sound header, as Director 2 to 6 and the
// Windows RMMP movies store it; always big-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "sound/sound_facts.h"

namespace vexil {

enum class SndEncoding : std::uint8_t { Standard = 0x00, Compressed = 0xFE, Extended = 0xFF };

struct SndHeader {
  SndEncoding encoding = SndEncoding::Standard;
  std::uint32_t fixedRate = 0;  // 16.16
  std::uint16_t channels = 1;
  std::uint16_t sampleSize = 8;
  // Sample frames; for a compressed header, packets of each channel.
  std::uint32_t frames = 0;
  std::uint32_t loopStart = 0;
  std::uint32_t loopEnd = 0;
  std::uint32_t format = 0;        // compressed: 'ima4', 'MAC3', 'MAC6'
  std::int16_t compressionId = 0;  // compressed: 3 MACE 3:1, 4 MACE 6:1, -1 see format
  std::size_t headerOffset = 0;    // of the sound header in the record
  std::size_t dataOffset = 0;      // of the first sample byte in the record
};

// Walks the record's commands to the sound header of its bufferCmd and
// reads that header, checking every field against the record's size (except
// the sample bytes, which depend on the coding). Nothing and a reason when
// the record holds no sound it can name.
std::optional<SndHeader> ReadSndHeader(std::span<const std::uint8_t> record, std::string& reason);

// The sound of a record as WAV samples: 8-bit unsigned and 16-bit signed
// PCM as stored, IMA4 decoded; MACE named and refused. Problems end up in
// facts.problem. Bytes beyond the header's frames are ignored; frames the
// bytes cannot hold are refused.
DecodedSound DecodeSndRecord(std::span<const std::uint8_t> record);

// Facts shared by every reading of a header: rate, channels, loop points.
void SetHeaderFacts(const SndHeader& header, SoundFacts& facts);

}  // namespace vexil
