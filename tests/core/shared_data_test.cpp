// Owner links that give one member's data chunk to others: the chunk is
// read for its first member only, in plain and compressed movies alike, and
// every other member naming it fails with a reason that says whose it is.
#include <gtest/gtest.h>

#include "export/export_plan.h"
#include "export/export_run.h"
#include "fixtures/afterburner_builder.h"
#include "fixtures/recording_sink.h"
#include "fixtures/rifx_builder.h"
#include "fixtures/sound_builder.h"
#include "fixtures/temp_file.h"
#include "rifxmovie/compressed_chunks.h"
#include "rifxmovie/rifx_state.h"
#include "viewer/movie_reader.h"
#include "viewer/movie_sounds.h"

namespace vexil {
namespace {

using fixtures::Bytes;

// Points the link of every member but the first to its chunk of `tag` at
// the first member's chunk of that tag.
Bytes GiveAllTheFirstMembersChunk(const fixtures::BuiltRifx& movie, const std::string& tag,
                                  bool littleEndian, int members) {
  Bytes bytes = movie.bytes;
  // The links are patched in place. Eight bytes of chunk tag and length come before the data, the
  // count of links in use sits 8 bytes into it, and the 12-byte links start at 12, so link 2 lies
  // at key + 36.
  const std::size_t key = movie.Find("KEY*")->offset + 8;
  // Reads 32 bits in the movie's own byte order: 00 00 00 05 is 5 in a big-endian movie, 05 00 00
  // 00 in a little-endian one.
  auto get = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
      v |= std::uint32_t{bytes[at + std::size_t(i)]} << (littleEndian ? 8 * i : 24 - 8 * i);
    return v;
  };
  auto set = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      bytes[at + std::size_t(i)] = std::uint8_t(v >> (littleEndian ? 8 * i : 24 - 8 * i));
  };
  const std::uint32_t first = movie.Find(tag, 1)->number;
  const std::uint32_t used = get(key + 8);
  // Starts at 2 so that the first member keeps its own link and stays the rightful reader of the
  // chunk.
  for (int m = 2; m <= members; ++m) {
    const std::uint32_t own = movie.Find(tag, static_cast<std::uint16_t>(m))->number;
    // Only the first four bytes of a link, the chunk number, are replaced. The other eight stay,
    // so the link still belongs to the same member, and as no byte is added or removed every
    // offset in the movie still holds.
    for (std::uint32_t i = 0; i < used; ++i)
      if (const std::size_t at = key + 12 + 12 * std::size_t{i}; get(at) == own) set(at, first);
  }
  return bytes;
}

constexpr int kMembers = 5;

// The name becomes the suffix of the test's name, the two flags choose how the movie is written.
struct SharedCase {
  const char* name;
  bool littleEndian;
  bool compressed;
};

class SharedData : public ::testing::TestWithParam<SharedCase> {
 protected:
  // Compression has to come last: the links are edited at their offsets in the plain movie, which
  // the compressed form doesn't keep.
  Bytes Written(const Bytes& plain) const {
    return GetParam().compressed ? fixtures::WriteAfterburner(fixtures::PlanAfterburner(plain))
                                 : plain;
  }
  std::string FileName() const { return GetParam().compressed ? "MOVIE.DCR" : "MOVIE.DIR"; }
};

