/*
 * Fills the colour tables of 1-, 4- and 8-bit Macintosh pictures, from fixed colours, a built-in
 * table or palettes stored in the movie. The same writers serve the choice by ClutId and
 * kMacBuilderTables, so changing one alters both uses. Entries that are not written keep their old
 * contents, so callers wanting black there must pass a zero-filled block. Reading a movie palette
 * moves the file's position.
 */
#include "macmovie/mac_palettes.h"

#include <array>
#include <cstddef>

#include "bmp/colour_table.h"
#include "document/byte_order.h"
#include "document/index_entry.h"
#include "macmovie/macclut.h"
#include "macmovie/palette_choice.h"

namespace vexil {

namespace {

constexpr std::size_t kMoviePaletteColours = 256;
constexpr std::size_t kMoviePaletteRecord = 6;  // red, green, blue as 16-bit words

using dib::SetColourEntry;

// Components 0x80 (entries 1 to 7) or 0xFF (9 to 15) by bits 0, 1, 2 of the
// entry number for red, green, blue; entry 8 is the light grey.
constexpr std::array<std::array<std::uint8_t, 3>, 16> MakeFixed16() {
  std::array<std::array<std::uint8_t, 3>, 16> table{};
  for (std::size_t k = 0; k < 16; ++k) {
    const std::uint8_t level = k < 8 ? 0x80 : 0xFF;
    const std::size_t bits = k & 7;
    // Entry 5 is binary 101, so red and blue get 0x80 and green 0; entry 13 has the same low bits
    // and gets 0xFF instead.
    for (std::size_t c = 0; c < 3; ++c) table[k][c] = (bits >> c) & 1 ? level : 0;
  }
  // The loop leaves entry 8 black, like entry 0, since its low three bits are clear; this must
  // come after it.
  table[8] = {0xC0, 0xC0, 0xC0};
  return table;
}
constexpr auto kFixed16 = MakeFixed16();

void ReadMoviePalette(MovieFile& file, std::uint32_t offset, std::span<std::uint8_t> header) {
  // Skip the resource's 4-byte length.
  if (!file.Seek(std::uint64_t{offset} + 4)) return;
  std::array<std::uint8_t, kMoviePaletteColours * kMoviePaletteRecord> records{};
  const std::size_t got = file.Read(records);
  for (std::size_t k = 0; k < kMoviePaletteColours; ++k) {
    const std::size_t at = k * kMoviePaletteRecord;
    // With 10 bytes read, entry 0 is set, but entry 1 needs byte 10 and stops the loop. With 11
    // bytes entry 1 is set too, as its last low byte is not used.
    if (at + 4 >= got) break;  // the high bytes of red, green and blue must have been read
    SetColourEntry(header, k, records[at], records[at + 2], records[at + 4]);
  }
}

void WriteMono(std::span<std::uint8_t> header) {
  SetColourEntry(header, 0, 0xFF, 0xFF, 0xFF);
  SetColourEntry(header, 1, 0, 0, 0);
}

void WriteFixed16(std::span<std::uint8_t> header) {
  for (std::size_t k = 0; k < kFixed16.size(); ++k)
    SetColourEntry(header, k, kFixed16[k][0], kFixed16[k][1], kFixed16[k][2]);
}

void WriteSystem(std::span<std::uint8_t> header) {
  for (std::size_t k = 0; k < 256; ++k)
    SetColourEntry(header, k, kMacClut[3 * k], kMacClut[3 * k + 1], kMacClut[3 * k + 2]);
}

}  // namespace

// The header's extern declaration gives this const object external linkage; without that include
// it would be local to this source.
const BuilderTables kMacBuilderTables{WriteMono, WriteFixed16, WriteSystem, false};

std::int16_t SetPaletteMono(ViewerDocument&, std::span<std::uint8_t> header) {
  WriteMono(header);
  return 1;
}

std::int16_t SetPalette16(ViewerDocument& doc, std::span<std::uint8_t> header) {
  if (doc.ClutId != 0) return 0;
  WriteFixed16(header);
  return 1;
}

std::int16_t SetPalette256(ViewerDocument& doc, MovieFile& file, std::span<std::uint8_t> header) {
  switch (ChoosePalette256(doc)) {
    case Palette256::GreyRamp:
      dib::SetGreyRamp(header);
      break;
    case Palette256::MoviePalettes:
      // The cast is sound because MoviePalettes is chosen only when ClutCount is above 0.
      for (std::size_t i = 0; i < static_cast<std::size_t>(doc.ClutCount); ++i) {
        const auto entry = GetIndexEntry(doc.hClutIndex, i);
        if (!entry) break;
        if (!AnswersClutId(entry->id(), doc.ClutId)) continue;
        // IDs 257 and 513 both have low byte 1, so with ClutId 1 the second overwrites the first.
        // If the later one is cut short, the entries it lacks keep the earlier one's colours.
        ReadMoviePalette(file, entry->offset(), header);  // the last match decides
      }
      break;
    case Palette256::BuiltIn:
      WriteSystem(header);
      break;
  }
  return 1;
}

}  // namespace vexil
