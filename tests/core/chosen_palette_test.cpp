// The palette a person chooses instead of the movie's own: every kind of
// choice, in both kinds of movie, checked colour by colour.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/recording_sink.h"
#include "fixtures/resource_fork_builder.h"
#include "fixtures/riff_builder.h"
#include "fixtures/temp_file.h"
#include "macmovie/dib_picture.h"
#include "macmovie/macclut.h"
#include "macmovie/resource_index.h"
#include "palettes/builtin_palettes.h"
#include "riffmovie/mmm_picture.h"
#include "riffmovie/riff_index.h"

namespace vexil {
namespace {

using fixtures::BitmapRecord;
using fixtures::Bytes;
using Rgb = std::array<std::uint8_t, 3>;
using Table = std::vector<Rgb>;

// Colours of palettes 10 and 11 of the fixture movies, and of palette 5 of
// the "other" movies: distinct in every entry.
Table Colours(std::uint8_t seed) {
  // Red equals the index, so a shifted or reversed table cannot match. The seed only moves green,
  // which wraps at 256: with seed 10, entry 100 is red 100, green 310 - 256 = 54, blue 155.
  Table t(256);
  for (std::size_t k = 0; k < 256; ++k)
    t[k] = {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(seed + 3 * k),
            static_cast<std::uint8_t>(255 - k)};
  return t;
}
// Packs each colour as 0xRRGGBB, the form the CLUT builders take: entry 1 of seed 10, {1, 13,
// 254}, becomes 0x010DFE.
std::vector<std::uint32_t> Words(const Table& t) {
  std::vector<std::uint32_t> words;
  for (const Rgb& c : t)
    words.push_back(std::uint32_t{c[0]} << 16 | std::uint32_t{c[1]} << 8 | c[2]);
  return words;
}

// A movie with one picture of the depth (8 or 4 bits, palette reference
// clutId) and palettes 10 and 11 (seeds 10 and 11).
Bytes ForkMovie(std::int16_t depth, std::int16_t clutId) {
  // Four bytes fill the 4-byte row, so the 8-bit picture is raw. The 4-bit one must be shorter
  // than its row to be taken as packed: 0xFD is -3, a run of four bytes of 0x12.
  const Bytes pixels = depth == 8 ? Bytes{0, 1, 2, 3} : Bytes{0xFD, 0x12};  // raw or packed
  return fixtures::BuildResourceFork(
      {{"VWCR", 1024, fixtures::CastData({BitmapRecord(4, 1, 4, depth, clutId)})},
       {"BITD", 1, pixels},
       {"CLUT", 10, fixtures::ClutData(Words(Colours(10)))},
       {"CLUT", 11, fixtures::ClutData(Words(Colours(11)))}});
}
Bytes RiffMovie(std::int16_t depth, std::int16_t clutId) {
  // The four pixel bytes suit both depths: four pixels take 4 bytes at 8 bits, and at 4 bits they
  // take 2 bytes, padded to the 4-byte DIB row.
  return fixtures::BuildRiffMovie(
      {.chunks = {fixtures::CastChunk({BitmapRecord(4, 1, 4, depth, clutId)}),
                  fixtures::DibChunk(
                      1, {.width = 4, .height = 1, .bitCount = static_cast<std::uint16_t>(depth)},
                      Bytes(4, 1)),
                  fixtures::ClutChunk(10, Words(Colours(10))),
                  fixtures::ClutChunk(11, Words(Colours(11)))}});
}

// The table stays empty when the build fails or the picture has no colour table, so the result has
// to be checked as well.
struct Built {
  std::int16_t result = 0;
  Table table;
  std::string reason;
};

// Writes a movie of the wanted kind, loads it, applies the choice and makes its picture, then
// reads the colour table back out of the finished DIB header.
Built Build(bool riff, std::int16_t depth, std::int16_t clutId, const PaletteOverride& choice) {
  fixtures::TempFile file(riff ? RiffMovie(depth, clutId) : ForkMovie(depth, clutId),
                          riff ? "MOVIE.MMM" : "movie.vwm");
  ViewerDocument doc;
  fixtures::RecordingSink sink;
  const std::int16_t loaded =
      riff ? LoadMMMFile(doc, file.path(), sink) : LoadResFile(doc, file.path(), sink);
  // This has to be an EXPECT: the ASSERT macros return without a value and do not compile in a
  // function that returns one.
  EXPECT_EQ(loaded, 1);
  // The choice goes in after loading and before the picture is made, so it is the making of the
  // picture that must obey it.
  doc.Palette = choice;
  Built built;
  built.result = riff ? MakeMMMPicture(doc, file.path()) : MakeDIBPicture(doc, file.path(), sink);
  built.reason = doc.Reason;
  // The colour table follows the 40-byte info header, four bytes an entry: 256 colours end at 40 +
  // 1024 = 1064. The bytes are stored blue, green, red, reserved, hence the swap into red, green,
  // blue.
  if (built.result && doc.hDibHeader.present())
    for (std::size_t at = 40; at + 4 <= doc.hDibHeader.size(); at += 4) {
      const auto h = doc.hDibHeader.bytes();
      built.table.push_back({h[at + 2], h[at + 1], h[at]});
    }
  return built;
}

// At 8 bits, the system palette and the movies' own palettes are expected back to front in a RIFF
// picture: palette entry k lands at 255 - k. The grey ramp is the exception and is the same in
// both kinds.
Table Reversed(Table t) {
  return Table(t.rbegin(), t.rend());
}
Table MacSystem() {
  Table t(256);
  for (std::size_t k = 0; k < 256; ++k)
    t[k] = {kMacClut[3 * k], kMacClut[3 * k + 1], kMacClut[3 * k + 2]};
  return t;
}
// Runs from white down to black: 16 entries go in steps of 17 (255, 238, ... 0), 256 entries in
// steps of 1. The division needs n to be at least 2.
Table Grey(std::size_t n) {
  Table t(n);
  for (std::size_t k = 0; k < n; ++k) {
    const auto v = static_cast<std::uint8_t>(255 - 255 * k / (n - 1));
    t[k] = {v, v, v};
  }
  return t;
}
Table First(Table t, std::size_t n) {
  t.resize(n);
  return t;
}
// The first entries as given, the rest black.
Table Padded(Table head, std::size_t n) {
  head.resize(n, Rgb{0, 0, 0});
  return head;
}
// Bits 0, 1 and 2 of the index switch red, green and blue on, at 0x80 below entry 8 and 0xFF from
// there: entry 1 is dark red, entry 9 full red. Entry 8 has no colour bit and would be a second
// black, so it is set to light grey.
Table MacFixed16() {
  Table t(16);
  for (std::size_t k = 0; k < 16; ++k) {
    const std::uint8_t level = k < 8 ? 0x80 : 0xFF;
    for (std::size_t c = 0; c < 3; ++c) t[k][c] = (k >> c) & 1 ? level : 0;
  }
  t[8] = {0xC0, 0xC0, 0xC0};
  return t;
}
// Here a set bit switches its colour off, so entry 0 is white and entry 15 black. This is not
// quite MacFixed16 reversed: entry 7 is black and entry 8 light grey, where the reversed table
// would have light grey at 7 and 0x80 grey at 8.
Table RiffFixed16() {
  Table t(16);
  for (std::size_t k = 0; k < 16; ++k) {
    const std::uint8_t level = k < 8 ? 0xFF : 0x80;
    for (std::size_t c = 0; c < 3; ++c) t[k][c] = (k >> c) & 1 ? 0 : level;
  }
  t[8] = {0xC0, 0xC0, 0xC0};
  return t;
}

// The name is passed on unchecked, so a test can also ask for a palette that does not exist.
PaletteOverride Named(std::string name) {
  PaletteOverride p;
  p.kind = PaletteOverride::Kind::BuiltIn;
  p.builtInName = std::move(name);
  return p;
}
// The ID is wider than 16 bits and is kept whole, which lets a test tell 0x10A from 10.
PaletteOverride OfMovie(std::int32_t id) {
  PaletteOverride p;
  p.kind = PaletteOverride::Kind::MovieClut;
  p.clutId = id;
  return p;
}

TEST(ChosenPalette, EachChoiceGivesExactlyItsTable) {
  const Table white{{0xFF, 0xFF, 0xFF}}, black{{0, 0, 0}};
  struct Case {
    const char* name;
    bool riff;
    std::int16_t depth, clutId;
    PaletteOverride choice;
    Table want;
  };
  // Where a choice is made, the picture's own reference would lead to another table, so ignoring
  // the choice cannot pass. "mac system", for one, refers to palette 11.
  const std::vector<Case> cases{
      // The movie's own choice: palette reference 0 is the system palette.
      {"mac movie choice", false, 8, 0, {}, MacSystem()},
      {"riff movie choice", true, 8, 0, {}, Reversed(MacSystem())},
      {"mac movie choice by reference", false, 8, 11, {}, Colours(11)},
      // Built-in tables by name, whatever the picture's reference says.
      {"mac system", false, 8, 11, Named("system"), MacSystem()},
      {"riff system", true, 8, 11, Named("system"), Reversed(MacSystem())},
      {"mac grey", false, 8, 0, Named("grey"), Grey(256)},
      {"riff grey", true, 8, 0, Named("grey"), Grey(256)},
      {"mac grey at 4 bits", false, 4, 0, Named("grey"), Grey(16)},
      {"mac system at 4 bits", false, 4, 7, Named("system"), MacFixed16()},
      {"riff system at 4 bits", true, 4, 7, Named("system"), RiffFixed16()},
      {"mac 16 at 8 bits", false, 8, 0, Named("16"), Padded(MacFixed16(), 256)},
      {"mac mono at 8 bits", false, 8, 0, Named("mono"), Padded({white[0], black[0]}, 256)},
      {"riff mono at 8 bits", true, 8, 0, Named("mono"), Padded({black[0], white[0]}, 256)},
      // One palette of the movie by its whole ID (not the low byte only).
      {"mac palette 10", false, 8, 11, OfMovie(10), Colours(10)},
      {"riff palette 10", true, 8, 11, OfMovie(10), Reversed(Colours(10))},
      {"mac palette 11 at 4 bits", false, 4, 0, OfMovie(11), First(Colours(11), 16)},
  };
  for (const Case& c : cases) {
    const Built built = Build(c.riff, c.depth, c.clutId, c.choice);
    ASSERT_EQ(built.result, 1) << c.name << ": " << built.reason;
    // Comparing whole tables also checks the number of entries and their order, including the
    // black ones that fill a short palette.
    EXPECT_EQ(built.table, c.want) << c.name;
  }
}

TEST(ChosenPalette, AnotherMoviesPaletteOfEitherKind) {
  // The other movies hold palette 5 (seed 5) among others.
  const fixtures::TempFile otherFork(
      fixtures::BuildResourceFork({{"CLUT", 4, fixtures::ClutData(Words(Colours(4)))},
                                   {"CLUT", 5, fixtures::ClutData(Words(Colours(5)))}}));
  const fixtures::TempFile otherRiff(
      fixtures::BuildRiffMovie({.chunks = {fixtures::ClutChunk(5, Words(Colours(5))),
                                           fixtures::ClutChunk(6, Words(Colours(6)))}}),
      "OTHER.MMM");
  // Fork and RIFF sources are each used for both kinds of picture. The order of the result follows
  // the picture's kind, not the source's: only the RIFF picture has the table reversed.
  for (const std::string& other : {otherFork.path(), otherRiff.path()}) {
    PaletteOverride choice;
    choice.kind = PaletteOverride::Kind::OtherMovie;
    choice.clutId = 5;
    choice.otherMovie = MovieSource(other);
    const Built mac = Build(false, 8, 11, choice);
    ASSERT_EQ(mac.result, 1) << other << ": " << mac.reason;
    EXPECT_EQ(mac.table, Colours(5)) << other;
    const Built riff = Build(true, 8, 11, choice);
    ASSERT_EQ(riff.result, 1) << other << ": " << riff.reason;
    EXPECT_EQ(riff.table, Reversed(Colours(5))) << other;

    // The other movie has no palette 9, while the picture's own reference 0 would work. The build
    // must fail and not fall back to it.
    choice.clutId = 9;
    const Built missing = Build(false, 8, 0, choice);
    EXPECT_EQ(missing.result, 0);
    EXPECT_EQ(missing.reason, "the palette movie has no palette 9");
  }
}

// The palette of another movie is read once for many pictures, but a file
// changed or gone in between is read again.
TEST(ChosenPalette, AnotherMoviesPaletteFollowsItsFile) {
  const fixtures::TempDir dir;
  const std::filesystem::path path = dir.path() / "other.vwm";
  // The stream is a temporary, so it is closed at the end of the statement and the bytes are in
  // the file before the next build reads it.
  auto write = [&](const Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  };
  PaletteOverride choice;
  choice.kind = PaletteOverride::Kind::OtherMovie;
  choice.clutId = 5;
  choice.otherMovie = MovieSource(path.string());

  write(fixtures::BuildResourceFork({{"CLUT", 5, fixtures::ClutData(Words(Colours(5)))}}));
  // The second round asks for an unchanged file and must give the same colours as the first.
  for (int again = 0; again < 2; ++again) EXPECT_EQ(Build(false, 8, 0, choice).table, Colours(5));
  // Palette 5 keeps its ID but gets the colours of seed 6. The added palette 4 also makes the file
  // longer, so the two versions differ in size even if they are written within one clock tick.
  write(fixtures::BuildResourceFork({{"CLUT", 4, fixtures::ClutData(Words(Colours(4)))},
                                     {"CLUT", 5, fixtures::ClutData(Words(Colours(6)))}}));
  EXPECT_EQ(Build(false, 8, 0, choice).table, Colours(6));
  std::filesystem::remove(path);
  // With the file gone, the colours read earlier must not be served any more.
  const Built gone = Build(false, 8, 0, choice);
  EXPECT_EQ(gone.result, 0);
  EXPECT_TRUE(gone.reason.starts_with("the palette movie cannot be used")) << gone.reason;
}

TEST(ChosenPalette, ChoicesThatCannotBeMetAnswerZeroWithAReason) {
  PaletteOverride elsewhere;
  elsewhere.kind = PaletteOverride::Kind::OtherMovie;
  elsewhere.clutId = 5;
  // The reason expected below ends in the system's own text for a missing file.
  elsewhere.otherMovie = MovieSource("/nonexistent/other.vwm");
  struct Case {
    PaletteOverride choice;
    std::string reason;
  };
  const std::vector<Case> cases{
      {Named("sepia"),
       "no built-in palette is called \"sepia\" (there are system, grey, mono, 16)"},
      {OfMovie(12), "the movie has no palette 12"},
      // 0x10A has 10 as its low byte, yet it is another ID.
      {OfMovie(0x10A), "the movie has no palette 266"},
      {elsewhere, "the palette movie cannot be used: No such file or directory"},
  };
  for (const Case& c : cases)
    for (bool riff : {false, true}) {
      // Reference 0 would give the system palette, so each failure comes from the choice itself,
      // and both kinds of movie must word it alike.
      const Built built = Build(riff, 8, 0, c.choice);
      EXPECT_EQ(built.result, 0) << c.reason;
      EXPECT_EQ(built.reason, c.reason);
    }
  // Pictures deeper than 8 bits have no table: the choice does not apply.
  const Built deep = Build(false, 32, 0, OfMovie(12));
  // Palette 12 is the choice that fails above at 8 bits; at 32 bits it is not even looked up as an
  // error.
  EXPECT_EQ(deep.result, 1) << deep.reason;
}

TEST(BuiltInPalettes, TheListNamesEveryTableOnce) {
  std::vector<std::string_view> names;
  for (const BuiltInPalette& p : BuiltInPalettes()) {
    // Compares addresses: a lookup must return the list's own entry, not a copy, and an entry
    // hidden behind another of the same name would fail.
    EXPECT_EQ(FindBuiltInPalette(p.name), &p);
    EXPECT_FALSE(p.description.empty());
    names.push_back(p.name);
  }
  // The order matters too; it is the order in which the message for an unknown name lists them.
  EXPECT_EQ(names, (std::vector<std::string_view>{"system", "grey", "mono", "16"}));
  // Names are matched with their case.
  EXPECT_EQ(FindBuiltInPalette("System"), nullptr);
}

}  // namespace
}  // namespace vexil
