/*
 * Builds small Director movies as bytes, loads them through the viewer's code and checks the
 * pixels, colour tables, member lists, warnings and failure reasons that come out. A test
 * describes the contents, the fixture builder turns them into a file, the load fills a
 * ViewerDocument, and BuildPicture then decodes the position in CurIndex into that same document.
 * The load must come first, because positions, library facts and warnings are read from what it
 * left in the document. Choices such as the palette are set on the document between builds,
 * without loading again. Tests that need cast files beside the movie write a temporary folder
 * themselves instead of using the Movie helper.
 */
#include "rifxmovie/rifx_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fixtures/dib_pixels.h"
#include "fixtures/fake_host.h"
#include "fixtures/recording_sink.h"
#include "fixtures/rifx_builder.h"
#include "fixtures/sound_builder.h"
#include "fixtures/temp_file.h"
#include "rifxmovie/builtin_palettes.h"
#include "rifxmovie/rifx_facts.h"
#include "viewer/movie_reader.h"
#include "viewer/movie_sounds.h"
#include "viewer/opening.h"
#include "viewer/stepping.h"

namespace vexil {
namespace {

using fixtures::BuiltRifx;
using fixtures::Bytes;
using fixtures::RifxBitmap;
using fixtures::RifxLibrary;
using fixtures::RifxMovieContents;
using fixtures::RifxPalette;

// A movie written to disk and loaded through the viewer's own dispatch.
struct Movie {
  // The file is written in the initializer list, so it is on disk before the body names and loads
  // it. The result is kept rather than asserted, since some tests expect the load to fail.
  explicit Movie(const Bytes& bytes, const std::string& name = "MOVIE.DIR") : file(bytes, name) {
    SetFileNames(doc, file.path());
    loaded = LoadMovie(doc, sink);
  }
  // Keeps the movie's own bytes and drops the built cast files, so a library with a path would not
  // be found by a movie made this way.
  explicit Movie(const RifxMovieContents& contents)
      : Movie(fixtures::BuildRifxMovie(contents).bytes) {}
  // Gives 1 when the picture was built and 0 when not, with the cause in doc.Reason. CurIndex has
  // to be set first because BuildPicture takes the position from the document.
  std::int16_t Build(int position) {
    doc.CurIndex = static_cast<std::int16_t>(position);
    return BuildPicture(doc, sink);
  }
  fixtures::TempFile file;
  ViewerDocument doc;
  fixtures::RecordingSink sink;
  std::int16_t loaded = 0;
};

// Scrambled values, so that packed rows are longer than raw ones (a packed
// picture exactly as long as its raw rows would read as raw).
std::uint32_t Pattern(int x, int y) {
  // The 1 added to x and y keeps column 0 and row 0 from multiplying to zero. Unsigned products
  // wrap by definition, and the shift brings well-mixed upper bits down to the low end, which is
  // where the small depths take their value from.
  return ((static_cast<std::uint32_t>(x) + 1) * 2654435761u ^
          (static_cast<std::uint32_t>(y) + 1) * 2246822519u) >>
         13;
}
std::uint32_t Rgb555(int x, int y) {
  // The mask keeps 15 bits, five for each colour. At (1, 0) the value is 1237, or 0x04D5: red 1,
  // green 6, blue 21.
  return static_cast<std::uint32_t>((x * 1237 + y * 4099) & 0x7FFF);
}
std::uint32_t Argb(int x, int y) {
  // The sums stay far below 0x1000000 for the 13 x 5 picture, so the top byte is 0x5A throughout.
  // It is a non-zero byte that must not turn up in the colour.
  return static_cast<std::uint32_t>(0x5A000000u | (x * 0x3F17u + y * 0x10521u));
}

std::uint32_t Widen5(std::uint32_t v) {
  // Repeats the top three bits in the low ones so that the range ends meet: 0 stays 0, 31 becomes
  // 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
  return (v << 3) | (v >> 2);
}

// The colour Director shows for a stored direct-colour pixel.
std::uint32_t ExpectedDirect(int depth, std::uint32_t stored) {
  // At 32 bits the top byte is dropped and the rest is the colour. A 16-bit value is split into
  // fives and widened: 0x04D5 has red 1, green 6, blue 21, which give 8, 49, 173, so 0x0831AD.
  if (depth == 32) return stored & 0xFFFFFF;
  return (Widen5((stored >> 10) & 31) << 16) | (Widen5((stored >> 5) & 31) << 8) |
         Widen5(stored & 31);
}

// One combination of how the picture is stored. The byte order and the cast record layout belong
// to the movie around it, depth and packing to the picture itself.
struct DepthCase {
  int depth;
  bool packed;
  bool littleEndian;
  bool directorFive;
};

class RifxDepths : public ::testing::TestWithParam<DepthCase> {};

// Every depth, raw and packed, in both byte orders and both cast record
// layouts: an odd width, so that row padding and the last partial byte
// count, and pixels that differ everywhere.
TEST_P(RifxDepths, EveryPixelComesOutWhereItWasStored) {
  const DepthCase c = GetParam();
  // 13 pixels leave a partly used last byte at the small depths: at 1 bit a row has 13 bits, so
  // its second byte holds five pixels and three unused bits.
  constexpr int kWidth = 13, kHeight = 5;
  // The three functions share one signature, so the choice is a plain function pointer. The same
  // pointer fills the stored rows and later gives the expected values, so both sides agree on what
  // was stored.
  auto pixel = c.depth == 16 ? Rgb555 : c.depth == 32 ? Argb : Pattern;
  RifxBitmap b{.member = 3,
               .width = kWidth,
               .height = kHeight,
               .depth = static_cast<std::int16_t>(c.depth),
               .palette = -2};
  b.bitd = c.packed ? fixtures::RifxPackedRows(kWidth, kHeight, c.depth, pixel)
                    : fixtures::RifxRawRows(kWidth, kHeight, c.depth, pixel);
  // Packed data here must differ in length from raw, or it would read as raw.
  ASSERT_NE(b.bitd->size() == std::size_t{fixtures::RifxRowBytes(kWidth, c.depth)} * kHeight,
            c.packed);
  Movie movie(RifxMovieContents{.littleEndian = c.littleEndian,
                                .directorFive = c.directorFive,
                                .libraries = {RifxLibrary{.bitmaps = {b}}}});
  ASSERT_EQ(movie.loaded, 1) << movie.doc.Reason;
  ASSERT_EQ(movie.doc.BitmapCount, 1);
  ASSERT_EQ(movie.Build(0), 1) << movie.doc.Reason;
  EXPECT_EQ(movie.doc.PicWidth, kWidth);
  EXPECT_EQ(movie.doc.PicHeight, kHeight);
  EXPECT_EQ(movie.doc.PicDepth, c.depth);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::uint32_t stored = pixel(x, y);
      // Direct colour is compared as the shown colour. Below 16 bits the stored value is a palette
      // index, so the index itself is compared and the colour table plays no part.
      if (c.depth >= 16) {
        ASSERT_EQ(fixtures::DibValue(movie.doc, x, y), ExpectedDirect(c.depth, stored))
            << x << "," << y;
      } else {
        // The pattern has more bits than a pixel, so the low ones are taken, as many as the depth:
        // at 4 bits the mask is 15.
        ASSERT_EQ(fixtures::DibValue(movie.doc, x, y), stored & ((1u << c.depth) - 1))
            << x << "," << y;
      }
    }
}

// Six depths, two packings and two byte orders make 24 cases. The record layout is derived, not
// looped over: it is Director 5 for little-endian movies of even depth, so 8 bits little-endian is
// D5, while 1 bit is D4 in both byte orders.
std::vector<DepthCase> AllDepthCases() {
  std::vector<DepthCase> cases;
  for (const int depth : {1, 2, 4, 8, 16, 32})
    for (const bool packed : {false, true})
      for (const bool le : {false, true})
        cases.push_back({depth, packed, le, depth % 2 == 0 && le});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(AllDepths, RifxDepths, ::testing::ValuesIn(AllDepthCases()),
                         [](const auto& info) {
                           // GoogleTest wants unique names of letters, digits and underscores. An
                           // 8-bit packed little-endian case becomes 8bitPackedXfirD5.
                           return std::to_string(info.param.depth) + "bit" +
                                  (info.param.packed ? "Packed" : "Raw") +
                                  (info.param.littleEndian ? "Xfir" : "Rifx") +
                                  (info.param.directorFive ? "D5" : "D4");
                         });

// A 4 x 2 picture whose 8 stored bytes are exactly its raw size, so it reads as raw. In the top
// row the value equals the column, and the bottom row ends in 254 and 255 to reach the end of a
// colour table.
RifxBitmap SmallEight(std::uint16_t member, std::int16_t palette) {
  RifxBitmap b{.member = member, .width = 4, .height = 2, .depth = 8, .palette = palette};
  b.bitd = Bytes{0, 1, 2, 3, 4, 5, 254, 255};
  return b;
}

TEST(RifxPalettes, EachPaletteFieldPicksItsTable) {
  const std::vector<std::uint32_t> clut = {0x123456, 0xFEDCBA, 0x00FF00};
  // The three pictures differ in nothing but member number and palette field, so a different
  // colour table can come from that field alone. Members 1, 2 and 3 become positions 0, 1 and 2.
  RifxMovieContents contents{
      .littleEndian = true,
      .libraries = {
          RifxLibrary{.bitmaps = {SmallEight(1, 0), SmallEight(2, -100), SmallEight(3, 7)},
                      .palettes = {RifxPalette{7, clut}}}}};
  Movie movie(contents);
  ASSERT_EQ(movie.loaded, 1) << movie.doc.Reason;
  // The two built-in palettes the pictures name are not counted, just the palette member in the
  // cast.
  EXPECT_EQ(movie.doc.ClutCount, 1);
  // 0: systemMac, white first and black last.
  ASSERT_EQ(movie.Build(0), 1);
  EXPECT_EQ(fixtures::DibColourEntry(movie.doc, 0), 0xFFFFFFu);
  EXPECT_EQ(fixtures::DibColourEntry(movie.doc, 255), 0x000000u);
  // -100: the Director 4 Windows table, one of its odd entries included.
  ASSERT_EQ(movie.Build(1), 1);
  // The whole table is compared with the compiled one, so a single wrong entry or a shift by one
  // is caught.
  const rifx::BuiltinPalette* win = rifx::FindBuiltinPalette(std::int16_t{-100}, 8);
  ASSERT_NE(win, nullptr);
  for (std::uint32_t k = 0; k < 256; ++k)
    ASSERT_EQ(fixtures::DibColourEntry(movie.doc, k), win->colours[k]);
  EXPECT_EQ(movie.doc.ClutId, -100);
  // 7: palette member 7, its high bytes; entries beyond it black.
  ASSERT_EQ(movie.Build(2), 1) << movie.doc.Reason;
  EXPECT_EQ(fixtures::DibColourEntry(movie.doc, 0), 0x123456u);
  EXPECT_EQ(fixtures::DibColourEntry(movie.doc, 1), 0xFEDCBAu);
  EXPECT_EQ(fixtures::DibColourEntry(movie.doc, 2), 0x00FF00u);
  EXPECT_EQ(fixtures::DibColourEntry(movie.doc, 3), 0x000000u);
}

TEST(RifxPalettes, ThePersonsChoiceReplacesTheMovies) {
  const std::vector<std::uint32_t> clut = {0xABCDEF};
  // The picture itself names built-in palette -100, and the cast also holds palette member 9 with
  // a single colour, so a choice can go to either kind of table.
  Movie movie(RifxMovieContents{.libraries = {RifxLibrary{.bitmaps = {SmallEight(1, -100)},
                                                          .palettes = {RifxPalette{9, clut}}}}});
  ASSERT_EQ(movie.loaded, 1);
  const auto builtIn = [](const char* name) {
    PaletteOverride p;
    p.kind = PaletteOverride::Kind::BuiltIn;
    p.builtInName = name;
    return p;
  };
  const auto member = [](std::int32_t id) {
    PaletteOverride p;
    p.kind = PaletteOverride::Kind::MovieClut;
    p.clutId = id;
    return p;
  };
  struct Case {
    PaletteOverride choice;
    std::uint32_t entry1;  // 0 when the build must fail
    // An empty text marks a build that must succeed. entry1 cannot tell this by itself: member 9
    // has one colour, so its entry 1 is rightly black, the same 0 that failing cases carry.
    const char* reason;
  };
  const Case cases[] = {
      {builtIn("grayscale"), 0xFEFEFE, ""},
      {builtIn("System"), 0xFFFFCC, ""},
      {member(9), 0x000000, ""},
      {builtIn("sepia"), 0, "no built-in palette named sepia has a table at 8 bits"},
      {member(8), 0, "palette member 8 is not in the cast"},
  };
  for (const Case& c : cases) {
    // The movie is not loaded again between cases, so the choice has to take effect at the next
    // build and leave nothing behind for the one after.
    movie.doc.Palette = c.choice;
    const std::int16_t built = movie.Build(0);
    // A choice that cannot be met fails the build with its own reason. It does not fall back to
    // the palette the movie names, which would have worked.
    if (*c.reason) {
      EXPECT_EQ(built, 0);
      EXPECT_EQ(movie.doc.Reason, c.reason);
      continue;
    }
    ASSERT_EQ(built, 1) << movie.doc.Reason;
    EXPECT_EQ(fixtures::DibColourEntry(movie.doc, 1), c.entry1) << c.choice.builtInName;
    // Black at entry 1 would also come from an empty table, so entry 0 shows that the member's
    // colour was really read.
    if (c.choice.kind == PaletteOverride::Kind::MovieClut) {
      EXPECT_EQ(fixtures::DibColourEntry(movie.doc, 0), 0xABCDEFu);
    }
  }
}

TEST(RifxPalettes, APaletteOfAnotherLibraryOrMovieIsFound) {
  // Director 5: bitmap 1 of library 1 names palette member 2 of library 2.
  RifxBitmap b = SmallEight(1, 2);
  // Libraries are numbered from 1, so 2 is the second one in the list below. The first library has
  // no palette member 2, and looking there would find nothing.
  b.paletteLibrary = 2;
  RifxLibrary first{.bitmaps = {b}};
  RifxLibrary second{.name = "Colours", .palettes = {RifxPalette{2, {0x102030, 0x405060}}}};
  Movie movie(RifxMovieContents{.directorFive = true, .libraries = {first, second}});
  ASSERT_EQ(movie.loaded, 1) << movie.doc.Reason;
  ASSERT_EQ(movie.Build(0), 1) << movie.doc.Reason;
  EXPECT_EQ(fixtures::DibColourEntry(movie.doc, 1), 0x405060u);
  // The listing names the palette that the movie asks for, and is read here before a person's
  // choice is set on the document.
  EXPECT_EQ(DescribeRifxBitmaps(movie.doc).at(0).palette, "member 2 of library 2");

  // The person's choice: palette member 5 of another movie, in the other
  // byte order.
  const BuiltRifx other = fixtures::BuildRifxMovie(
      {.littleEndian = true, .libraries = {RifxLibrary{.palettes = {RifxPalette{5, {0xC0FFEE}}}}}});
  const fixtures::TempFile otherFile(other.bytes, "OTHER.DIR");
  // The document still holds the first movie. Its picture keeps its pixels and takes the colours
  // of member 5 from the other file.
  movie.doc.Palette.kind = PaletteOverride::Kind::OtherMovie;
  movie.doc.Palette.otherMovie = otherFile.path();
  movie.doc.Palette.clutId = 5;
  ASSERT_EQ(movie.Build(0), 1) << movie.doc.Reason;
  EXPECT_EQ(fixtures::DibColourEntry(movie.doc, 0), 0xC0FFEEu);
  // Member 6 is missing from the other movie, so the build fails although the picture's own
  // palette could still be found.
  movie.doc.Palette.clutId = 6;
  EXPECT_EQ(movie.Build(0), 0);
  EXPECT_EQ(movie.doc.Reason, "palette member 6 is not in the cast");
}

// The viewer's clicks step through the positions and past the end as for
// the other kinds of movie.
TEST(RifxMovies, TheViewerStepsThroughEveryPosition) {
  const fixtures::TempFile file(
      fixtures::BuildRifxMovie(
          {.littleEndian = true,
           .libraries = {RifxLibrary{.bitmaps = {SmallEight(2, 0), SmallEight(1, 0)}}}})
          .bytes,
      "STEPS.DIR");
  ViewerDocument doc;
  fixtures::FakeHost host;
  CMFileOpen(doc, host, OpenChoice{file.path(), "STEPS.DIR"});
  ASSERT_TRUE(doc.MovieLoaded());
  ASSERT_EQ(doc.BitmapCount, 2);
  // Clicks one and two show positions 0 and 1, the third is past the end and says so, and the
  // fourth starts again at position 0. That last click leaves the index at 1, as checked after the
  // loop.
  for (const bool shown : {true, true, false, true}) {
    const std::int16_t before = doc.CurIndex;
    // Without this the message of the failed third click would still be in the list and make the
    // fourth look failed too.
    host.Clear();
    WMLButtonDown(doc, host);
    const bool failed =
        std::find(host.calls.begin(), host.calls.end(),
                  "message VexilView: Cannot Display bitmap [hand]") != host.calls.end();
    EXPECT_EQ(!failed, shown) << "position " << before;
  }
  EXPECT_EQ(doc.CurIndex, 1);
}

TEST(RifxCastLibraries, PositionsRunByLibraryThenMemberAndCastFilesAreFoundIgnoringCase) {
  fixtures::TempDir dir;
  // Members are given out of order, 5 before 2 here and 4 before 1 below, so that the expected
  // order cannot come from just keeping the order they were given in.
  RifxLibrary internal{.firstMember = 1, .bitmaps = {SmallEight(5, 0), SmallEight(2, 0)}};
  // The path is in Mac form, with colons, and in capitals, while the file is written as
  // shared.cst. The load has to take the last part of the path and match it without regard to
  // case.
  RifxLibrary shared{.name = "Shared",
                     .path = "Mac HD:Game:SHARED.CST",
                     .firstMember = 1,
                     .bitmaps = {SmallEight(4, 0), SmallEight(1, 0)}};
  // This library's cast file is built but not written to the folder, which is what makes it
  // missing.
  RifxLibrary lost{.name = "Lost", .path = "C:\\GAME\\LOST.CST", .bitmaps = {SmallEight(1, 0)}};
  const BuiltRifx built = fixtures::BuildRifxMovie(
      {.littleEndian = false, .directorFive = true, .libraries = {internal, shared, lost}});
  ASSERT_EQ(built.castFiles.size(), 2u);
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before the load reads it. Binary mode keeps the bytes as they are on Windows.
  const auto write = [&](const std::string& name, const Bytes& bytes) {
    std::ofstream(dir.path() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  };
  write("movie.dir", built.bytes);
  write("shared.cst", built.castFiles[0].second);

  ViewerDocument doc;
  fixtures::RecordingSink sink;
  SetFileNames(doc, (dir.path() / "movie.dir").string());
  ASSERT_EQ(LoadMovie(doc, sink), 1) << doc.Reason;
  // Two members from the movie and two from shared.cst. The missing library adds no positions and
  // does not fail the load.
  ASSERT_EQ(doc.BitmapCount, 4);
  const std::vector<BitmapFacts> facts = DescribeRifxBitmaps(doc);
  const std::pair<int, int> order[] = {{1, 2}, {1, 5}, {2, 1}, {2, 4}};
  for (std::size_t i = 0; i < facts.size(); ++i) {
    EXPECT_EQ(facts[i].castLibrary, order[i].first);
    EXPECT_EQ(facts[i].id, order[i].second);
  }
  EXPECT_EQ(facts[2].castLibraryName, "Shared");
  // The members of the external file build from that file.
  for (int position = 0; position < 4; ++position)
    EXPECT_EQ((doc.CurIndex = static_cast<std::int16_t>(position), BuildPicture(doc, sink)), 1)
        << doc.Reason;
  // The missing library is said, not silently dropped.
  ASSERT_EQ(RifxLoadWarnings(doc).size(), 1u);
  EXPECT_EQ(
      RifxLoadWarnings(doc)[0],
      "cast library 3 (Lost): external cast library C:\\GAME\\LOST.CST is not beside the movie "
      "(looked for LOST.CST, LOST.cxt, LOST.cct or LOST.CST.cst in " +
          dir.path().string() + ")");
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_NE(sink.messages[0].text.find("LOST.CST"), std::string::npos);
}

TEST(RifxCastLibraries, ACastFileIsNotLookedForBesideMovieBytesOfNoKnownPlace) {
  RifxLibrary shared{.name = "Shared", .path = "SHARED.CST", .bitmaps = {SmallEight(1, 0)}};
  const BuiltRifx built = fixtures::BuildRifxMovie(
      {.directorFive = true, .libraries = {RifxLibrary{.bitmaps = {SmallEight(1, 0)}}, shared}});
  ViewerDocument doc;
  fixtures::RecordingSink sink;
  // The movie comes from memory and is given to LoadRifxMovie directly, so no folder exists in
  // which to look for SHARED.CST. Its internal library still loads, and the external one becomes a
  // warning.
  const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(built.bytes);
  ASSERT_EQ(LoadRifxMovie(doc, MovieSource::Memory(bytes, "archive.zip"), sink), 1) << doc.Reason;
  EXPECT_EQ(doc.BitmapCount, 1);
  ASSERT_EQ(RifxLoadWarnings(doc).size(), 1u);
  EXPECT_NE(
      RifxLoadWarnings(doc)[0].find(
          "cannot be looked for: the movie is neither a plain file on disk nor inside a container"),
      std::string::npos);
}

// A hostile library table can name one member list or cast file for many
// libraries: each is read once, and the repeats are reported.
void WriteFiles(const std::filesystem::path& dir,
                const std::vector<std::pair<std::string, Bytes>>& files) {
  for (const auto& [name, bytes] : files)
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A member list two libraries of one file name is read once (hostile ids);
// a cast file two libraries name is read once and numbered for each, as a
// real movie's cast table names one file as two libraries.
TEST(RifxCastLibraries, AMemberListIsReadOnceAndACastFileNamedTwiceIsTwoLibraries) {
  RifxLibrary second{.name = "Second", .bitmaps = {SmallEight(1, 0)}};
  RifxLibrary third{.name = "Third", .path = "A.CST", .bitmaps = {SmallEight(1, 0)}};
  // The sound is put in the third library alone. When it later appears under the fourth as well,
  // it can have come from nowhere but the shared cast file.
  third.sounds = {
      {.member = 2,
       .name = "chime",
       .chunks = {{"snd ",
                   fixtures::SndRecord({.frames = 16, .samples = fixtures::RampSamples(16, 1)})}}}};
  RifxLibrary fourth{.name = "Fourth", .path = "a.cst", .bitmaps = {SmallEight(1, 0)}};
  BuiltRifx built = fixtures::BuildRifxMovie(
      {.directorFive = true,
       .libraries = {RifxLibrary{.bitmaps = {SmallEight(1, 0)}}, second, third, fourth}});
  // Library 2's resource id (the last word of the table) made the first's.
  const std::size_t mcsl = built.Find("MCsL")->offset + 8;
  // Looks for the bytes 00 00 04 01, the number 0x0401, inside the library table. Changing the
  // last byte to 0 makes it 0x0400, the first library's id. The loop's bound keeps all four bytes
  // inside the file.
  std::size_t at = mcsl;
  for (; at + 4 <= built.bytes.size(); ++at)
    if (built.bytes[at] == 0 && built.bytes[at + 1] == 0 && built.bytes[at + 2] == 0x04 &&
        built.bytes[at + 3] == 0x01)
      break;
  // When the bytes are not found the loop ends with at + 4 past the size, and the test stops here
  // instead of writing to a wrong place.
  ASSERT_LT(at + 4, built.bytes.size());
  built.bytes[at + 3] = 0x00;
  fixtures::TempDir dir;
  // One cast file is written for two libraries, which name it A.CST and a.cst, so the names must
  // be matched without regard to case here too.
  WriteFiles(dir.path(), {{"movie.dir", built.bytes}, {"A.CST", built.castFiles[0].second}});
  ViewerDocument doc;
  fixtures::RecordingSink sink;
  SetFileNames(doc, (dir.path() / "movie.dir").string());
  ASSERT_EQ(LoadMovie(doc, sink), 1) << doc.Reason;
  const std::vector<std::string> expected = {
      "cast library 2 (Second): its member list (CAS*) is another library's"};
  EXPECT_EQ(RifxLoadWarnings(doc), expected);
  const std::vector<BitmapFacts> facts = DescribeRifxBitmaps(doc);
  // One picture from library 1 and one each from libraries 3 and 4. Library 2 gives none because
  // its member list was already read, so positions 1 and 2 belong to libraries 3 and 4, hence
  // position + 2 below.
  ASSERT_EQ(facts.size(), 3u);
  for (const int position : {1, 2}) {
    SCOPED_TRACE(position);
    EXPECT_EQ(facts[static_cast<std::size_t>(position)].castLibrary, position + 2);
    EXPECT_EQ(facts[static_cast<std::size_t>(position)].id, 1);
    doc.CurIndex = static_cast<std::int16_t>(position);
    EXPECT_EQ(BuildPicture(doc, sink), 1) << doc.Reason;
    EXPECT_EQ(fixtures::DibValue(doc, 3, 0), 3u);
  }
  // The file's sound is each library's too.
  std::string reason;
  const std::optional<MovieSounds> sounds = ReadMovieSounds(doc, reason);
  ASSERT_TRUE(sounds) << reason;
  ASSERT_EQ(sounds->sounds.size(), 2u);
  EXPECT_EQ(sounds->sounds[0].library, 3);
  EXPECT_EQ(sounds->sounds[1].library, 4);
  EXPECT_EQ(sounds->sounds[1].name, "chime");
}

// Libraries naming one cast file again and again stop being numbered where
// the positions a movie can have end, with a warning for each left out.
TEST(RifxCastLibraries, ACastFileNamedByManyLibrariesStopsAtThePositionsAMovieCanHave) {
  // 200 pictures in one file, named by 171 libraries: this one and the 170 added below. The first
  // library is empty, so this file's members account for the whole count.
  RifxLibrary big{.name = "Big", .path = "Big.cst"};
  for (std::uint16_t n = 1; n <= 200; ++n) big.bitmaps.push_back(SmallEight(n, 0));
  RifxMovieContents contents{.directorFive = true, .libraries = {RifxLibrary{}, big}};
  for (int n = 0; n < 170; ++n)
    contents.libraries.push_back(RifxLibrary{.name = "Again", .path = "Big.cst"});
  const BuiltRifx built = fixtures::BuildRifxMovie(contents);
  fixtures::TempDir dir;
  WriteFiles(dir.path(), {{"movie.dir", built.bytes}, {"Big.cst", built.castFiles[0].second}});
  ViewerDocument doc;
  fixtures::RecordingSink sink;
  SetFileNames(doc, (dir.path() / "movie.dir").string());
  ASSERT_EQ(LoadMovie(doc, sink), 1) << doc.Reason;
  // 163 times 200 is 32600, and once more would be 32800, above the 32767 that a 16-bit position
  // can reach. A library is taken whole or left out, so the last 167 positions stay unused.
  EXPECT_EQ(doc.BitmapCount, 163 * 200);
  const std::vector<std::string> warnings = RifxLoadWarnings(doc);
  ASSERT_EQ(warnings.size(), 171u - 163u);
  // Library 1 is empty and libraries 2 to 164 are the 163 that fit, so 165 is the first one left
  // out.
  EXPECT_EQ(warnings[0],
            "cast library 165 (Again): its cast file Big.cst is another library's, and its "
            "members again would make more than 32767 positions");
}

TEST(RifxFacts, ALinkedMemberIsListedWithItsPathAndExplained) {
  RifxBitmap picture = SmallEight(1, -100);
  picture.name = "Sunset";
  // The registration point is stored in the same coordinates as the picture's corner and listed
  // relative to it: 22 - 20 = 2 across and 11 - 10 = 1 down, as checked below.
  picture.top = 10, picture.left = 20, picture.regX = 22, picture.regY = 11;
  RifxBitmap linked{.member = 4,
                    .width = 131,
                    .height = 131,
                    .depth = 16,
                    .name = "PAL.BMP",
                    .linkedFolder = "C:\\TESTS\\D4-WIN",
                    .linkedFile = "PAL.BMP"};
  // The picture's data is empty, since its pixels are in the linked file.
  linked.bitd = Bytes{};
  const BuiltRifx built = fixtures::BuildRifxMovie(
      {.littleEndian = true, .libraries = {RifxLibrary{.bitmaps = {picture, linked}}}});
  Movie movie(built.bytes);
  ASSERT_EQ(movie.loaded, 1);
  const std::vector<BitmapFacts> facts = DescribeRifxBitmaps(movie.doc);
  ASSERT_EQ(facts.size(), 2u);
  EXPECT_EQ(facts[0].memberName, "Sunset");
  EXPECT_EQ(facts[0].palette, "builtin -100 systemWinDir4");
  EXPECT_EQ(facts[0].decoder, "raw 8-bit");
  EXPECT_EQ(facts[0].storedBytes, 8u);
  EXPECT_EQ(facts[0].chunk, built.Find("BITD", 1)->number);
  // The listed offset is that of the pixel bytes, past the chunk's 8-byte header of tag and
  // length.
  EXPECT_EQ(facts[0].offset, built.Find("BITD", 1)->offset + 8u);
  EXPECT_EQ(facts[0].regX, 2);
  EXPECT_EQ(facts[0].regY, 1);
  EXPECT_TRUE(facts[0].problem.empty());
  EXPECT_EQ(facts[1].linkedPath, "C:\\TESTS\\D4-WIN\\PAL.BMP");
  EXPECT_EQ(facts[1].decoder, "linked");
  EXPECT_EQ(facts[1].palette, "-(direct)");
  EXPECT_EQ(movie.Build(1), 0);
  // No such file is beside the movie: the reason says where it was looked for.
  EXPECT_EQ(movie.doc.Reason,
            "linked to the external file C:\\TESTS\\D4-WIN\\PAL.BMP; no file of that name is "
            "beside the movie (looked for PAL.BMP in " +
                std::filesystem::path(movie.file.path()).parent_path().string() +
                " and its subfolders)");
  // The facts were taken before the build, so the listing finds the same problem in the same words
  // without a picture having been tried first.
  EXPECT_EQ(facts[1].problem, movie.doc.Reason);
}

// Every compiled table is confirmed at its own depth; an 8-bit table serving
// a smaller depth is a guess and marked so; VGA has a table at 4 bits only.
TEST(RifxFacts, OnlyATableOfAnotherDepthIsMarkedUnverified) {
  struct Case {
    std::int16_t depth, palette;
    const char* shown;
    const char* problem;
  };
  const Case cases[] = {
      {4, -3, "builtin -3 pastels", ""},
      {2, -3, "builtin -3 pastels (unverified)", ""},
      {2, -101, "builtin -101 systemWin", ""},
      {4, -7, "builtin -7 VGA", ""},
      {8, -7, "missing", "built-in palette -7 (VGA) has no known table at 8 bits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.depth) + " bits, palette " + std::to_string(c.palette));
    // Two bytes are one raw row at each depth used here: two pixels fill both bytes at 8 bits, and
    // at 4 or 2 bits they need one byte, with the other as padding. One buffer therefore serves
    // the whole table.
    RifxBitmap b{.member = 1, .width = 2, .height = 1, .depth = c.depth, .palette = c.palette};
    b.bitd = Bytes{0x12, 0};
    Movie movie(RifxMovieContents{.libraries = {RifxLibrary{.bitmaps = {b}}}});
    ASSERT_EQ(movie.loaded, 1);
    const BitmapFacts f = DescribeRifxBitmaps(movie.doc).at(0);
    EXPECT_EQ(f.palette, c.shown);
    EXPECT_EQ(f.problem, c.problem);
    // Being unverified does not stop a picture from being built; a missing table does.
    EXPECT_EQ(movie.Build(0), *c.problem ? 0 : 1) << movie.doc.Reason;
  }
}

TEST(RifxMovies, ACompressedMovieWithoutItsSectionsSaysWhichIsMissing) {
  // The length field says 24, which with the 8 bytes of tag and length makes the 32 bytes below.
  // The header is thus consistent, and the zeros at offset 12 are what the reader meets where it
  // wants the Fver section.
  Bytes bytes = {'X', 'F', 'I', 'R', 24, 0, 0, 0, 'M', 'D', 'G', 'F'};
  bytes.resize(32, 0);
  Movie movie(bytes, "GAME.DCR");
  EXPECT_EQ(movie.loaded, 0);
  // Finding the text from position 0 with rfind tests that the reason starts with it, leaving the
  // rest of the message free.
  EXPECT_EQ(movie.doc.Reason.rfind("compressed file: no Fver section at offset 12 (found ", 0), 0u)
      << movie.doc.Reason;
  ASSERT_EQ(movie.sink.messages.size(), 1u);
  EXPECT_NE(movie.sink.messages[0].text.find("Fver"), std::string::npos);
  // A build after a failed load must fail quietly with 0, as no position exists.
  EXPECT_EQ(movie.Build(0), 0);
}

// Damage done to an intact movie, and the reason the load or the build gives.
struct Damage {
  const char* name;
  // A plain function pointer, which the lambdas in the table can become because they capture
  // nothing.
  void (*apply)(BuiltRifx&);
  // Tells at which stage the damage must be noticed: true when the load itself fails, false when
  // the movie still loads and the picture's build fails.
  bool loadFails;
  const char* reason;  // the start of doc.Reason
};

// Suits chunk lengths and table counts, which follow the file's byte order, and is right because
// the damaged movie is built little-endian. The cast record keeps big-endian numbers even there,
// so its fields are changed with SetBE16.
void PutFileU32(Bytes& b, std::size_t at, std::uint32_t v) {  // little-endian file
  for (int i = 0; i < 4; ++i)
    b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
// The type-specific record of member 1's CASt (Director 4 layout).
std::size_t RecordAt(const BuiltRifx& m) {
  // The cases below count from here: the row length is at 0, the height at 6, the width at 8 and
  // the depth at 23. This holds because the picture's rectangle starts at 0, 0.
  return m.Find("CASt", 1)->offset + 8 + 6 + 2;
}

// Damage to the tables that locate chunks (imap, mmap, KEY*) fails the load, while damage to one
// member's chunks fails just that picture. The large numbers in the reasons are the written values
// in decimal: 1 << 30 is 1073741824.
const Damage kDamage[] = {
    {"MmapOutsideFile", [](BuiltRifx& m) { PutFileU32(m.bytes, 24, 1u << 30); }, true,
     "imap points at offset 1073741824, where no mmap chunk is"},
    {"MmapCountTooLarge",
     [](BuiltRifx& m) { PutFileU32(m.bytes, m.Find("mmap")->offset + 16, 0x10000000); }, true,
     "mmap claims 268435456 entries"},
    {"KeyCountTooLarge",
     [](BuiltRifx& m) { PutFileU32(m.bytes, m.Find("KEY*")->offset + 16, 0x7FFFFFFF); }, true,
     "KEY* chunk claims 2147483647 links"},
    {"NoImap", [](BuiltRifx& m) { m.bytes[12] = 'x'; }, true, "no imap chunk at offset 12"},
    {"BitdHeaderDisagrees",
     [](BuiltRifx& m) { PutFileU32(m.bytes, m.Find("BITD")->offset + 4, 9); }, false,
     "chunk 7 (BITD) at offset"},
    {"CastHeaderTagDisagrees", [](BuiltRifx& m) { m.bytes[m.Find("CASt")->offset] = 'x'; }, false,
     "chunk 6 (CASt) at offset"},
    {"DepthThree", [](BuiltRifx& m) { m.bytes[RecordAt(m) + 23] = 3; }, false,
     "depth 3 is not a bitmap depth"},
    {"RowBytesTooShort", [](BuiltRifx& m) { fixtures::SetBE16(m.bytes, RecordAt(m), 0x8000 | 2); },
     false, "row length 2 is shorter than 4 pixels of 8 bits"},
    {"HugePictureFromFewBytes",
     [](BuiltRifx& m) {
       // Row length and width both become 12288, so the row is long enough for its 8-bit pixels
       // and that check is passed. With 30000 rows the picture needs 12288 x 30000 = 368640000
       // bytes.
       fixtures::SetBE16(m.bytes, RecordAt(m), 0x8000 | 0x3000);
       fixtures::SetBE16(m.bytes, RecordAt(m) + 6, 30000);
       fixtures::SetBE16(m.bytes, RecordAt(m) + 8, 0x3000);
     },
     false, "the picture needs 368640000 bytes, more than its 8 packed bytes can give"},
    {"NegativeSize", [](BuiltRifx& m) { fixtures::SetBE16(m.bytes, RecordAt(m) + 6, 0xFFF0); },
     false, "picture size 4 x -16 is impossible"},
    {"PackedDataEndsEarly",
     [](BuiltRifx& m) {
       // 8 stored bytes for a 4 x 3 picture: read as packed, a literal of 1.
       fixtures::SetBE16(m.bytes, RecordAt(m) + 6, 3);
       // The picture now needs 12 bytes, so the 8 stored ones no longer match the raw size. Read
       // as PackBits, 0 copies one byte, 2 copies three and 254 repeats 255 three times, which
       // gives 7 of the 12.
       m.bytes[m.Find("BITD")->offset + 8] = 0;
     },
     false, "packed picture data gives"},
    {"FileCutShort", [](BuiltRifx& m) { m.bytes.resize(m.Find("BITD")->offset + 12); }, false,
     "chunk 7 (BITD) is not in the chunk table or lies outside the file"},
};

class RifxDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(RifxDamage, IsRefusedWithAReason) {
  BuiltRifx built = fixtures::BuildRifxMovie(
      {.littleEndian = true, .libraries = {RifxLibrary{.bitmaps = {SmallEight(1, 0)}}}});
  // The expected reasons name chunks 6 and 7 by number. If the builder ever laid chunks out
  // differently, this stops the test with a clear cause instead of a puzzling text mismatch.
  ASSERT_EQ(built.Find("BITD")->number, 7u);
  GetParam().apply(built);
  Movie movie(built.bytes);
  if (GetParam().loadFails) {
    EXPECT_EQ(movie.loaded, 0);
    ASSERT_EQ(movie.sink.messages.size(), 1u);
  } else {
    ASSERT_EQ(movie.loaded, 1) << movie.doc.Reason;
    // The damaged picture keeps its position in the movie, so its failure is reported when it is
    // asked for and not by its absence.
    ASSERT_EQ(movie.doc.BitmapCount, 1);
    EXPECT_EQ(movie.Build(0), 0);
    EXPECT_FALSE(movie.doc.PicturePresent());
  }
  EXPECT_EQ(movie.doc.Reason.rfind(GetParam().reason, 0), 0u) << movie.doc.Reason;
}

INSTANTIATE_TEST_SUITE_P(Cases, RifxDamage, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexil
