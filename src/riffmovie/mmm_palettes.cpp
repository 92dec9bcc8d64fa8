/*
 * Fills the RGBQUAD table in a picture's header block for depths of 1, 4 and 8 bits. The writers
 * that need no movie are also handed out through kRiffBuilderTables, so a palette chosen by hand
 * and the movie's own rules lay down the same colours. Only the 256-colour path may read the file,
 * moving its position; it finds the chunks through hClutIndex, which has to be filled beforehand.
 */
#include "riffmovie/mmm_palettes.h"

#include <array>
#include <cstddef>

#include "bmp/colour_table.h"
#include "document/block.h"
#include "document/index_entry.h"
#include "macmovie/macclut.h"
#include "macmovie/palette_choice.h"
#include "riffmovie/rmmp_layout.h"

namespace vexil {

namespace {

constexpr std::size_t kClutRecords = 256;
constexpr std::size_t kClutRecordSize = 6;

using dib::SetColourEntry;

void SetBuiltIn(std::span<std::uint8_t> header) {
  for (std::size_t k = 0; k < kClutRecords; ++k)
    SetColourEntry(header, 255 - k, kMacClut[3 * k], kMacClut[3 * k + 1], kMacClut[3 * k + 2]);
}

// Rewrites the table from the palette chunk at the index entry. False when
// its colour records cannot be read whole; what came is kept as written.
bool ReadClutChunk(MovieFile& file, const IndexEntry& entry, std::span<std::uint8_t> header) {
  std::array<std::uint8_t, rmmp::kChunkPrefix> prefix{};
  if (!file.Seek(entry.offset()) || file.Read(prefix) != prefix.size()) return false;
  Block records = Block::Obtain(kClutRecords * kClutRecordSize);
  if (!records) return false;
  const std::size_t got = file.Read(records.bytes());
  if (got != records.size()) return false;
  const std::span<const std::uint8_t> r = records.bytes();
  for (std::size_t k = 0; k < kClutRecords; ++k) {
    const std::size_t at = k * kClutRecordSize;
    // The even offsets are the high bytes of the three colour words: record 2 starts at byte 12,
    // gives bytes 12, 14 and 16, and fills entry 253.
    SetColourEntry(header, 255 - k, r[at], r[at + 2], r[at + 4]);
  }
  return true;
}

void WriteMono(std::span<std::uint8_t> header) {
  SetColourEntry(header, 0, 0x00, 0x00, 0x00);
  SetColourEntry(header, 1, 0xFF, 0xFF, 0xFF);
}

void Write16(std::span<std::uint8_t> header) {
  for (std::size_t i = 0; i < 16; ++i) {
    // By the rule below entry 8, with its low three bits clear, would come out as 80 80 80, so its
    // lighter grey is set apart.
    if (i == 8) {
      SetColourEntry(header, i, 0xC0, 0xC0, 0xC0);
      continue;
    }
    const std::uint8_t level = i < 8 ? 0xFF : 0x80;
    // A set bit turns its channel off: entry 1 is 00 FF FF, entry 9 is 00 80 80, and 7 and 15 are
    // both black.
    auto channel = [&](unsigned bit) -> std::uint8_t { return (i >> bit) & 1 ? 0 : level; };
    SetColourEntry(header, i, channel(0), channel(1), channel(2));
  }
}

}  // namespace

const BuilderTables kRiffBuilderTables{WriteMono, Write16, SetBuiltIn, true};

std::int16_t SetMMMPaletteMono(ViewerDocument&, std::span<std::uint8_t> header) {
  WriteMono(header);
  return 1;
}

std::int16_t SetMMMPalette16(ViewerDocument& doc, std::span<std::uint8_t> header) {
  if (doc.ClutId != 0) return 0;
  Write16(header);
  return 1;
}

std::int16_t SetMMMPalette256(ViewerDocument& doc, MovieFile& file,
                              std::span<std::uint8_t> header) {
  switch (ChoosePalette256(doc)) {
    case Palette256::GreyRamp:
      dib::SetGreyRamp(header);
      break;
    case Palette256::MoviePalettes:
      for (std::size_t n = 0; n < static_cast<std::size_t>(doc.ClutCount); ++n) {
        const std::optional<IndexEntry> entry = GetIndexEntry(doc.hClutIndex, n);
        if (!entry) break;
        if (!AnswersClutId(entry->id(), doc.ClutId)) continue;
        // ReadClutChunk writes only after a full read, so a failure here leaves the colours of an
        // earlier match in the table.
        if (!ReadClutChunk(file, *entry, header)) return 0;
      }
      break;
    case Palette256::BuiltIn:
      SetBuiltIn(header);
      break;
  }
  return 1;
}

}  // namespace vexil
