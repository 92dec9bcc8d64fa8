/*
 * Checks how the colour table behind a 40-byte bitmap header is filled for a movie kept in a
 * resource fork, with 2, 16 or 256 entries. The document's ClutId chooses between fixed tables and
 * the palettes listed in the document's palette index, whose colours are read from the movie file
 * when the table is made. Most of the 256-entry checks go through Movie, which writes a fork,
 * loads it and then asks for one table after another. The two tests of cut palettes build the file
 * and the index by hand, so that the end of the file falls at a chosen byte.
 */
#include "macmovie/mac_palettes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "document/index_entry.h"
#include "fixtures/recording_sink.h"
#include "fixtures/resource_fork_builder.h"
#include "fixtures/temp_file.h"
#include "macmovie/macclut.h"
#include "macmovie/resource_index.h"

namespace vexil {
namespace {

using fixtures::Bytes;

struct Rgb {
  std::uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
  // GoogleTest finds this by name and prints a colour as three numbers when a comparison fails.
  friend void PrintTo(const Rgb& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
  }
};

// Entry k of a header block's colour table; the reserved byte must be 0.
Rgb EntryOf(std::span<const std::uint8_t> header, std::size_t k) {
  // Entries are four bytes each in the order blue, green, red, reserved, and start after the
  // 40-byte header. Entry 1, for example, begins at byte 44.
  const std::size_t at = 40 + 4 * k;
  // EXPECT is needed in a helper that returns a value, since ASSERT can be used only in functions
  // returning void.
  EXPECT_EQ(header[at + 3], 0) << "reserved byte of entry " << k;
  return {header[at + 2], header[at + 1], header[at]};
}

// Unpacks 0xRRGGBB, so 0x040506 gives red 4, green 5 and blue 6.
Rgb FromWord(std::uint32_t c) {
  return {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
          static_cast<std::uint8_t>(c)};
}

// Builds the table from its rule and compares it with the stored bytes. The cube of six levels
// gives 216 colours, 215 without black; four ramps of ten bring it to 255, and black makes 256.
TEST(MacClut, FollowsTheSystemPaletteRule) {
  std::vector<Rgb> want;
  constexpr std::array<std::uint8_t, 6> kCube{0xFF, 0xCC, 0x99, 0x66, 0x33, 0x00};
  for (std::uint8_t r : kCube)
    for (std::uint8_t g : kCube)
      for (std::uint8_t b : kCube) want.push_back({r, g, b});
  want.pop_back();  // black comes last, after the ramps
  // These are the multiples of 0x11 that are not cube levels, so the ramps repeat no colour of the
  // cube.
  constexpr std::array<std::uint8_t, 10> kRamp{0xEE, 0xDD, 0xBB, 0xAA, 0x88,
                                               0x77, 0x55, 0x44, 0x22, 0x11};
  for (std::uint8_t v : kRamp) want.push_back({v, 0, 0});
  for (std::uint8_t v : kRamp) want.push_back({0, v, 0});
  for (std::uint8_t v : kRamp) want.push_back({0, 0, v});
  for (std::uint8_t v : kRamp) want.push_back({v, v, v});
  want.push_back({0, 0, 0});
  // The count must hold before the loop below indexes up to 255.
  ASSERT_EQ(want.size(), 256u);
  for (std::size_t k = 0; k < 256; ++k)
    EXPECT_EQ((Rgb{kMacClut[3 * k], kMacClut[3 * k + 1], kMacClut[3 * k + 2]}), want[k]) << k;
}

TEST(SetPaletteMono, WhiteThenBlackWhateverTheClutId) {
  for (std::int16_t clut : {0, -2, 7}) {
    ViewerDocument doc;
    doc.ClutId = clut;
    Block header = Block::Obtain(48);
    // The two entries are filled with a value that neither colour contains, so a byte the routine
    // failed to write, the reserved one included, would show.
    std::fill(header.data() + 40, header.data() + 48, 0x5A);
    EXPECT_EQ(SetPaletteMono(doc, header.bytes()), 1);
    EXPECT_EQ(EntryOf(header.bytes(), 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(EntryOf(header.bytes(), 1), (Rgb{0, 0, 0}));
  }
}

TEST(SetPalette16, FixedTableOnlyForClutIdZero) {
  ViewerDocument doc;
  Block header = Block::Obtain(104);
  ASSERT_EQ(SetPalette16(doc, header.bytes()), 1);
  for (std::size_t k = 0; k < 16; ++k) {
    // Entries 1 to 7 use level 0x80 and 9 to 15 use 0xFF, with bit 0 of the index for red, bit 1
    // for green and bit 2 for blue. Entry 1 is thus (0x80, 0, 0) and entry 9 is (0xFF, 0, 0).
    // Entry 8 would have no bits set, so it is the exception: all three channels at 0xC0.
    const std::uint8_t level = k == 8 ? 0xC0 : k < 8 ? 0x80 : 0xFF;
    const std::size_t bits = k == 8 ? 7 : k & 7;
    const Rgb want{static_cast<std::uint8_t>(bits & 1 ? level : 0),
                   static_cast<std::uint8_t>(bits & 2 ? level : 0),
                   static_cast<std::uint8_t>(bits & 4 ? level : 0)};
    EXPECT_EQ(EntryOf(header.bytes(), k), want) << k;
  }
  EXPECT_EQ(EntryOf(header.bytes(), 7), (Rgb{0x80, 0x80, 0x80}));

  // For another ClutId the routine returns 0, and the sixteen entries read back black.
  doc.ClutId = -1;
  Block black = Block::Obtain(104);
  EXPECT_EQ(SetPalette16(doc, black.bytes()), 0);
  for (std::size_t k = 0; k < 16; ++k) EXPECT_EQ(EntryOf(black.bytes(), k), (Rgb{0, 0, 0}));
}

// SetPalette256 over a movie with palettes 1027 (red), 1283 (green; both
// low byte 3), 300 (blue; low byte 44) and 7 (grey 0x808080), loaded by the
// resource reader.
struct Movie {
  explicit Movie(bool withPalettes) {
    std::vector<fixtures::Resource> resources{
        {"VWCR", 1024, fixtures::CastData({fixtures::BitmapRecord(8, 8, 8, 8)})},
        {"BITD", 1, Bytes(64, 0)}};
    // The order counts: 1027 is 0x0403 and 1283 is 0x0503, so both answer to 3, and the one added
    // later must win. 300 is 0x012C, whose low byte is 44.
    if (withPalettes) {
      resources.push_back({"CLUT", 1027, fixtures::ClutData({0xFF0000, 0x010203})});
      resources.push_back({"CLUT", 1283, fixtures::ClutData({0x00FF00, 0x040506})});
      resources.push_back({"CLUT", 300, fixtures::ClutData({0x0000FF})});
      resources.push_back({"CLUT", 7, fixtures::ClutData({0x808080})});
    }
    // The file is kept for the life of the object because Table opens it again for each request;
    // loading records where the palettes are, and their colours are read later.
    file = std::make_unique<fixtures::TempFile>(fixtures::BuildResourceFork(resources));
    fixtures::RecordingSink sink;
    EXPECT_EQ(LoadResFile(doc, file->path(), sink), 1);
  }
  // Each call works on a fresh block of 1064 bytes, 40 for the header and 4 for each of 256
  // entries, so no table can show colours left by an earlier call.
  std::vector<Rgb> Table(std::int16_t clutId) {
    doc.ClutId = clutId;
    MovieFile movie(file->path(), MovieFile::Mode::Read);
    Block header = Block::Obtain(1064);
    EXPECT_EQ(SetPalette256(doc, movie, header.bytes()), 1);
    std::vector<Rgb> out;
    for (std::size_t k = 0; k < 256; ++k) out.push_back(EntryOf(header.bytes(), k));
    return out;
  }
  ViewerDocument doc;
  std::unique_ptr<fixtures::TempFile> file;
};

std::vector<Rgb> MacClutTable() {
  std::vector<Rgb> out;
  for (std::size_t k = 0; k < 256; ++k)
    out.push_back({kMacClut[3 * k], kMacClut[3 * k + 1], kMacClut[3 * k + 2]});
  return out;
}

TEST(SetPalette256, ChoosesTheTableByClutId) {
  Movie movie(true);
  const std::vector<Rgb> black(256, Rgb{0, 0, 0});

  // The value -2 asks for a grey ramp that falls from white at entry 0 to black at entry 255.
  const auto grey = movie.Table(-2);
  for (std::size_t k = 0; k < 256; ++k) {
    const auto v = static_cast<std::uint8_t>(255 - k);
    EXPECT_EQ(grey[k], (Rgb{v, v, v}));
  }
  const auto three = movie.Table(3);  // the later of 1027 and 1283
  EXPECT_EQ(three[0], FromWord(0x00FF00));
  EXPECT_EQ(three[1], FromWord(0x040506));
  // The palette gives two colours, and the entries after them are black.
  EXPECT_EQ(three[2], FromWord(0));
  EXPECT_EQ(movie.Table(44)[0], FromWord(0x0000FF));
  EXPECT_EQ(movie.Table(7)[0], FromWord(0x808080));
  // ClutId 0 means the built-in table even though this movie has palettes of its own.
  EXPECT_EQ(movie.Table(0), MacClutTable());
  EXPECT_EQ(movie.Table(-1), black);
  EXPECT_EQ(movie.Table(300), black);  // a low byte can never be 300
  EXPECT_EQ(movie.Table(9), black);

  const auto builtin = MacClutTable();
  EXPECT_EQ(builtin[0], (Rgb{255, 255, 255}));
  // The cube without black fills entries 0 to 214, so the red ramp starts at 215.
  EXPECT_EQ(builtin[215], (Rgb{0xEE, 0, 0}));
  EXPECT_EQ(builtin[255], (Rgb{0, 0, 0}));
}

TEST(SetPalette256, WithoutPalettesEveryOtherClutIdGetsTheBuiltInTable) {
  Movie movie(false);
  // The values -1 and 300 gave black in the movie with palettes. With none in the movie the
  // built-in table is used for them instead.
  for (std::int16_t clut : {0, 5, -1, 300}) EXPECT_EQ(movie.Table(clut), MacClutTable()) << clut;
}

TEST(SetPalette256, APaletteCutByTheFileEndFillsOnlyWhatWasRead) {
  // The length, two whole records and part of a third: red, green, then
  // the start of a record whose blue byte was never read.
  Bytes bytes{0, 0, 6, 0};
  // Each record is six bytes, two for each channel with the high byte first. These 15 bytes are
  // two records and three bytes more: the third record's red and the high byte of its green.
  for (std::uint8_t b : {0xFF, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0x11, 0, 0x22})
    bytes.push_back(b);
  fixtures::TempFile file(bytes);
  ViewerDocument doc;
  doc.ClutId = 3;
  doc.ClutCount = 1;
  doc.hClutIndex = Block::Obtain(kIndexEntrySize);
  // The entry's id 0x0103 answers to ClutId 3 by its low byte, and its offset 0 points at the
  // length that starts the file.
  PutIndexEntry(doc.hClutIndex, 0, IndexEntry::Make(0x0103, 0));
  MovieFile movie(file.path(), MovieFile::Mode::Read);
  Block header = Block::Obtain(1064);
  for (std::size_t k = 0; k < 256; ++k) {
    header.bytes()[40 + 4 * k] = 0x33;  // entries beyond the data keep what they held
    header.bytes()[40 + 4 * k + 3] = 0;
  }
  // A short read still counts as success here: the result is 1, and the whole records are used.
  EXPECT_EQ(SetPalette256(doc, movie, header.bytes()), 1);
  EXPECT_EQ(EntryOf(header.bytes(), 0), (Rgb{0xFF, 0, 0}));
  EXPECT_EQ(EntryOf(header.bytes(), 1), (Rgb{0, 0xFF, 0}));
  for (std::size_t k = 2; k < 256; ++k) EXPECT_EQ(EntryOf(header.bytes(), k), (Rgb{0, 0, 0x33}));
}

}  // namespace
}  // namespace vexil

namespace vexil {
namespace {

// Two palettes answer the reference and the later one, last in the file, is
// cut inside a record. An entry is taken once the high bytes of its red,
// green and blue have been read (its blue low byte may be missing); the cut
// entry before that point and every later one keep the earlier palette's
// colour, not black and not the cut record's bytes.
TEST(SetPalette256, ACutEntryKeepsTheEarlierPalettesColour) {
  const Bytes first = fixtures::ClutData({0x102030, 0x405060, 0x708090, 0xA0B0C0});
  const Bytes second = fixtures::ClutData({0xF1F2F3, 0xE1E2E3, 0xD1D2D3, 0xC1C2C3});
  struct Case {
    std::size_t bytesOfSecond;  // read of the later palette's records
    std::size_t takenFromSecond;
  };
  // The blue high byte is the fifth of a record, so record n, counted from zero, is taken once 6n
  // + 5 bytes are there. Four bytes give no entry and five give one; ten still give one and eleven
  // give two.
  for (const Case c :
       {Case{0, 0}, Case{4, 0}, Case{5, 1}, Case{6, 1}, Case{10, 1}, Case{11, 2}, Case{17, 3}}) {
    Bytes bytes{0, 0, 6, 0};
    bytes.insert(bytes.end(), first.begin(), first.end());
    // The offset is noted before the length is appended, because an index entry points at the
    // length and not at the first colour.
    const auto secondAt = static_cast<std::uint32_t>(bytes.size());
    for (std::uint8_t b : {0, 0, 6, 0}) bytes.push_back(b);
    bytes.insert(bytes.end(), second.begin(),
                 second.begin() + static_cast<std::ptrdiff_t>(c.bytesOfSecond));
    fixtures::TempFile file(bytes);
    ViewerDocument doc;
    doc.ClutId = 3;
    doc.ClutCount = 2;
    doc.hClutIndex = Block::Obtain(2 * kIndexEntrySize);
    // Both ids have the low byte 3, so both palettes answer to ClutId 3 and are applied in index
    // order.
    PutIndexEntry(doc.hClutIndex, 0, IndexEntry::Make(0x0103, 0));
    PutIndexEntry(doc.hClutIndex, 1, IndexEntry::Make(0x0203, secondAt));
    MovieFile movie(file.path(), MovieFile::Mode::Read);
    Block header = Block::Obtain(1064);
    ASSERT_EQ(SetPalette256(doc, movie, header.bytes()), 1);
    const std::vector<std::uint32_t> laterColours{0xF1F2F3, 0xE1E2E3, 0xD1D2D3, 0xC1C2C3};
    const std::vector<std::uint32_t> earlierColours{0x102030, 0x405060, 0x708090, 0xA0B0C0};
    for (std::size_t k = 0; k < 4; ++k) {
      const std::uint32_t want = k < c.takenFromSecond ? laterColours[k] : earlierColours[k];
      EXPECT_EQ(EntryOf(header.bytes(), k), FromWord(want))
          << c.bytesOfSecond << " bytes read, entry " << k;
    }
  }
}

}  // namespace
}  // namespace vexil
