/*
 * Checks how RiffWalker steps through the top-level chunks of small RIFF movies built in memory
 * and written to temporary files. A walk enters the form type, then alternates Find and Leave; the
 * walker moves the position of the MovieFile it was given, so the tests read that position too.
 * The expected offsets follow from the layout: 12 bytes of RIFF header, then chunks of an 8-byte
 * header and data padded to an even length.
 */
#include "riffmovie/riff_walker.h"

#include <gtest/gtest.h>

#include <vector>

#include "fixtures/riff_builder.h"
#include "fixtures/temp_file.h"

namespace vexil {
namespace {

using fixtures::Bytes;
using fixtures::ListChunk;
using fixtures::RawChunk;
using fixtures::RiffMovie;

// Header offsets of every chunk with the ID, found the way the index scans.
std::vector<std::uint64_t> FindAll(const Bytes& bytes, std::uint32_t id) {
  fixtures::TempFile movie(bytes, "WALK.MMM");
  MovieFile file(movie.path(), MovieFile::Mode::Read);
  RiffWalker walker(file);
  std::vector<std::uint64_t> found;
  // A refused Enter must not look like a walk that found nothing. 999 is odd, while padded chunks
  // start at even offsets, so it matches no expected list.
  if (!walker.Enter(FourCC("RMMP"))) return {999};
  EXPECT_EQ(file.Tell(), RiffWalker::kFirstChunk);
  while (auto chunk = walker.Find(id)) {
    found.push_back(chunk->headerOffset());
    EXPECT_EQ(file.Tell(), chunk->dataOffset);
    // Find stops at the chunk's data, so Leave has to move past it before the next search. It must
    // succeed even for a chunk whose size runs past the end.
    EXPECT_TRUE(walker.Leave(*chunk));
  }
  return found;
}

TEST(RiffWalker, OddSizesArePaddedAndNestedChunksUnseen) {
  const RiffMovie movie{.chunks = {RawChunk("DIB ", Bytes(5, 1)),
                                   ListChunk("lst ", {RawChunk("DIB ", Bytes(4, 2))}),
                                   RawChunk("junk", Bytes(3, 3)), RawChunk("DIB ", Bytes(1, 4))}};
  const auto offsets = fixtures::ChunkOffsets(movie);
  // The first chunk takes 8 + 5 + 1 pad bytes, so the list starts at 26; without the pad the walk
  // would read its header from 25. The "DIB " inside the list must not appear in the result.
  EXPECT_EQ(FindAll(fixtures::BuildRiffMovie(movie), FourCC("DIB ")),
            (std::vector<std::uint64_t>{offsets[0], offsets[3]}));
}

TEST(RiffWalker, EachScanRestartsAtTheFirstChunk) {
  const RiffMovie movie{.chunks = {RawChunk("CLUT", Bytes(2)), RawChunk("DIB ", Bytes(2)),
                                   RawChunk("CLUT", Bytes(2))}};
  fixtures::TempFile file(fixtures::BuildRiffMovie(movie), "WALK.MMM");
  MovieFile f(file.path(), MovieFile::Mode::Read);
  RiffWalker walker(f);
  ASSERT_TRUE(walker.Enter(FourCC("RMMP")));
  ASSERT_TRUE(walker.Find(FourCC("DIB ")));
  EXPECT_FALSE(walker.Find(FourCC("DIB ")));  // no second one, and the walk is at the end
  ASSERT_TRUE(walker.Rewind());
  const auto clut = walker.Find(FourCC("CLUT"));
  ASSERT_TRUE(clut);
  // The first CLUT, at 12, and not the one at 32, shows that the search began again at the start.
  EXPECT_EQ(clut->headerOffset(), 12u);
}

TEST(RiffWalker, TheRiffSizeOrTheFileEndBoundsTheWalk) {
  const std::vector<fixtures::RiffChunk> chunks = {RawChunk("DIB ", Bytes(4)),
                                                   RawChunk("DIB ", Bytes(4))};
  // The second chunk's header starts at 24 and ends at 32.
  struct Case {
    std::optional<std::uint32_t> riffSize;
    std::size_t cut;  // bytes dropped from the end of the file
    std::size_t found;
  };
  // The RIFF size counts from byte 8, so 24 ends the walk at 32, where the second header just
  // fits, and 23 ends it one byte short. A chunk counts once its header fits, even if its data
  // does not. With a huge size the 36-byte file sets the end: cutting 4 bytes leaves 32, cutting 5
  // leaves 31. The sizes 11 and 3 also show that Enter succeeds, as a refusal would return one
  // offset.
  for (const Case& c : {Case{std::nullopt, 0, 2}, Case{24, 0, 2}, Case{23, 0, 1}, Case{16, 0, 1},
                        Case{12, 0, 1}, Case{11, 0, 0}, Case{3, 0, 0}, Case{0xFFFFFFF0u, 0, 2},
                        Case{0xFFFFFFF0u, 4, 2}, Case{0xFFFFFFF0u, 5, 1}}) {
    Bytes bytes = fixtures::BuildRiffMovie({.chunks = chunks, .riffSize = c.riffSize});
    bytes.resize(bytes.size() - c.cut);
    EXPECT_EQ(FindAll(bytes, FourCC("DIB ")).size(), c.found)
        << "riff size " << c.riffSize.value_or(0) << ", cut " << c.cut;
  }
}

TEST(RiffWalker, EntersOnlyARiffOfTheFormType) {
  const std::vector<fixtures::RiffChunk> chunks = {RawChunk("DIB ", Bytes(4))};
  Bytes good = fixtures::BuildRiffMovie({.chunks = chunks});
  Bytes other = fixtures::BuildRiffMovie({.chunks = chunks, .formType = "AVI "});
  Bytes notRiff = fixtures::BuildRiffMovie({.chunks = chunks, .riffId = "RIFX"});
  // One byte less than the 12 that hold the ID, size and form type.
  Bytes shortFile(good.begin(), good.begin() + 11);
  for (const auto& [bytes, entered] : std::vector<std::pair<Bytes, bool>>{
           {good, true}, {other, false}, {notRiff, false}, {shortFile, false}}) {
    fixtures::TempFile movie(bytes, "WALK.MMM");
    MovieFile file(movie.path(), MovieFile::Mode::Read);
    EXPECT_EQ(RiffWalker(file).Enter(FourCC("RMMP")), entered);
  }
}

TEST(RiffWalker, AChunkRunningPastTheEndEndsTheWalk) {
  fixtures::RiffChunk huge = RawChunk("DIB ", Bytes(4));
  // Padding this odd size gives 0x100000000, which is 0 in 32 bits; a wrapped step would land at
  // byte 20, inside the chunk's own data. The chunk itself is still found, but the one at 24 is
  // not.
  huge.sizeOverride = 0xFFFFFFFFu;
  const Bytes bytes = fixtures::BuildRiffMovie({.chunks = {huge, RawChunk("DIB ", Bytes(4))}});
  EXPECT_EQ(FindAll(bytes, FourCC("DIB ")), (std::vector<std::uint64_t>{12}));
}

// Why a walk for a chunk that is not there stopped short: only a chunk
// running past the end or a file cut before its stated end loses chunks.
TEST(RiffWalker, SaysWhyAWalkStoppedShortOfItsEnd) {
  fixtures::RiffChunk huge = RawChunk("junk", Bytes(4));
  huge.sizeOverride = 0x7FFFFFF0u;
  // 12 + 8 + 3 + 1 pad byte make 24 bytes. Dropping the last one loses no data, so no reason is
  // expected.
  const Bytes odd = fixtures::BuildRiffMovie({.chunks = {RawChunk("DIB ", Bytes(3))}});
  struct Case {
    const char* name;
    Bytes bytes;
    std::string reason;
  };
  const Case cases[] = {
      {"whole", fixtures::BuildRiffMovie({.chunks = {RawChunk("DIB ", Bytes(4))}}), ""},
      {"the last pad byte cut", Bytes(odd.begin(), odd.end() - 1), ""},
      {"a chunk past the end",
       fixtures::BuildRiffMovie({.chunks = {RawChunk("DIB ", Bytes(4)), huge}}),
       "the chunk at byte 24 runs past the end of the movie (byte 36)"},
      {"cut before the stated end",
       fixtures::BuildRiffMovie({.chunks = {RawChunk("DIB ", Bytes(4))}, .riffSize = 100}),
       "the file ends at byte 24, before the end its RIFF header states (byte 108)"},
  };
  for (const Case& c : cases) {
    fixtures::TempFile movie(c.bytes, "WALK.MMM");
    MovieFile file(movie.path(), MovieFile::Mode::Read);
    RiffWalker walker(file);
    ASSERT_TRUE(walker.Enter(FourCC("RMMP"))) << c.name;
    // No case holds this ID, so Find walks until something stops it, and StopReason then tells a
    // normal end (empty) from a premature one.
    EXPECT_FALSE(walker.Find(FourCC("snd "))) << c.name;
    EXPECT_EQ(walker.StopReason(), c.reason) << c.name;
  }
}

}  // namespace
}  // namespace vexil
