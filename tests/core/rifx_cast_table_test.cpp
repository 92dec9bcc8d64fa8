// Director 4/5 movies whose cast table is cut or points elsewhere while the
// chunk table still lists the pictures: the pictures are missing, never "a
// movie without bitmaps"; and the cast record fields at their edges.
#include <gtest/gtest.h>

#include <string>

#include "document/index_entry.h"
#include "export/export_movie.h"
#include "export/export_plan.h"
#include "fixtures/dib_pixels.h"
#include "fixtures/recording_sink.h"
#include "fixtures/rifx_builder.h"
#include "fixtures/temp_file.h"
#include "viewer/movie_reader.h"

namespace vexil {
namespace {

using fixtures::BuiltRifx;
using fixtures::Bytes;
using fixtures::RifxBitmap;
using fixtures::RifxLibrary;

// Big-endian files, so that the damage below is written in one byte order.
void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}
std::uint32_t GetU32(const Bytes& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// The mmap entry of chunk n: tag, size, offset.
std::size_t MmapEntry(const BuiltRifx& m, std::uint32_t n) {
  return m.Find("mmap")->offset + 8 + 24 + 20 * std::size_t{n};
}

RifxBitmap Eight(std::uint16_t member) {
  return {.member = member, .width = 4, .height = 2, .bitd = Bytes(8, 3)};
}

BuiltRifx TwoPictures(bool directorFive) {
  return fixtures::BuildRifxMovie(
      {.directorFive = directorFive, .libraries = {RifxLibrary{.bitmaps = {Eight(1), Eight(2)}}}});
}

struct CastTableDamage {
  const char* name;
  void (*apply)(BuiltRifx&);
};

const CastTableDamage kCastTableDamage[] = {
    // The member list's entry points past the end of the file.
    {"MemberListPastTheEnd",
     [](BuiltRifx& m) {
       PutU32(m.bytes, MmapEntry(m, m.Find("CAS*")->number) + 8,
              static_cast<std::uint32_t>(m.bytes.size()) + 64);
     }},
    // The owner link of the member list names the movie settings instead.
    {"OwnerLinkNamesAnotherChunk",
     [](BuiltRifx& m) {
       const std::optional<std::size_t> link = fixtures::KeyLinkTo(m, m.Find("CAS*")->number);
       ASSERT_TRUE(link);
       PutU32(m.bytes, *link, m.Find("VWCF")->number);
     }},
    // Every slot of the member list names a picture chunk, not a record.
    {"MemberSlotsNameOtherChunks",
     [](BuiltRifx& m) {
       const std::size_t list = m.Find("CAS*")->offset + 8;
       PutU32(m.bytes, list, m.Find("BITD", 1)->number);
       PutU32(m.bytes, list + 4, m.Find("BITD", 2)->number);
     }},
    // The file is cut before its member list: the list and both pictures lie
    // past the end, while the chunk table and the owner links are whole.
    {"CutBeforeTheMemberList",
     [](BuiltRifx& m) {
       const std::size_t cut = m.Find("CAS*")->offset;
       ASSERT_LT(m.Find("KEY*")->offset, cut);
       ASSERT_GT(m.Find("BITD", 1)->offset, cut);
       ASSERT_GT(m.Find("BITD", 2)->offset, cut);
       m.bytes.resize(cut);
     }},
};

class RifxCastTable : public ::testing::TestWithParam<std::tuple<CastTableDamage, bool>> {};

TEST_P(RifxCastTable, LeavesThePicturesMissingNotAMovieWithoutBitmaps) {
  const auto& [damage, directorFive] = GetParam();
  BuiltRifx built = TwoPictures(directorFive);
  damage.apply(built);
  const fixtures::TempFile file(built.bytes, "MOVIE.DIR");

  ViewerDocument doc;
  fixtures::RecordingSink sink;
  SetFileNames(doc, file.path());
  ASSERT_EQ(LoadMovie(doc, sink), 1) << doc.Reason;
  EXPECT_EQ(doc.BitmapCount, 0);
  EXPECT_EQ(doc.Result, Outcome::Partial);
  EXPECT_EQ(doc.Reason.rfind("the chunk table lists 2 BITD chunks that no bitmap member of the "
                             "cast owns",
                             0),
            0u)
      << doc.Reason;
  // The viewer says so too: a message box names what is missing.
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_NE(sink.messages[0].text.find("are missing"), std::string::npos) << sink.messages[0].text;

  const fixtures::TempDir out;
  ExportOptions options;
  options.outputDir = out.path();
  const ExportPlan plan = PlanExport({file.path()}, options);
  ASSERT_EQ(plan.movies.size(), 1u);
  const MovieResult result = ExportMovie(plan.movies[0], options, {}, {});
  EXPECT_NE(result.outcome, MovieOutcome::NoBitmaps);
  EXPECT_TRUE(result.picturesMissing);
  ASSERT_EQ(result.notices.size(), 1u);
  EXPECT_EQ(result.notices[0], doc.Reason);
  ExportSummary summary;
  AddToSummary(summary, result);
  EXPECT_EQ(ExitStatusOf(summary), 1);
}

INSTANTIATE_TEST_SUITE_P(Damage, RifxCastTable,
                         ::testing::Combine(::testing::ValuesIn(kCastTableDamage),
                                            ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "D5" : "D4");
                         });

// Every listed member claims its picture, even one whose record cannot be
// read (its position stays, with its own problem).
TEST(RifxCastTable, EveryListedMemberClaimsItsPicture) {
  for (const bool recordSpoiled : {false, true}) {
    SCOPED_TRACE(recordSpoiled ? "a record that cannot be read" : "intact");
    BuiltRifx built = TwoPictures(false);
    if (recordSpoiled) built.bytes[built.Find("CASt", 1)->offset] = 'x';
    const fixtures::TempFile file(built.bytes, "MOVIE.DIR");
    ViewerDocument doc;
    fixtures::RecordingSink sink;
    SetFileNames(doc, file.path());
    ASSERT_EQ(LoadMovie(doc, sink), 1);
    EXPECT_EQ(doc.BitmapCount, 2);
    EXPECT_NE(doc.Result, Outcome::Partial) << doc.Reason;
  }
}

// A movie written to disk and loaded through the viewer's own dispatch.
struct Loaded {
  explicit Loaded(const Bytes& bytes) : file(bytes, "MOVIE.DIR") {
    SetFileNames(doc, file.path());
    loaded = LoadMovie(doc, sink);
  }
  std::int16_t Build(int position) {
    doc.CurIndex = static_cast<std::int16_t>(position);
    return BuildPicture(doc, sink);
  }
  fixtures::TempFile file;
  ViewerDocument doc;
  fixtures::RecordingSink sink;
  std::int16_t loaded = 0;
};

void PutU16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v >> 8);
  b[at + 1] = static_cast<std::uint8_t>(v);
}

