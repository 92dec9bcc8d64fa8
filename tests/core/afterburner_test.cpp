// Compressed (Afterburner) movies and casts written from the plain fixture
// movies: every picture equals the plain form's, in both byte orders and
// every way of keeping chunks, and damaged files get reasons that name what
// is wrong, without taking the other members with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "document/movie_file.h"
#include "fixtures/afterburner_builder.h"
#include "fixtures/afterburner_seed_movies.h"
#include "fixtures/recording_sink.h"
#include "fixtures/rifx_builder.h"
#include "fixtures/temp_file.h"
#include "rifxmovie/compressed_chunks.h"
#include "rifxmovie/rifx_chunks.h"
#include "rifxmovie/rifx_state.h"
#include "viewer/movie_reader.h"

namespace vexil {
namespace {

using fixtures::AfterburnerOptions;
using fixtures::AfterburnerPlan;
using fixtures::Bytes;
using fixtures::RifxBitmap;
using fixtures::RifxLibrary;
using fixtures::RifxMovieContents;
using fixtures::RifxPalette;

// A fixed pixel pattern that depends on both coordinates, so shifted or swapped rows show up as
// differences. The products wrap in 32-bit unsigned arithmetic, and the shift by 9 leaves values
// below 2^23.
std::uint32_t Scramble(int x, int y) {
  return ((static_cast<std::uint32_t>(x) + 3) * 2654435761u ^
          (static_cast<std::uint32_t>(y) + 7) * 2246822519u) >>
         9;
}

// Every depth raw and packed, two pictures sharing a palette member, and a
// built-in palette.
RifxMovieContents EveryKindOfPicture(bool littleEndian) {
  // Six depths, each raw and packed, give members 1 to 12 in that order; the two 8-bit pictures
  // are members 7 and 8 and share palette member 40. Other tests count on this: 12 positions, and
  // 12 BITD chunks plus one CLUT. The width of 11 leaves a row of 1-bit pixels ending inside a
  // byte.
  RifxLibrary lib;
  std::uint16_t member = 1;
  for (const int depth : {1, 2, 4, 8, 16, 32})
    for (const bool packed : {false, true}) {
      RifxBitmap b{.member = member++,
                   .width = 11,
                   .height = 4,
                   .depth = static_cast<std::int16_t>(depth),
                   .palette = static_cast<std::int16_t>(depth == 8 ? 40 : -2)};
      b.bitd = packed ? fixtures::RifxPackedRows(11, 4, depth, Scramble)
                      : fixtures::RifxRawRows(11, 4, depth, Scramble);
      b.name = "picture " + std::to_string(b.member);
      lib.bitmaps.push_back(b);
    }
  std::vector<std::uint32_t> colours;
  // Entry 1 is 0x010305 and entry 2 is 0x02060A; no two entries get the same value, so a mixed-up
  // table cannot pass for the right one.
  for (std::uint32_t i = 0; i < 256; ++i) colours.push_back(i * 0x010305u);
  lib.palettes.push_back(RifxPalette{.member = 40, .colours = colours});
  return {.littleEndian = littleEndian, .directorFive = true, .libraries = {lib}};
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before a test goes on to load it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A movie on disk, loaded through the viewer's own dispatch.
struct Loaded {
  // The file is the first member, so it is on disk before the body loads it and is removed after
  // the document has been destroyed. The body runs once all members are initialised, so the 0
  // given to ok below does not overwrite the result of the load.
  explicit Loaded(const Bytes& bytes, const std::string& name = "MOVIE.DCR") : file(bytes, name) {
    SetFileNames(doc, file.path());
    // The result is kept rather than asserted: a constructor cannot hold a fatal assertion, and
    // the tests of damaged files expect 0 here.
    ok = LoadMovie(doc, sink);
  }
  // Builds one position directly, without the move of CurIndex a click would make, so tests may
  // ask for positions in whatever order they like. After false, doc.Reason says why.
  bool Build(int position) {
    doc.CurIndex = static_cast<std::int16_t>(position);
    return BuildPicture(doc, sink) == 1;
  }
  // Valid only after a successful load, since the state is dereferenced unchecked. Library 0 is
  // the movie's own; an external cast comes after it.
  const rifx::ChunkTable& Table() const { return *rifx::StateOf(doc)->cast.libraries.at(0).table; }
  fixtures::TempFile file;
  ViewerDocument doc;
  fixtures::RecordingSink sink;
  std::int16_t ok = 0;
};

// The fatal assertions here return from this helper alone, and the calling test runs on. A caller
// that then uses the compressed movie's table has to check ok again itself. Both movies are built
// at the same position before their blocks are compared, as the next build replaces them.
void ExpectSamePictures(Loaded& plain, Loaded& compressed) {
  ASSERT_EQ(plain.ok, 1) << plain.doc.Reason;
  ASSERT_EQ(compressed.ok, 1) << compressed.doc.Reason;
  ASSERT_EQ(compressed.doc.BitmapCount, plain.doc.BitmapCount);
  for (int i = 0; i < plain.doc.BitmapCount; ++i) {
    ASSERT_TRUE(plain.Build(i)) << plain.doc.Reason;
    ASSERT_TRUE(compressed.Build(i)) << i << ": " << compressed.doc.Reason;
    // The comparison below would fail on unequal sizes too, but this one prints both sizes.
    EXPECT_EQ(compressed.doc.hDibHeader.bytes().size(), plain.doc.hDibHeader.bytes().size());
    EXPECT_TRUE(std::ranges::equal(compressed.doc.hDibHeader.bytes(), plain.doc.hDibHeader.bytes()))
        << "header of position " << i;
    EXPECT_TRUE(std::ranges::equal(compressed.doc.hDibBits.bytes(), plain.doc.hDibBits.bytes()))
        << "pixels of position " << i;
    EXPECT_EQ(compressed.doc.ClutId, plain.doc.ClutId);
  }
}

// The options shape the plan as it is made, while mapAndSegmentStored is set on the finished plan,
// which is why it stands apart. It comes last with a default so that cases can leave it out.
struct FormCase {
  const char* name;
  bool littleEndian;
  AfterburnerOptions options;
  bool mapAndSegmentStored = false;
};

class CompressedForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(CompressedForms, EveryPictureEqualsThePlainMovies) {
  const FormCase& c = GetParam();
  // The same plain bytes are loaded as they are and repacked for the compressed movie, so a
  // difference between the pictures can come only from the compressed form or its reading.
  const Bytes plainBytes = fixtures::BuildRifxMovie(EveryKindOfPicture(c.littleEndian)).bytes;
  Loaded plain(plainBytes, "MOVIE.DIR");
  AfterburnerPlan plan = fixtures::PlanAfterburner(plainBytes, c.options);
  plan.mapAndSegmentStored = c.mapAndSegmentStored;
  Loaded compressed(fixtures::WriteAfterburner(plan));
  ExpectSamePictures(plain, compressed);
  // Repeated because a failed assertion inside ExpectSamePictures does not end this test, and
  // Table() needs a loaded movie.
  ASSERT_EQ(compressed.ok, 1);
  EXPECT_EQ(compressed.doc.BitmapCount, 12);
  EXPECT_EQ(compressed.doc.Format, MovieFormat::Rifx);
  EXPECT_TRUE(compressed.Table().compressed);
  // FGDM is the codec tag of a compressed movie; the cast test below expects FGDC.
  EXPECT_EQ(compressed.Table().codec, rifx::Tag("FGDM"));
  EXPECT_EQ(compressed.Table().littleEndian, c.littleEndian);
  EXPECT_FALSE(plain.Table().compressed);
  if (c.options.directorSix) {
    EXPECT_EQ(rifx::StateOf(compressed.doc)->cast.config.directorVersion, 1223);
  }
  // Nothing about the skipped sound chunk reaches the person.
  EXPECT_TRUE(compressed.sink.messages.empty());
}

// The name field becomes part of the test's name, so it holds letters and digits only. The second
// field sets the byte order, and a trailing true keeps the map and the segment uncompressed.
INSTANTIATE_TEST_SUITE_P(
    Forms, CompressedForms,
    ::testing::Values(
        FormCase{"RifxZlib", false, {}}, FormCase{"XfirZlib", true, {}},
        FormCase{"RifxStored", false, {.packing = AfterburnerOptions::Packing::Stored}},
        FormCase{"XfirByTurns", true, {.packing = AfterburnerOptions::Packing::Alternate}},
        FormCase{"EverythingOutsideTheSegment",
                 false,
                 {.outside = {"KEY*", "DRCF", "VWCF", "MCsL", "CAS*", "CASt", "BITD", "CLUT"}}},
        FormCase{"EverythingInTheSegment", true, {.outside = {}}},
        FormCase{"MapAndSegmentStored", false, {}, true},
        FormCase{"ConfigStillVwcf", false, {.soundAndFontMap = false, .directorSix = false}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both libraries hold the same picture under member number 2, so two positions appear only if
// members are told apart by library as well as by number. The movie records C:\WEB\SHARED.CCT,
// while the file lies beside it as shared.cct: it has to be found by its name alone, regardless of
// the recorded directory and of case.
TEST(CompressedCasts, AnExternalCompressedCastIsReadBesideItsMovie) {
  fixtures::TempDir dir;
  RifxBitmap b{.member = 2, .width = 5, .height = 3, .depth = 8, .palette = -2};
  b.bitd = fixtures::RifxRawRows(5, 3, 8, Scramble);
  RifxLibrary internal{.bitmaps = {b}};
  RifxLibrary external{.name = "Shared", .path = "C:\\WEB\\SHARED.CCT", .bitmaps = {b}};
  const auto built = fixtures::BuildRifxMovie(
      {.littleEndian = true, .directorFive = true, .libraries = {internal, external}});
  ASSERT_EQ(built.castFiles.size(), 1u);
  AfterburnerPlan castPlan = fixtures::PlanAfterburner(built.castFiles[0].second);
  // The cast is planned like a movie and marked as a cast before it is written, which gives it the
  // FGDC tag checked below.
  castPlan.cast = true;
  WriteFile(dir.path() / "movie.dcr",
            fixtures::WriteAfterburner(fixtures::PlanAfterburner(built.bytes)));
  WriteFile(dir.path() / "shared.cct", fixtures::WriteAfterburner(castPlan));
  ViewerDocument doc;
  fixtures::RecordingSink sink;
  SetFileNames(doc, (dir.path() / "movie.dcr").string());
  ASSERT_EQ(LoadMovie(doc, sink), 1) << doc.Reason;
  ASSERT_EQ(doc.BitmapCount, 2);
  // Library 1 is the external cast. Its problem text is printed when it could not be opened, which
  // a successful load of the movie alone would not reveal.
  const auto& lib = rifx::StateOf(doc)->cast.libraries.at(1);
  ASSERT_TRUE(lib.available) << lib.problem;
  EXPECT_EQ(lib.table->codec, rifx::Tag("FGDC"));
  for (int i = 0; i < 2; ++i) {
    doc.CurIndex = static_cast<std::int16_t>(i);
    ASSERT_EQ(BuildPicture(doc, sink), 1) << doc.Reason;
    EXPECT_EQ(doc.PicWidth, 5);
  }
}

TEST(CompressedChunkStore, ChunksKeptForSoundAndFontsAreSkippedButTheirStoredBytesCanBeHad) {
  // The contents built here name no sound and no font map; the plan adds both under its default
  // options.
  const Bytes bytes = fixtures::WriteAfterburner(
      fixtures::PlanAfterburner(fixtures::BuildRifxMovie(EveryKindOfPicture(false)).bytes));
  fixtures::TempFile file(bytes, "MOVIE.DCR");
  MovieFile f(MovieSource(file.path()));
  std::string reason;
  const auto table = rifx::ReadChunkTable(f, reason);
  ASSERT_TRUE(table) << reason;
  // The chunks are looked up by tag because their numbers are the plan's choice; the expected
  // reasons below are put together from the numbers found.
  const auto sound = table->First(rifx::Tag("snd "));
  const auto fonts = table->First(rifx::Tag("FXmp"));
  ASSERT_TRUE(sound && fonts);
  EXPECT_EQ(table->Find(*sound)->storage, rifx::ChunkStorage::Sound);
  // The table marks this chunk as kept for sound, so ReadChunk refuses it by that mark and never
  // hands its bytes out as picture data.
  EXPECT_FALSE(rifx::ReadChunk(f, *table, *sound, rifx::Tag("snd "), reason));
  EXPECT_EQ(reason,
            "chunk " + std::to_string(*sound) + " (snd ) is compressed for sound, not a picture");
  // ReadStoredChunk gives the bytes as the file holds them, with no inflating, so it works on a
  // chunk that ReadChunk has just refused.
  const auto stored = rifx::ReadStoredChunk(f, *table, *sound, rifx::Tag("snd "), reason);
  ASSERT_TRUE(stored) << reason;
  EXPECT_EQ(*stored, (Bytes{0xFF, 0xFB, 0x90, 0x44, 1, 2, 3, 4}));
  EXPECT_FALSE(rifx::ReadChunk(f, *table, *fonts, rifx::Tag("FXmp"), reason));
  EXPECT_EQ(reason,
            "chunk " + std::to_string(*fonts) + " (FXmp) is a compressed font map, not a picture");
}

TEST(CompressedChunkStore, AChunkManyMembersUseIsInflatedOnce) {
  // Four 8-bit pictures on one palette member: the CLUT is read for each
  // build (and for the listing), inflated only the first time.
  RifxLibrary lib;
  for (std::uint16_t m = 1; m <= 4; ++m) {
    RifxBitmap b{.member = m, .width = 3, .height = 2, .depth = 8, .palette = 9};
    b.bitd = fixtures::RifxRawRows(3, 2, 8, Scramble);
    lib.bitmaps.push_back(b);
  }
  lib.palettes.push_back(RifxPalette{.member = 9, .colours = {0x112233, 0x445566}});
  Loaded movie(fixtures::WriteAfterburner(fixtures::PlanAfterburner(
      fixtures::BuildRifxMovie({.directorFive = true, .libraries = {lib}}).bytes)));
  ASSERT_EQ(movie.ok, 1) << movie.doc.Reason;
  // The second round tells the two kinds of chunk apart: four pictures built twice inflate 8 BITD
  // chunks, where keeping them would give 4, and inflating the CLUT for each build would add at
  // least 8 instead of 1.
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(movie.Build(i)) << movie.doc.Reason;
  // Each build inflates its own BITD; the CLUT only once.
  EXPECT_EQ(movie.Table().chunks->InflatedCount(), 8u + 1u);
}

TEST(CompressedChunkStore, EveryPrefixOfACompressedMovieLoadsOrFailsWithAReason) {
  RifxBitmap b{.member = 1, .width = 6, .height = 3, .depth = 8, .palette = 7};
  b.bitd = fixtures::RifxPackedRows(6, 3, 8, Scramble);
  const Bytes whole = fixtures::WriteAfterburner(fixtures::PlanAfterburner(
      fixtures::BuildRifxMovie(
          {.directorFive = true,
           .libraries = {RifxLibrary{.bitmaps = {b},
                                     .palettes = {RifxPalette{.member = 7, .colours = {1, 2}}}}}})
          .bytes));
  int loaded = 0;
  // The bound is inclusive, so the run goes from an empty file to the whole one. The last length
  // is the one expected to load.
  for (std::size_t n = 0; n <= whole.size(); ++n) {
    auto prefix = std::make_shared<std::vector<std::uint8_t>>(whole.begin(), whole.begin() + n);
    ViewerDocument doc;
    fixtures::RecordingSink sink;
    SetFileNames(doc, "MOVIE.DCR");
    // Set after SetFileNames, so that the load reads these bytes and not a file of that name;
    // thousands of prefixes then need no file on disk.
    doc.Source = MovieSource::Memory(std::move(prefix), "MOVIE.DCR");
    if (LoadMovie(doc, sink) != 1) {
      // A failed load is allowed at every length, but a failure that leaves the reason empty is
      // not.
      ASSERT_FALSE(doc.Reason.empty()) << n;
      continue;
    }
    ++loaded;
    // The chunks after the segment are cut off first: the picture may fail,
    // but only with a reason.
    for (int i = 0; i < doc.BitmapCount; ++i) {
      doc.CurIndex = static_cast<std::int16_t>(i);
      if (BuildPicture(doc, sink) != 1) {
        ASSERT_FALSE(doc.Reason.empty()) << n;
      }
    }
  }
  // Without this the test would also pass if every length, the whole file included, were refused.
  EXPECT_GT(loaded, 0);
}

// The fuzzer starts from files whose every picture builds; the casts among
// them are read at the table level, as a movie's libraries are.
TEST(CompressedChunkStore, TheFuzzSeedsAreWholeCompressedFiles) {
  for (const fixtures::SeedMovie& seed : fixtures::AfterburnerSeedMovies()) {
    SCOPED_TRACE(seed.name);
    fixtures::TempFile file(seed.bytes, seed.name);
    MovieFile f(MovieSource(file.path()));
    std::string reason;
    const auto table = rifx::ReadChunkTable(f, reason);
    ASSERT_TRUE(table) << reason;
    EXPECT_TRUE(table->compressed);
    // A cast has no movie around it to load, so its check ends with the table and the cast's codec
    // tag.
    if (seed.name.ends_with(".cct")) {
      EXPECT_EQ(table->codec, rifx::Tag("FGDC"));
      continue;
    }
    // The seed is loaded again as a movie, under the default file name, because a readable table
    // does not yet prove that its pictures build.
    Loaded movie(seed.bytes);
    ASSERT_EQ(movie.ok, 1) << movie.doc.Reason;
    ASSERT_EQ(movie.doc.BitmapCount, 8);
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(movie.Build(i)) << movie.doc.Reason;
  }
}

// The table is the object shared between the threads, along with whatever it keeps of inflated
// chunks. Each thread opens its own MovieFile and has its own reason string, since reading moves
// the one and writes the other.
TEST(CompressedChunkStore, ThreadsSharingOneTableReadTheSameChunks) {
  const Bytes bytes = fixtures::WriteAfterburner(
      fixtures::PlanAfterburner(fixtures::BuildRifxMovie(EveryKindOfPicture(true)).bytes,
                                {.packing = AfterburnerOptions::Packing::Alternate}));
  fixtures::TempFile file(bytes, "MOVIE.DCR");
  MovieFile first(MovieSource(file.path()));
  std::string reason;
  const auto table = rifx::ReadChunkTable(first, reason);
  ASSERT_TRUE(table) << reason;
  std::vector<std::pair<std::uint32_t, Bytes>> expected;
  for (const auto& [n, entry] : table->entries) {
    // Looked up by number as a reader would do it; a number without a usable entry is passed over,
    // as are chunks that are neither pixels nor palettes.
    const rifx::ChunkEntry* e = table->Find(n);
    if (!e || (e->tag != rifx::Tag("BITD") && e->tag != rifx::Tag("CLUT"))) continue;
    auto data = rifx::ReadChunk(first, *table, n, e->tag, reason);
    ASSERT_TRUE(data) << reason;
    expected.emplace_back(n, std::move(*data));
  }
  // Twelve BITD chunks and one CLUT. A smaller number would mean that the threads compare less
  // than they seem to.
  ASSERT_EQ(expected.size(), 13u);
  // Atomic because several threads may find a difference at the same moment.
  std::atomic<int> wrong{0};
  {
    // The inner block ends the life of the threads: a jthread joins when destroyed, so all of them
    // have finished before the count is read and before the table and the expected bytes go away.
    std::vector<std::jthread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&] {
        MovieFile own(MovieSource(file.path()));
        std::string why;
        // Four threads, 20 rounds and 13 chunks make 1040 reads. The expected bytes are only read
        // from here on, so they need no lock.
        for (int round = 0; round < 20; ++round)
          for (const auto& [n, data] : expected) {
            const auto got = rifx::ReadChunk(own, *table, n, table->Find(n)->tag, why);
            if (!got || *got != data) ++wrong;
          }
      });
  }
  EXPECT_EQ(wrong, 0);
}

// Resource ids as real casts number them: the authoring file's chunk
// numbers, most freed, up to ten times the count of resources the map holds.
struct SparseCase {
  const char* name;
  std::uint16_t members;
  // Has to be above 8 for the check on the highest id to hold. With a step of 10, some 700
  // resources reach ids near 7000, past 8 * 700 = 5600; with 9, some 6000 reach about 54000, past
  // 48000.
  std::uint32_t step;  // between the ids of neighbouring resources
};

class SparseMaps : public ::testing::TestWithParam<SparseCase> {};

TEST_P(SparseMaps, EveryPictureOpensAndTheTableHoldsOneEntryAResource) {
  const SparseCase& c = GetParam();
  RifxLibrary lib;
  for (std::uint16_t m = 1; m <= c.members; ++m) {
    RifxBitmap b{.member = m, .width = 3, .height = 2, .depth = 8, .palette = -2};
    b.bitd = fixtures::RifxRawRows(3, 2, 8, [](int x, int y) { return Scramble(x, y) & 0xFFu; });
    // Only the low byte of the number is kept, so member 257 gets 1 just as member 1 does;
    // neighbouring members always differ, which shows up data taken from the entry next to the
    // right one.
    b.bitd->at(0) = static_cast<std::uint8_t>(m);  // pictures told apart
    lib.bitmaps.push_back(b);
  }
  const Bytes plainBytes =
      fixtures::BuildRifxMovie({.directorFive = true, .libraries = {lib}}).bytes;
  AfterburnerPlan plan = fixtures::PlanAfterburner(plainBytes);
  // The ids are spread in the plan and not in plainBytes, so the plain movie keeps its close
  // numbering and serves as the measure.
  fixtures::SpreadResourceIds(plan, c.step);
  std::uint32_t highest = 0;
  for (const auto& r : plan.resources) highest = std::max(highest, r.id);
  // Far beyond any multiple of the count a bound could be made of.
  ASSERT_GT(highest, 8 * plan.resources.size()) << "the fixture spreads its ids";
  Loaded plain(plainBytes, "MOVIE.DIR");
  Loaded compressed(fixtures::WriteAfterburner(plan));
  ExpectSamePictures(plain, compressed);
  // The resources and the segment: no entry for an id the map does not hold.
  EXPECT_EQ(compressed.Table().entries.size(), plan.resources.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Ids, SparseMaps,
                         ::testing::Values(SparseCase{"SevenHundredResources", 350, 10},
                                           SparseCase{"SixThousandResources", 3000, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SparseMaps, ARepeatedResourceIdKeepsItsFirstEntry) {
  RifxLibrary lib;
  for (std::uint16_t m = 1; m <= 2; ++m) {
    RifxBitmap b{.member = m, .width = 16, .height = 16, .depth = 8, .palette = -2};
    b.bitd = fixtures::RifxRawRows(16, 16, 8, Scramble);
    lib.bitmaps.push_back(b);
  }
  const Bytes plainBytes =
      fixtures::BuildRifxMovie({.directorFive = true, .libraries = {lib}}).bytes;
  Loaded plain(plainBytes, "MOVIE.DIR");
  // Position 0 of the plain movie is built once here and its pixels stay in the document as the
  // measure for both rounds below, so it must not be rebuilt in between.
  ASSERT_TRUE(plain.Build(0)) << plain.doc.Reason;
  // Kept unchanged, and copied for each round so that the insertion of one does not carry over
  // into the other. The resource below is likewise taken from a temporary copy and copied out
  // before that copy is gone.
  const AfterburnerPlan base = fixtures::PlanAfterburner(plainBytes);
  // The same id again, with rows of index 0x55 only.
  fixtures::AfterburnerResource other = *AfterburnerPlan(base).Find("BITD");
  // The length stays that of the real rows, so both entries are equally acceptable and the pixels
  // alone tell which one was used.
  other.data = Bytes(other.data.size(), 0x55);
  for (const bool otherFirst : {false, true}) {
    SCOPED_TRACE(otherFirst ? "the other entry first" : "the other entry after");
    AfterburnerPlan plan = base;
    // Placed at the front, the 0x55 rows are the first entry and must be shown; placed at the end,
    // they repeat an id already taken and must be ignored.
    plan.resources.insert(otherFirst ? plan.resources.begin() : plan.resources.end(), other);
    Loaded compressed(fixtures::WriteAfterburner(plan));
    ASSERT_EQ(compressed.ok, 1) << compressed.doc.Reason;
    ASSERT_TRUE(compressed.Build(0)) << compressed.doc.Reason;
    const auto bits = compressed.doc.hDibBits.bytes();
    if (otherFirst)
      EXPECT_TRUE(std::ranges::all_of(bits, [](std::uint8_t v) { return v == 0x55; }));
    else
      EXPECT_TRUE(std::ranges::equal(bits, plain.doc.hDibBits.bytes()));
  }
}

// Damage to a compressed movie of two pictures, and what it must give: the
// load's reason, or the first picture's with the second still built.
struct Hostile {
  const char* name;
  // Changes the plan before the file is written, so the writer lays out a complete file around the
  // damage. The next field changes the finished bytes instead. Either may be nullptr, which leaves
  // that stage alone.
  std::function<void(AfterburnerPlan&)> plan;
  std::function<void(fixtures::WrittenAfterburner&)> bytes;
  // True when the whole movie must be refused; false when it must load and only its first picture
  // fail.
  bool loadFails;
  std::string reason;  // a part of the reason
};

class HostileCompressed : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileCompressed, GetsAClearReasonAndNothingElse) {
  const Hostile& h = GetParam();
  RifxLibrary lib;
  for (std::uint16_t m = 1; m <= 2; ++m) {
    // Sixteen rows of 16 bytes make 256 bytes a picture, the number several of the expected
    // reasons quote.
    RifxBitmap b{.member = m, .width = 16, .height = 16, .depth = 8, .palette = -2};
    b.bitd = fixtures::RifxRawRows(16, 16, 8, Scramble);
    lib.bitmaps.push_back(b);
  }
  AfterburnerPlan plan = fixtures::PlanAfterburner(
      fixtures::BuildRifxMovie({.directorFive = true, .libraries = {lib}}).bytes);
  if (h.plan) h.plan(plan);
  // The result carries the place of the map beside the bytes, so that damage to the bytes can be
  // aimed at it.
  fixtures::WrittenAfterburner written = fixtures::WriteAfterburnerFile(plan);
  if (h.bytes) h.bytes(written);
  Loaded movie(written.bytes);
  if (h.loadFails) {
    EXPECT_EQ(movie.ok, 0);
    EXPECT_NE(movie.doc.Reason.find(h.reason), std::string::npos) << movie.doc.Reason;
    return;
  }
  ASSERT_EQ(movie.ok, 1) << movie.doc.Reason;
  ASSERT_EQ(movie.doc.BitmapCount, 2);
  // The order matters: the damaged picture fails first and its reason is read at once, then the
  // second is built from the same document, which shows that the failure left the document and the
  // table usable.
  EXPECT_FALSE(movie.Build(0));
  EXPECT_NE(movie.doc.Reason.find(h.reason), std::string::npos) << movie.doc.Reason;
  EXPECT_TRUE(movie.Build(1)) << movie.doc.Reason;
}

// The first BITD of the plan.
fixtures::AfterburnerResource& FirstPicture(AfterburnerPlan& plan) {
  // The reference points into plan.resources, so it ends with any insertion or removal there. Each
  // case below fetches it afresh.
  return *plan.Find("BITD");
}

// Makes map bytes that begin with the numbers 1 and 0, so that the first byte of the argument is
// where the resource count starts. The damage then meets the reader at the count or after it.
Bytes MapHeadThen(Bytes more) {
  // The two numbers before the count, then the rest.
  Bytes map(more.size() + 2, 0);
  map[0] = 1;
  std::copy(more.begin(), more.end(), map.begin() + 2);
  return map;
}

// Damage to the map, the compressor list, the sections or the segment refuses the whole movie,
// while damage to one BITD costs that picture alone. Each reason is matched as a part of the text,
// so the wording around it may change.
INSTANTIATE_TEST_SUITE_P(
    Damage, HostileCompressed,
    ::testing::Values(
        Hostile{"MapPastTheEnd", nullptr, [](auto& w) { w.bytes.resize(w.mapAt + 12); }, true,
                "ABMP section (" /* its length and where */},
        Hostile{"SectionLengthNeverEnds", nullptr,
                [](auto& w) { std::fill_n(w.bytes.begin() + 16, 6, 0xFF); }, true,
                "the length of its Fver section never ends"},
        Hostile{"MapNumberNeverEnds",
                [](auto& p) {
                  // A set high bit says that another byte follows. Six bytes have it here, while
                  // five bytes already suffice for 32 bits, so the count is refused before its
                  // last byte matters.
                  p.mapBytes = MapHeadThen({0x81, 0x80, 0x80, 0x80, 0x80, 0x80, 1});
                },
                nullptr, true, "holds a number that never ends"},
        Hostile{"MapEntryNumberNeverEnds",
                [](auto& p) {
                  // The count of 1 and the 2 after it are finished numbers. The twelve bytes that
                  // follow all promise another, so the failure falls inside entry 0 and the reason
                  // names that entry.
                  p.mapBytes = MapHeadThen({1, 2, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
                                            0x80, 0x80, 0x80, 0x80});
                },
                nullptr, true, "entry 0 of its chunk map (ABMP)"},
        Hostile{"MapNumberBeyond32Bits",
                [](auto& p) {
                  // Five bytes, and the last one does end the number, but 0x9F gives 31 at the
                  // top: 31 * 2^28 + 2^28 - 1 is 2^33 - 1. It gets the same reason as a number
                  // without an end.
                  p.mapBytes = MapHeadThen({0x9F, 0xFF, 0xFF, 0xFF, 0x7F});
                },
                nullptr, true, "holds a number that never ends"},
        Hostile{"MapClaimsTerabytes", [](auto& p) { p.mapStatedLength = 0xFFFFFFFF; }, nullptr,
                true, "claims 4294967295 bytes, more than its"},
        Hostile{"MapClaimsCountlessResources",
                [](auto& p) {
                  // The largest count that fits 32 bits: 0x8F gives 15, and four groups of seven
                  // one bits follow, so 15 * 2^28 + 2^28 - 1 = 4294967295. It reads correctly and
                  // must be refused as a count.
                  p.mapBytes = MapHeadThen({0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 2, 0});
                },
                nullptr, true, "claims 4294967295 resources"},
        // An id costs one entry whatever its value: the picture the owner
        // links name is then not in the map.
        Hostile{"ResourceIdMadeHuge", [](auto& p) { FirstPicture(p).id = 0xFFFFFFF0; }, nullptr,
                false, "the member holds no picture data"},
        Hostile{"CompressorCountBeyondItsList", [](auto& p) { p.compressorCount = 200; }, nullptr,
                true, "its list of compressors (Fcdr) is cut short"},
        // Four GUIDs and their names hold 88 bytes: a sixth GUID lies past
        // them though the count is below the list's length in bytes.
        Hostile{"CompressorCountJustBeyondItsBytes", [](auto& p) { p.compressorCount = 6; },
                nullptr, true, "its list of compressors (Fcdr) is cut short"},
        // About 60 stored bytes inflate to at most some 62 KB.
        Hostile{"MapLengthBeyondItsStoredBytes", [](auto& p) { p.mapStatedLength = 1u << 20; },
                nullptr, true, "its chunk map (ABMP) claims 1048576 bytes, more than its"},
        Hostile{"SegmentClaimsMore", [](auto& p) { p.segmentStatedSize = 0x7FFFFFFF; }, nullptr,
                true, "its initial load segment claims 2147483647 bytes"},
        Hostile{"SegmentSizeDisagrees", [](auto& p) { p.segmentStatedSize = 10; }, nullptr, true,
                "initial load segment cannot be read: it inflates to more than the 10 bytes"},
        Hostile{"SegmentChunkRunsPastIt", [](auto& p) { p.Find("CAS*")->statedSize = 100000; },
                nullptr, true, "runs past the end of the initial load segment"},
        Hostile{"InflateBomb",
                [](auto& p) { FirstPicture(p).stored = fixtures::Deflate(Bytes(8 << 20, 0)); },
                nullptr, false, "it inflates to more than the 256 bytes its map states"},
        // Refused before it is inflated: the picture's rows are 256 bytes.
        Hostile{"PictureClaimsMoreThanItsRows",
                [](auto& p) {
                  FirstPicture(p).stored = fixtures::Deflate(Bytes(8 << 20, 0));
                  // Stream and map agree on 8388608 bytes here, unlike in the case before, so the
                  // comparison with the picture's rows is what has to catch it.
                  FirstPicture(p).statedSize = 8 << 20;
                },
                nullptr, false, "(BITD), claims 8388608 bytes, more than its rows of 256 bytes"},
        // Within what the rows take, beyond what one stored byte inflates to.
        Hostile{"InflateClaimsTooMuch",
                [](auto& p) {
                  // Deflate yields at most about 1032 bytes for each stored one, so a single byte
                  // can never give 1500.
                  FirstPicture(p).stored = Bytes{0x78};
                  FirstPicture(p).statedSize = 1500;
                },
                nullptr, false, "claims 1500 bytes from 1 stored, more than can be inflated"},
        Hostile{"InflatesToFewer", [](auto& p) { FirstPicture(p).statedSize = 300; }, nullptr,
                false, "(BITD) cannot be inflated: it inflates to 256 bytes, fewer than the 300"},
        Hostile{"StreamCutShort",
                [](auto& p) {
                  // Only the stored bytes are cut; the data stays whole, so the map still states
                  // 256 bytes and the early end of the stream is the one thing wrong.
                  Bytes cut = fixtures::Deflate(FirstPicture(p).data);
                  cut.resize(cut.size() / 2);
                  FirstPicture(p).stored = cut;
                },
                nullptr, false, "(BITD) cannot be inflated: its zlib stream"},
        Hostile{"StoredSizeDisagrees",
                [](auto& p) {
                  // Without compression no stream can reveal a wrong length, so the 256 stored
                  // bytes have to be compared with the 200 stated.
                  FirstPicture(p).compressor = fixtures::AfterburnerCompressor::Stored;
                  FirstPicture(p).statedSize = 200;
                },
                nullptr, false, "is stored as 256 bytes, not the 200 its map states"},
        Hostile{"ChunkPastTheEnd", [](auto& p) { FirstPicture(p).statedOffset = 0x7FFF0000; },
                nullptr, false, "stored bytes at offset"},
        Hostile{"UnknownCompressor",
                [](auto& p) {
                  FirstPicture(p).compressor = static_cast<fixtures::AfterburnerCompressor>(9);
                },
                nullptr, false, "compressed by a method this program does not know"},
        // A compressor the list names by a GUID no known one has is named
        // by its GUID and name.
        Hostile{"UnknownCompressorListed",
                [](auto& p) {
                  // Both settings are needed: the first gives the list its unknown entry, the
                  // second makes the picture use it.
                  p.unknownCompressorName = "Acme squeeze";
                  FirstPicture(p).compressor = fixtures::AfterburnerCompressor::Unknown;
                },
                nullptr, false,
                "compressed by a method this program does not know (the file names "
                "12345678-9ABC-DEF0-0102-030405060708 \"Acme squeeze\")"},
        // Published files drop chunks their KEY* still names.
        Hostile{"PictureMissingFromTheMap",
                [](auto& p) {
                  // The distance from the start of the vector's storage turns the reference into
                  // an index for erase. The member and its link stay in the file, so the picture
                  // is still listed and fails when built.
                  p.resources.erase(p.resources.begin() + (&FirstPicture(p) - p.resources.data()));
                },
                nullptr, false, "the member holds no picture data"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexil
