/*
 * Checks how a RIFF movie is loaded into a ViewerDocument: which chunks go into the bitmap and
 * palette indexes, which messages are shown, and what a failed load leaves behind. Movies are
 * built as bytes from chunk lists, written to a temporary file and passed to LoadMMMFile, and the
 * tests then read the result, the sink's messages and the document's fields. Cases that need
 * damaged bytes build the movie first and cut or alter it before loading. Tests that also build a
 * picture call MakeMMMPicture after a successful load, with CurIndex set first and the file still
 * in place.
 */
#include "riffmovie/riff_index.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "bmp/dib.h"
#include "document/index_entry.h"
#include "fixtures/recording_sink.h"
#include "fixtures/riff_builder.h"
#include "fixtures/riff_seed_movies.h"
#include "fixtures/temp_file.h"
#include "riffmovie/dib_header.h"
#include "riffmovie/mmm_picture.h"

namespace vexil {
namespace {

using fixtures::BitmapRecord;
using fixtures::Bytes;
using fixtures::CastChunk;
using fixtures::DibChunk;
using fixtures::RawChunk;
using fixtures::RiffChunk;
using fixtures::RiffMovie;

// Compared as whole strings with what the sink recorded, so they must equal the loader's text byte
// for byte.
constexpr const char* kCount = "LoadMMMFile: VWCRとDIBの数が一致しません";
constexpr const char* kOrder = "LoadMMMFile: BITDの順番がそろっていません";

// DIB rows are padded to a multiple of four bytes, so four zero bytes hold the single row of two
// pixels.
RiffChunk Dib(std::uint32_t id) {
  return DibChunk(id, {.width = 2, .height = 1}, Bytes(4, 0));
}

// The records are identical because the tests depend only on their number, which the loader
// compares with the number of DIB chunks.
std::vector<fixtures::CastRecord> Records(std::size_t n) {
  return std::vector<fixtures::CastRecord>(n, BitmapRecord(2, 1, 2, 8));
}

// The result starts at -1, a value a load does not return, so a load that never ran cannot be
// taken for a refusal (0).
struct Loaded {
  std::int16_t result = -1;
  std::vector<std::string> messages;
};

// The file object ends with this call. That is enough for checks on the indexes, but a test that
// builds a picture afterwards has to keep its own file, since MakeMMMPicture takes the path again.
Loaded Load(ViewerDocument& doc, const Bytes& bytes) {
  fixtures::TempFile movie(bytes, "MOVIE.MMM");
  fixtures::RecordingSink sink;
  Loaded out;
  out.result = LoadMMMFile(doc, movie.path(), sink);
  out.messages = sink.Lines();
  // Applies to the warnings of a successful load as well as those of a failed one: both use the
  // same message style.
  for (const auto& m : sink.messages) EXPECT_EQ(m.style, MessageStyle::IconHand);
  return out;
}

Loaded Load(ViewerDocument& doc, const RiffMovie& movie) {
  return Load(doc, fixtures::BuildRiffMovie(movie));
}

// The IDs stand in file order; warned tells whether kOrder is expected.
struct OrderCase {
  std::vector<std::uint32_t> ids;
  bool warned;
};

// The rule being traced: an ID must be above the highest so far, which starts at 0, and its low 16
// bits, sign-extended, then become the highest. The comparison is unsigned. For {0xFFFF0001, 2}
// the first ID is far above 0, its low half makes the highest 1, and 2 passes; a signed comparison
// would see a negative first ID and warn.
TEST(LoadMMMFile, OrderCheckComparesThirtyTwoBitIdsWithTheSignExtendedHighest) {
  const std::vector<OrderCase> cases = {
      {{1, 2, 3}, false},
      {{5, 5}, true},
      {{3, 1, 4}, true},
      {{3, 1, 3}, true},       // the highest stays 3 after the 1
      {{0}, true},             // the first must be at least 1
      {{5, 65538, 3}, false},  // 0x10002 is above 5; its low 16 bits, 2, become the highest
      {{0x7FFF}, false},
      {{0x8001, 0x9000}, true},  // 0x8001 is -32,767 as the highest: 0xFFFF8001 beats all
      {{0xFFFF0001u, 2}, false},
      {{}, false},
  };
  for (const OrderCase& c : cases) {
    // One cast record for each ID keeps the two counts equal, so kCount cannot appear and the
    // order message is the only one possible.
    RiffMovie movie{.chunks = {CastChunk(Records(c.ids.size()))}};
    for (std::uint32_t id : c.ids) movie.chunks.push_back(Dib(id));
    ViewerDocument doc;
    const Loaded got = Load(doc, movie);
    // Calling back() on an empty vector is undefined, so emptiness has to be tested first.
    const bool warned = !got.messages.empty() && got.messages.back() == kOrder;
    EXPECT_EQ(warned, c.warned) << "first id " << (c.ids.empty() ? 0 : c.ids[0]);
    EXPECT_EQ(got.messages.size(), c.warned ? 1u : 0u);
    EXPECT_EQ(doc.BitmapCount, static_cast<std::int16_t>(c.ids.size()));
    // The order warning does not stop a load. Only the empty list gives 0, because it has no DIB
    // chunk at all.
    EXPECT_EQ(got.result, c.ids.empty() ? 0 : 1);
  }
}

// IDs such as 0x20001 show that an entry keeps the low 16 bits, here 1. The three-byte chunk needs
// a pad byte, so later offsets are right only if the pad is skipped, and the chunks nested in the
// list must not be indexed. Palette IDs run 7, 8, 1 without a warning: the order check is for
// bitmaps only.
TEST(LoadMMMFile, IndexesEveryTopLevelChunkInFileOrder) {
  const RiffMovie movie{.chunks = {
                            fixtures::ClutChunk(0x10007, {}),
                            Dib(0x20001),
                            RawChunk("odd ", Bytes(3, 0xEE)),
                            fixtures::ClutChunk(8, {}),
                            fixtures::ListChunk("sub ", {Dib(9), fixtures::ClutChunk(9, {})}),
                            Dib(0x20002),
                            CastChunk(Records(2)),
                            fixtures::CastBytesChunk(fixtures::CastData(Records(5))),
                            fixtures::ClutChunk(1, {}),
                        }};
  const auto at = fixtures::ChunkOffsets(movie);
  ViewerDocument doc;
  // Any value but 0 would do; it makes the reset by a successful load visible.
  doc.CurIndex = 4;
  const Loaded got = Load(doc, movie);
  EXPECT_EQ(got.result, 1);
  EXPECT_TRUE(got.messages.empty());
  EXPECT_EQ(doc.CurIndex, 0);
  ASSERT_EQ(doc.BitmapCount, 2);
  ASSERT_EQ(doc.ClutCount, 3);
  // An entry takes 6 bytes, a 16-bit ID and a 32-bit offset: 2 x 6 = 12 and 3 x 6 = 18.
  EXPECT_EQ(doc.hBitmapIndex.size(), 12u);
  EXPECT_EQ(doc.hClutIndex.size(), 18u);
  // The rows refer to the document's own blocks, so they are valid only while doc lives and is not
  // loaded again. The offsets are those of chunk headers, not of their data.
  const struct {
    const Block& index;
    std::size_t n;
    std::uint16_t id;
    std::uint32_t offset;
  } expected[] = {{doc.hBitmapIndex, 0, 1, at[1]},
                  {doc.hBitmapIndex, 1, 2, at[5]},
                  {doc.hClutIndex, 0, 7, at[0]},
                  {doc.hClutIndex, 1, 8, at[3]},
                  {doc.hClutIndex, 2, 1, at[8]}};
  for (const auto& e : expected) {
    const auto entry = GetIndexEntry(e.index, e.n);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->id(), e.id);
    EXPECT_EQ(entry->offset(), e.offset);
  }
  // Only the first "VWCR" chunk counts.
  EXPECT_EQ(doc.CastDataSize, 2u * 29);
  // The second VWCR chunk holds five records; had it been added the count would be 7, had it
  // replaced the first, 5.
  EXPECT_EQ(doc.CastBitmapCount, 2);
}

TEST(LoadMMMFile, WarningsAndOutcomesOfMissingChunks) {
  struct Case {
    const char* name;
    RiffMovie movie;
    std::int16_t result;
    std::vector<std::string> messages;
  };
  // A chunk that is absent differs from one that is empty. Without VWCR the load fails, while a
  // VWCR with empty cast data loads and only warns that 1 and 0 differ. With neither kind of chunk
  // both counts are 0, so the load fails without a message. A wrong form type is refused before
  // anything is counted.
  const std::vector<Case> cases = {
      {"counts differ, loads",
       {.chunks = {Dib(1), Dib(2), Dib(3), CastChunk(Records(2))}},
       1,
       {kCount}},
      {"count then order",
       {.chunks = {Dib(2), Dib(1), CastChunk(Records(1))}},
       1,
       {kCount, kOrder}},
      {"no VWCR", {.chunks = {Dib(1)}}, 0, {kCount}},
      {"no DIB", {.chunks = {CastChunk(Records(1))}}, 0, {kCount}},
      {"neither", {.chunks = {fixtures::ClutChunk(1, {})}}, 0, {}},
      {"empty cast data", {.chunks = {Dib(1), fixtures::CastBytesChunk({})}}, 1, {kCount}},
      {"other form", {.chunks = {Dib(1), CastChunk(Records(1))}, .formType = "RMMX"}, 0, {}},
  };
  for (const Case& c : cases) {
    ViewerDocument doc;
    const Loaded got = Load(doc, c.movie);
    EXPECT_EQ(got.result, c.result) << c.name;
    EXPECT_EQ(got.messages, c.messages) << c.name;
    EXPECT_EQ(doc.MovieLoaded(), c.result == 1) << c.name;
    if (c.result == 0) {
      EXPECT_FALSE(doc.hBitmapIndex.present()) << c.name;
      EXPECT_FALSE(doc.hCastData.present()) << c.name;
    }
  }
}

// A load that fails for want of a VWCR chunk still leaves its counts and palette index in the
// document, so BitmapCount above 0 does not mean that a movie is loaded.
TEST(LoadMMMFile, NoVwcrKeepsThePaletteIndexAndTheCounts) {
  ViewerDocument doc;
  const Loaded got = Load(doc, {.chunks = {Dib(1), Dib(2), fixtures::ClutChunk(3, {})}});
  EXPECT_EQ(got.result, 0);
  EXPECT_EQ(doc.BitmapCount, 2);
  EXPECT_EQ(doc.CastBitmapCount, 0);
  EXPECT_EQ(doc.ClutCount, 1);
  EXPECT_TRUE(doc.hClutIndex.present());
}

// A loaded document with a picture, to see what a failing load leaves.
void LoadGoodMovieWithPicture(ViewerDocument& doc, fixtures::TempFile& file) {
  fixtures::RecordingSink sink;
  // ASSERT_ macros need a function returning void, and a failure here leaves only this helper, not
  // the calling test.
  ASSERT_EQ(LoadMMMFile(doc, file.path(), sink), 1);
  ASSERT_EQ(MakeMMMPicture(doc, file.path()), 1);
  ASSERT_TRUE(doc.PicturePresent());
  // A successful load sets CurIndex to 0, so 1 shows that the failing load did not touch it.
  doc.CurIndex = 1;
}

// Each case loads a good movie and builds its picture, then loads broken bytes into the same
// document. The indexes and cast data must go, while the picture on show and the current position
// stay.
TEST(LoadMMMFile, FailuresReleaseTheIndexesAndLeaveThePicture) {
  RiffChunk shortCast = RawChunk("VWCR", Bytes(5, 0));
  RiffChunk castPastEnd = CastChunk(Records(1));
  // The data is 6 + 29 = 35 bytes, padded to 36. A stated size of 37 therefore ends one byte past
  // the file, because this chunk is the last one.
  castPastEnd.sizeOverride = 6 + 29 + 2;  // one byte beyond the pad byte
  RiffChunk hugeCast = CastChunk(Records(1));
  hugeCast.sizeOverride = 0xFFFFFFF0u;
  struct Case {
    const char* name;
    Bytes bytes;
    // Failures after the first DIB chunk was indexed leave 1. A file that is no RIFF leaves the 7
    // put there beforehand, as counting never began.
    std::int16_t bitmaps;  // BitmapCount as the load left it
  };
  Bytes idCut = fixtures::BuildRiffMovie({.chunks = {Dib(1), RawChunk("DIB ", Bytes(4, 0))}});
  // The last chunk holds only a four-byte ID, so dropping one byte leaves three and the ID read
  // comes up short.
  idCut.resize(idCut.size() - 1);
  Bytes notRiff = fixtures::BuildRiffMovie({.chunks = {Dib(1)}, .riffId = "LIST"});
  const std::vector<Case> cases = {
      {"short ID read", idCut, 1},
      {"VWCR under 6 bytes", fixtures::BuildRiffMovie({.chunks = {Dib(1), shortCast}}), 1},
      {"VWCR past the file end", fixtures::BuildRiffMovie({.chunks = {Dib(1), castPastEnd}}), 1},
      {"VWCR of 4 GB", fixtures::BuildRiffMovie({.chunks = {Dib(1), hugeCast}}), 1},
      {"not a RIFF", notRiff, 7},
      {"empty file", {}, 7},
  };
  const Bytes good = fixtures::BuildRiffMovie({.chunks = {CastChunk(Records(1)), Dib(1)}});
  for (const Case& c : cases) {
    fixtures::TempFile goodFile(good, "GOOD.MMM");
    ViewerDocument doc;
    LoadGoodMovieWithPicture(doc, goodFile);
    doc.BitmapCount = 7;
    // Comparing the address as well as the presence proves that the same header block was kept,
    // not freed and made again.
    const std::uint8_t* header = doc.hDibHeader.data();
    const Loaded got = Load(doc, c.bytes);
    EXPECT_EQ(got.result, 0) << c.name;
    EXPECT_TRUE(got.messages.empty()) << c.name;
    EXPECT_FALSE(doc.hBitmapIndex.present()) << c.name;
    EXPECT_FALSE(doc.hCastData.present()) << c.name;
    EXPECT_EQ(doc.BitmapCount, c.bitmaps) << c.name;
    EXPECT_EQ(doc.CurIndex, 1) << c.name;
    EXPECT_TRUE(doc.PicturePresent()) << c.name;
    EXPECT_EQ(doc.hDibHeader.data(), header) << c.name;
  }
}

// The limit is the largest index whose size fits in 16 bits: 10922 x 6 = 65532, while 10923 x 6 =
// 65538 exceeds 65535. One chunk too many fails the load and leaves the count at 10922.
TEST(LoadMMMFile, AnIndexHoldsAtMost10922Entries) {
  for (const std::size_t count : {std::size_t{10922}, std::size_t{10923}}) {
    RiffMovie movie{.chunks = {CastChunk(Records(1))}};
    // The chunks hold nothing but a little-endian ID, which is all that indexing needs. Messages
    // are not checked here, since the counts differ and the first ID is 0.
    for (std::size_t i = 0; i < count; ++i)
      movie.chunks.push_back(RawChunk("DIB ", {std::uint8_t(i), std::uint8_t(i >> 8), 0, 0}));
    ViewerDocument doc;
    const Loaded got = Load(doc, movie);
    EXPECT_EQ(got.result, count == 10922 ? 1 : 0);
    EXPECT_EQ(doc.BitmapCount, 10922);
    if (got.result) {
      EXPECT_EQ(doc.hBitmapIndex.size(), 65532u);
    }
  }
}

// Every prefix of each fixture movie loads or fails cleanly, and every
// position of those that load builds or fails cleanly.
TEST(LoadMMMFile, EveryPrefixOfAMovieLoadsOrFailsCleanly) {
  fixtures::TempDir dir;
  const std::string path = (dir.path() / "CUT.MMM").string();
  for (const fixtures::SeedMovie& movie : fixtures::RiffSeedMovies()) {
    int loads = 0;
    for (std::size_t size = 0; size <= movie.bytes.size(); ++size) {
      {
        // The inner block closes the stream, so the bytes are on disk before the loader opens the
        // path.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(movie.bytes.data()),
                  static_cast<std::streamsize>(size));
      }
      ViewerDocument doc;
      fixtures::RecordingSink sink;
      const std::int16_t loaded = LoadMMMFile(doc, path, sink);
      ASSERT_TRUE(loaded == 0 || loaded == 1) << movie.name << " " << size;
      EXPECT_EQ(doc.MovieLoaded(), loaded == 1) << movie.name << " " << size;
      if (!loaded) {
        // A load has two possible warnings, one for the counts and one for the order.
        EXPECT_TRUE(sink.messages.size() <= 2) << movie.name << " " << size;
        continue;
      }
      ++loads;
      EXPECT_EQ(doc.hCastData.size(), doc.CastDataSize);
      EXPECT_EQ(doc.hBitmapIndex.size(),
                kIndexEntrySize * static_cast<std::size_t>(doc.BitmapCount));
      // Runs one position past the last entry on purpose: there the call must still return 0 or 1,
      // but a picture is not demanded.
      for (std::int16_t n = 0; n <= doc.BitmapCount; ++n) {
        doc.CurIndex = n;
        const std::int16_t built = MakeMMMPicture(doc, path);
        ASSERT_TRUE(built == 0 || built == 1) << movie.name << " " << size << " at " << n;
        if (built && n < doc.BitmapCount) {
          ASSERT_TRUE(doc.PicturePresent()) << movie.name << " " << size << " at " << n;
          // A 40-byte BITMAPINFOHEADER followed by four bytes for each palette colour.
          EXPECT_EQ(doc.hDibHeader.size(), 40 + 4 * dib::ColourEntries(doc.PicDepth));
        }
      }
    }
    // Whole movies load, and so do those cut inside their trailing bytes.
    EXPECT_GT(loads, 0) << movie.name;
  }
}

}  // namespace
}  // namespace vexil