TEST(RifxMemberNumbers, AFirstMemberOf65535HoldsOneMemberAndNoMore) {
  // Written from 65534, then moved up by one in the settings: the second
  // slot would be member 65536, which no 16-bit number holds.
  BuiltRifx built = fixtures::BuildRifxMovie(
      {.libraries = {RifxLibrary{.firstMember = 65534, .bitmaps = {Eight(65534), Eight(65535)}}}});
  PutU16(built.bytes, built.Find("VWCF")->offset + 8 + 12, 65535);
  Loaded movie(built.bytes);
  ASSERT_EQ(movie.loaded, 1) << movie.doc.Reason;
  ASSERT_EQ(movie.doc.BitmapCount, 1);
  EXPECT_EQ(GetIndexEntry(movie.doc.hBitmapIndex, 0)->id(), 65535);
  EXPECT_EQ(movie.Build(0), 1) << movie.doc.Reason;
}

// A cast record whose stated data length runs past the end of its chunk:
// the position stays (its KEY* owns picture data) and says why it fails.
TEST(RifxCastRecords, ADataLengthPastTheChunkIsRefusedInEitherLayout) {
  for (const bool directorFive : {false, true}) {
    SCOPED_TRACE(directorFive ? "Director 5" : "Director 4");
    BuiltRifx built = fixtures::BuildRifxMovie(
        {.directorFive = directorFive, .libraries = {RifxLibrary{.bitmaps = {Eight(1)}}}});
    const std::size_t record = built.Find("CASt", 1)->offset + 8;
    const std::uint32_t chunkSize = GetU32(built.bytes, built.Find("CASt", 1)->offset + 4);
    if (directorFive)
      PutU32(built.bytes, record + 8, chunkSize);  // type, info length, data length
    else
      PutU16(built.bytes, record, static_cast<std::uint16_t>(chunkSize));  // data length first
    Loaded movie(built.bytes);
    ASSERT_EQ(movie.loaded, 1) << movie.doc.Reason;
    ASSERT_EQ(movie.doc.BitmapCount, 1);
    EXPECT_EQ(movie.Build(0), 0);
    EXPECT_EQ(movie.doc.Reason, "cast record lengths run past its chunk");
  }
}

// Director 5: a palette library of 0 is the member's own library, as -1 is,
// not the first one, even where the first holds a palette of that number.
TEST(RifxPaletteLibraries, LibraryZeroIsTheMembersOwn) {
  RifxBitmap picture{.member = 1, .width = 4, .height = 2, .palette = 3, .bitd = Bytes(8, 1)};
  for (const std::int16_t library : {std::int16_t{0}, std::int16_t{-1}, std::int16_t{2}}) {
    SCOPED_TRACE(testing::Message() << "palette library " << library);
    picture.paletteLibrary = library;
    const RifxLibrary first{.palettes = {fixtures::RifxPalette{3, {0x111111, 0xAAAAAA}}}};
    const RifxLibrary second{.name = "Own",
                             .bitmaps = {picture},
                             .palettes = {fixtures::RifxPalette{3, {0x222222, 0xBBBBBB}}}};
    Loaded movie(
        fixtures::BuildRifxMovie({.directorFive = true, .libraries = {first, second}}).bytes);
    ASSERT_EQ(movie.loaded, 1) << movie.doc.Reason;
    ASSERT_EQ(movie.Build(0), 1) << movie.doc.Reason;
    EXPECT_EQ(fixtures::DibColourEntry(movie.doc, 1), 0xBBBBBBu);
  }
}

}  // namespace
}  // namespace vexil