TEST_P(SharedData, APictureStreamIsReadForItsFirstMemberOnly) {
  const SharedCase& c = GetParam();
  fixtures::RifxLibrary lib;
  // Each picture is 4 x 2 at 8 bits, so its stream is 8 bytes, filled with the member's number.
  for (int m = 1; m <= kMembers; ++m)
    lib.bitmaps.push_back({.member = static_cast<std::uint16_t>(m),
                           .width = 4,
                           .height = 2,
                           .depth = 8,
                           .palette = -2,
                           .bitd = Bytes(8, static_cast<std::uint8_t>(m))});
  const fixtures::BuiltRifx built = fixtures::BuildRifxMovie(
      {.littleEndian = c.littleEndian, .directorFive = true, .libraries = {lib}});
  const fixtures::TempFile file(
      Written(GiveAllTheFirstMembersChunk(built, "BITD", c.littleEndian, kMembers)), FileName());
  ViewerDocument doc;
  fixtures::RecordingSink sink;
  SetFileNamesAndFirstMovie(doc, file.path());
  // Shared links don't stop the load, and all five members are still counted. The refusal comes
  // only when a picture is built.
  ASSERT_EQ(LoadMovie(doc, sink), 1) << doc.Reason;
  ASSERT_EQ(doc.BitmapCount, kMembers);
  for (int i = 0; i < kMembers; ++i) {
    doc.CurIndex = static_cast<std::int16_t>(i);
    const bool built = BuildPicture(doc, sink) == 1;
    EXPECT_EQ(built, i == 0) << i << ": " << doc.Reason;
    if (i > 0) {
      // The 1:1 in the reason is library 1, member 1, the owner of the chunk and not the member
      // that was asked for.
      EXPECT_NE(doc.Reason.find("(BITD), is member 1:1's, and is read for that member only"),
                std::string::npos)
          << doc.Reason;
    }
  }
  if (c.compressed) {
    const auto& table = *rifx::StateOf(doc)->cast.libraries.at(0).table;
    // After five attempts only one chunk has been inflated, so the other four members were refused
    // without inflating the shared stream again.
    EXPECT_EQ(table.chunks->InflatedCount(), 1u);
  }
  ExportOptions options;
  const fixtures::TempDir out;
  options.outputDir = out.path();
  // The exporter opens the file afresh and must come to the same result: one picture written, four
  // failed, and an exit status of 1 although part of the export succeeded.
  const ExportSummary summary = RunExport(PlanExport({file.path()}, options), options, {});
  EXPECT_EQ(summary.picturesWritten, 1);
  EXPECT_EQ(summary.picturesFailed, kMembers - 1);
  EXPECT_EQ(ExitStatusOf(summary), 1);
}

TEST_P(SharedData, ASoundChunkIsReadForItsFirstMemberOnly) {
  const SharedCase& c = GetParam();
  fixtures::RifxLibrary lib;
  lib.bitmaps = {{.member = 1, .width = 2, .height = 2, .depth = 8, .bitd = Bytes(4, 3)}};
  // Numbers 11 to 15 keep the sounds clear of the bitmap, which is member 1.
  for (int m = 1; m <= kMembers; ++m)
    lib.sounds.push_back(
        {.member = static_cast<std::uint16_t>(10 + m),
         .chunks = {{"snd ", fixtures::SndRecord(
                                 {.frames = 16, .samples = fixtures::RampSamples(16, 1)})}}});
  const fixtures::BuiltRifx built = fixtures::BuildRifxMovie(
      {.littleEndian = c.littleEndian, .directorFive = true, .libraries = {lib}});
  // Sound members 11 to 15 are members 1 to 5 of the helper's count.
  Bytes bytes = built.bytes;
  {
    // Only the labels in this copy change, so that the helper can look up members 1 to 5. The
    // movie's bytes still say 11 to 15, which is why the reason below names 1:11.
    fixtures::BuiltRifx renamed = built;
    for (auto& chunk : renamed.chunks)
      if (chunk.tag == "snd ") chunk.member = static_cast<std::uint16_t>(chunk.member - 10);
    bytes = GiveAllTheFirstMembersChunk(renamed, "snd ", c.littleEndian, kMembers);
  }
  const fixtures::TempFile file(Written(bytes), FileName());
  ViewerDocument doc;
  fixtures::RecordingSink sink;
  SetFileNamesAndFirstMovie(doc, file.path());
  ASSERT_EQ(LoadMovie(doc, sink), 1) << doc.Reason;
  std::string reason;
  // A refused sound doesn't fail the whole reading: all five entries come back, and each carries
  // its own problem text, empty for the first.
  const std::optional<MovieSounds> sounds = ReadMovieSounds(doc, reason);
  ASSERT_TRUE(sounds) << reason;
  ASSERT_EQ(sounds->sounds.size(), std::size_t{kMembers});
  EXPECT_EQ(sounds->sounds[0].problem, "");
  EXPECT_FALSE(sounds->sounds[0].parts.snd.empty());
  for (int i = 1; i < kMembers; ++i) {
    EXPECT_NE(sounds->sounds[static_cast<std::size_t>(i)].problem.find(
                  "(snd ), is member 1:11's, and is read for that member only"),
              std::string::npos)
        << sounds->sounds[static_cast<std::size_t>(i)].problem;
    // A refused sound must not hand over any of the shared bytes.
    EXPECT_TRUE(sounds->sounds[static_cast<std::size_t>(i)].parts.snd.empty());
  }
}

