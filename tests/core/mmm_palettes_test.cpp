/*
 * Checks the colour tables of pictures in RIFF movies, which lie in the same 40-byte header block
 * as those of resource fork movies but run in the opposite order: record 0 of a palette ends in
 * entry 255. The 2-entry and 16-entry routines are called directly on small arrays. For 256
 * entries, Table256 writes a whole movie, loads it, builds its picture and reads the table out of
 * the document, so the cast record's ClutId and the palette chunks take their usual path.
 */
#include "riffmovie/mmm_palettes.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "document/block.h"
#include "fixtures/recording_sink.h"
#include "fixtures/riff_builder.h"
#include "fixtures/temp_file.h"
#include "riffmovie/mmm_picture.h"
#include "riffmovie/riff_index.h"

namespace vexil {
namespace {

using fixtures::BitmapRecord;
using fixtures::Bytes;
using fixtures::ClutChunk;
using fixtures::RiffChunk;

using Rgb = std::array<std::uint8_t, 3>;

Rgb EntryAt(std::span<const std::uint8_t> header, std::size_t i) {
  const std::size_t at = 40 + 4 * i;
  EXPECT_EQ(header[at + 3], 0);
  return {header[at + 2], header[at + 1], header[at]};
}

TEST(SetMMMPaletteMono, BlackThenWhiteWhateverTheClutId) {
  for (std::int16_t clut : {std::int16_t{0}, std::int16_t{-2}, std::int16_t{7}}) {
    ViewerDocument doc;
    doc.ClutId = clut;
    std::array<std::uint8_t, 48> header{};
    EXPECT_EQ(SetMMMPaletteMono(doc, header), 1);
    EXPECT_EQ(EntryAt(header, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(EntryAt(header, 1), (Rgb{0xFF, 0xFF, 0xFF}));
  }
}

// Here a set bit of the index clears a channel: bit 0 red, bit 1 green, bit 2 blue. Entry 1 is (0,
// 0xFF, 0xFF) and entry 9 is (0, 0x80, 0x80). Entries 0 to 7 use 0xFF, 9 to 15 use 0x80, and entry
// 8 is grey at 0xC0.
TEST(SetMMMPalette16, ALevelWhereABitIsClearOnlyForClutIdZero) {
  const std::array<Rgb, 16> expected = {{{0xFF, 0xFF, 0xFF},
                                         {0x00, 0xFF, 0xFF},
                                         {0xFF, 0x00, 0xFF},
                                         {0x00, 0x00, 0xFF},
                                         {0xFF, 0xFF, 0x00},
                                         {0x00, 0xFF, 0x00},
                                         {0xFF, 0x00, 0x00},
                                         {0x00, 0x00, 0x00},
                                         {0xC0, 0xC0, 0xC0},
                                         {0x00, 0x80, 0x80},
                                         {0x80, 0x00, 0x80},
                                         {0x00, 0x00, 0x80},
                                         {0x80, 0x80, 0x00},
                                         {0x00, 0x80, 0x00},
                                         {0x80, 0x00, 0x00},
                                         {0x00, 0x00, 0x00}}};
  ViewerDocument doc;
  std::array<std::uint8_t, 104> header{};
  ASSERT_EQ(SetMMMPalette16(doc, header), 1);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(EntryAt(header, i), expected[i]) << i;

  doc.ClutId = 1;
  // The array starts as zeros and must still be zeros after the refusal, header bytes included.
  std::array<std::uint8_t, 104> untouched{};
  EXPECT_EQ(SetMMMPalette16(doc, untouched), 0);
  EXPECT_EQ(untouched, (std::array<std::uint8_t, 104>{}));
}

TEST(SetMMMPalettes, NeverWriteBeyondTheBlock) {
  ViewerDocument doc;
  std::array<std::uint8_t, 44> header{};  // room for one entry
  SetMMMPaletteMono(doc, header);
  SetMMMPalette16(doc, header);
  // No file is opened for this one. The document has no palettes, so the built-in table is used
  // and nothing needs to be read.
  MovieFile none;
  SetMMMPalette256(doc, none, header);
  EXPECT_EQ(EntryAt(header, 0), (Rgb{0, 0, 0}));  // the built-in palette's last record
}

// The 256-entry table of an 8-bit picture whose cast record names clutId,
// in a movie with the given palette chunks.
std::vector<Rgb> Table256(std::int16_t clutId, const std::vector<RiffChunk>& cluts,
                          std::int16_t* result = nullptr) {
  fixtures::RiffMovie movie{.chunks = {fixtures::CastChunk({BitmapRecord(2, 1, 2, 8, clutId)}),
                                       fixtures::DibChunk(1, {.width = 2, .height = 1}, Bytes(4))}};
  // The palettes go after the picture, so the last one given is also the last chunk of the file.
  // The test with a palette that ends early depends on that.
  movie.chunks.insert(movie.chunks.end(), cluts.begin(), cluts.end());
  fixtures::TempFile file(fixtures::BuildRiffMovie(movie), "PAL.MMM");
  ViewerDocument doc;
  fixtures::RecordingSink sink;
  EXPECT_EQ(LoadMMMFile(doc, file.path(), sink), 1);
  EXPECT_EQ(MakeMMMPicture(doc, file.path()), 1);
  std::vector<Rgb> table;
  for (std::size_t i = 0; i < 256; ++i) table.push_back(EntryAt(doc.hDibHeader.bytes(), i));
  // Building the picture succeeds even when a palette is cut, so the palette routine's own result
  // can be seen only by calling it again. The table was copied before this and is not affected.
  if (result) {
    MovieFile f(file.path(), MovieFile::Mode::Read);
    *result = SetMMMPalette256(doc, f, doc.hDibHeader.bytes());
  }
  return table;
}

bool AllBlack(const std::vector<Rgb>& table) {
  for (const Rgb& c : table)
    if (c != Rgb{0, 0, 0}) return false;
  return true;
}

TEST(SetMMMPalette256, GreyRampAndReversedBuiltInPalette) {
  // The low byte of -2 is 0xFE, so this palette has an id that would fit. The grey ramp must be
  // used all the same.
  const std::vector<Rgb> grey = Table256(-2, {ClutChunk(0xFE, {0x123456})});
  EXPECT_EQ(grey[0], (Rgb{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(grey[128], (Rgb{0x7F, 0x7F, 0x7F}));
  EXPECT_EQ(grey[255], (Rgb{0, 0, 0}));

  // ClutId 0 with or without palette chunks, and ClutId 5 without any.
  for (const auto& table :
       {Table256(0, {}), Table256(0, {ClutChunk(0, {0x123456})}), Table256(5, {})}) {
    // The built-in palette backwards: black, then ramps of ten rising through grey, blue, green
    // and red, then the cube from entry 41 up to white at 255.
    EXPECT_EQ(table[0], (Rgb{0, 0, 0}));
    EXPECT_EQ(table[1], (Rgb{0x11, 0x11, 0x11}));
    EXPECT_EQ(table[10], (Rgb{0xEE, 0xEE, 0xEE}));
    EXPECT_EQ(table[11], (Rgb{0, 0, 0x11}));
    EXPECT_EQ(table[21], (Rgb{0, 0x11, 0}));
    EXPECT_EQ(table[31], (Rgb{0x11, 0, 0}));
    EXPECT_EQ(table[41], (Rgb{0, 0, 0x33}));
    // Above entry 40 a step of 36 raises red by one level, 6 raises green and 1 raises blue. One
    // step of each makes entry 83 the grey 0x333333.
    EXPECT_EQ(table[40 + 36 + 6 + 1], (Rgb{0x33, 0x33, 0x33}));
    EXPECT_EQ(table[255], (Rgb{0xFF, 0xFF, 0xFF}));
  }
}

TEST(SetMMMPalette256, MovieClutsMatchOnTheLowByteAndTheLastWins) {
  const std::vector<std::uint32_t> first = {0x123456, 0x0000FF};
  struct Case {
    const char* name;
    std::int16_t clutId;
    std::vector<RiffChunk> cluts;
    Rgb at255;  // record 0
    Rgb at254;  // record 1
  };
  // In the second case the later palette has a single colour, and record 1 must be black, not the
  // blue of the earlier palette: a complete later palette replaces the whole table.
  const std::vector<Case> cases = {
      {"id 2 by 0x0102", 2, {ClutChunk(0x0102, first)}, {0x12, 0x34, 0x56}, {0, 0, 0xFF}},
      {"later of two", 4, {ClutChunk(4, first), ClutChunk(4, {0xABCDEF})}, {0xAB, 0xCD, 0xEF}, {}},
      {"second of two ids",
       7,
       {ClutChunk(1, {0x111111}), ClutChunk(7, first)},
       {0x12, 0x34, 0x56},
       {0, 0, 0xFF}},
  };
  for (const Case& c : cases) {
    const std::vector<Rgb> table = Table256(c.clutId, c.cluts);
    EXPECT_EQ(table[255], c.at255) << c.name;
    EXPECT_EQ(table[254], c.at254) << c.name;
    EXPECT_EQ(table[0], (Rgb{0, 0, 0})) << c.name;
  }
  // No match: all black, and still built.
  EXPECT_TRUE(AllBlack(Table256(3, {ClutChunk(1, first), ClutChunk(2, first)})));
  // The low byte of an id lies between 0 and 255, so it never equals -1, even for the ids 0xFF and
  // 0xFFFF.
  EXPECT_TRUE(AllBlack(Table256(-1, {ClutChunk(0xFF, first), ClutChunk(0xFFFF, first)})));
  // The ClutId is compared whole against the low byte, so 0x102 does not match even a palette with
  // that same id.
  EXPECT_TRUE(AllBlack(Table256(0x102, {ClutChunk(0x102, first)})));
}

TEST(SetMMMPalette256, APaletteChunkEndingEarlyStopsWithZero) {
  // The last chunk of the file holds 100 of its 1536 colour bytes: the read
  // runs to the end of the file and comes up short.
  RiffChunk cut = fixtures::RawChunk("CLUT", {9, 0, 0, 0, 0, 0});
  for (int i = 0; i < 100; ++i) cut.data.push_back(0x40);
  // Starting from -1 shows that the 0 checked below came from the call.
  std::int16_t result = -1;
  const std::vector<Rgb> table = Table256(9, {ClutChunk(9, {0x123456}), cut}, &result);
  EXPECT_EQ(result, 0);
  // Sixteen whole records of the cut palette were there, yet none is used. This differs from
  // SetPalette256, which keeps the entries it could read and returns 1.
  EXPECT_EQ(table[255], (Rgb{0x12, 0x34, 0x56}));  // the earlier match stays
}

}  // namespace
}  // namespace vexil