// The libraries inside a movie share its chunk table: one naming another's
// chunk is refused as a member of its own would be.
TEST_P(SharedData, APictureStreamIsReadOnceAcrossTheMoviesOwnLibraries) {
  const SharedCase& c = GetParam();
  std::vector<fixtures::RifxLibrary> libs(2);
  for (std::size_t l = 0; l < libs.size(); ++l) {
    // Both libraries have a member 1, so the shared helper, which looks chunks up by tag and
    // member alone, can't tell them apart. The one link is therefore patched by hand.
    libs[l].name = "Internal" + std::to_string(l + 1);
    libs[l].bitmaps = {{.member = 1,
                        .width = 4,
                        .height = 2,
                        .depth = 8,
                        .palette = -2,
                        .bitd = Bytes(8, static_cast<std::uint8_t>(l + 1))}};
  }
  const fixtures::BuiltRifx built = fixtures::BuildRifxMovie(
      {.littleEndian = c.littleEndian, .directorFive = true, .libraries = libs});
  // Libraries count from 0 here, but from 1 in the reasons. A value must be returned even after
  // the failure is recorded, since ADD_FAILURE doesn't end the test.
  auto bitdOf = [&](int library) {
    for (const auto& chunk : built.chunks)
      if (chunk.tag == "BITD" && chunk.library == library) return chunk.number;
    ADD_FAILURE() << "no BITD in library " << library;
    return std::uint32_t{0};
  };
  const std::optional<std::size_t> link = fixtures::KeyLinkTo(built, bitdOf(1));
  ASSERT_TRUE(link);
  Bytes bytes = built.bytes;
  const std::uint32_t first = bitdOf(0);
  // Writes the chunk number in the movie's byte order: 7 becomes 00 00 00 07, or 07 00 00 00 when
  // little-endian.
  for (std::size_t i = 0; i < 4; ++i)
    bytes[*link + i] = static_cast<std::uint8_t>(first >> (c.littleEndian ? 8 * i : 24 - 8 * i));
  const fixtures::TempFile file(Written(bytes), FileName());
  ViewerDocument doc;
  fixtures::RecordingSink sink;
  SetFileNamesAndFirstMovie(doc, file.path());
  ASSERT_EQ(LoadMovie(doc, sink), 1) << doc.Reason;
  ASSERT_EQ(doc.BitmapCount, 2);
  doc.CurIndex = 0;
  EXPECT_EQ(BuildPicture(doc, sink), 1) << doc.Reason;
  // Index 1 is the second library's member 1, whose link now names the first library's chunk.
  doc.CurIndex = 1;
  EXPECT_NE(BuildPicture(doc, sink), 1);
  EXPECT_NE(doc.Reason.find("(BITD), is member 1:1's, and is read for that member only"),
            std::string::npos)
      << doc.Reason;
}

INSTANTIATE_TEST_SUITE_P(Forms, SharedData,
                         ::testing::Values(SharedCase{"Plain", false, false},
                                           SharedCase{"PlainLittleEndian", true, false},
                                           SharedCase{"Compressed", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexil
