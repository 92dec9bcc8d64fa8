#include "macmovie/resource_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "document/byte_order.h"
#include "document/index_entry.h"
#include "fixtures/recording_sink.h"
#include "fixtures/resource_fork_builder.h"
#include "fixtures/seed_movies.h"
#include "fixtures/temp_file.h"
#include "macmovie/cast_records.h"

namespace vexil {
namespace {

using fixtures::BitmapRecord;
using fixtures::BuildResourceFork;
using fixtures::Bytes;
using fixtures::CastData;
using fixtures::OtherRecord;
using fixtures::RecordedMessage;
using fixtures::RecordingSink;
using fixtures::Resource;
using fixtures::SetBE16;
using fixtures::SetBE32;
using fixtures::TempFile;

const RecordedMessage kCountWarning{"VWCRとBITDの数が一致しません", "LoadResFile",
                                    MessageStyle::IconHand};

struct Entry {
  std::uint16_t id;
  std::uint32_t offset;
  bool operator==(const Entry&) const = default;
  friend void PrintTo(const Entry& e, std::ostream* os) { *os << e.id << "@" << e.offset; }
};

std::vector<Entry> Entries(const Block& index) {
  std::vector<Entry> out;
  for (std::size_t n = 0; n < index.size() / kIndexEntrySize; ++n) {
    const IndexEntry e = *GetIndexEntry(index, n);
    out.push_back({e.id(), e.offset()});
  }
  return out;
}

std::vector<std::uint16_t> Ids(const Block& index) {
  std::vector<std::uint16_t> out;
  for (const Entry& e : Entries(index)) out.push_back(e.id);
  return out;
}

// File offset of each resource's length word, in the order given to the
// builder (which stores the data in that order).
std::vector<std::uint32_t> DataOffsets(const std::vector<Resource>& resources) {
  std::vector<std::uint32_t> out;
  std::uint32_t at = 256;
  for (const Resource& r : resources) {
    out.push_back(at);
    at += 4 + static_cast<std::uint32_t>(r.data.size());
  }
  return out;
}

// Where the builder puts the parts of the map.
std::size_t MapOffset(const Bytes& fork) {
  return ReadBE32(fork, 4);
}
std::size_t TypeListOffset(const Bytes& fork) {
  return MapOffset(fork) + 28;
}
std::size_t TypeEntry(const Bytes& fork, std::size_t i) {
  return TypeListOffset(fork) + 2 + 8 * i;
}

Resource Bitd(std::int16_t id, std::size_t size = 8) {
  return {"BITD", id, Bytes(size, 0x11)};
}
Resource Clut(std::int16_t id) {
  return {"CLUT", id, fixtures::ClutData({0xFF0000})};
}
Resource Vwcr(std::size_t bitmaps, std::int16_t id = 1024) {
  std::vector<fixtures::CastRecord> records;
  for (std::size_t k = 0; k < bitmaps; ++k) records.push_back(BitmapRecord(8, 8, 2));
  return {"VWCR", id, CastData(records)};
}

struct Loaded {
  std::int16_t result = 0;
  RecordingSink sink;
};

Loaded Load(ViewerDocument& doc, const Bytes& fork) {
  TempFile file(fork);
  Loaded out;
  out.result = LoadResFile(doc, file.path(), out.sink);
  return out;
}

TEST(LoadResFile, BuildsTheThreeIndexes) {
  const std::vector<Resource> resources{Vwcr(2), Bitd(1030), Clut(1028), Bitd(1025), Clut(7)};
  const auto at = DataOffsets(resources);
  ViewerDocument doc;
  doc.CurIndex = 5;
  const Loaded loaded = Load(doc, BuildResourceFork(resources));
  ASSERT_EQ(loaded.result, 1);
  EXPECT_TRUE(loaded.sink.messages.empty());
  EXPECT_EQ(doc.BitmapCount, 2);
  EXPECT_EQ(Entries(doc.hBitmapIndex), (std::vector<Entry>{{1025, at[3]}, {1030, at[1]}}));
  EXPECT_EQ(doc.ClutCount, 2);
  EXPECT_EQ(Entries(doc.hClutIndex), (std::vector<Entry>{{1028, at[2]}, {7, at[4]}}));
  EXPECT_EQ(doc.CastDataSize, resources[0].data.size());
  ASSERT_EQ(doc.hCastData.size(), resources[0].data.size());
  EXPECT_TRUE(std::equal(resources[0].data.begin(), resources[0].data.end(), doc.hCastData.data()));
  EXPECT_EQ(doc.CastBitmapCount, 2);
  EXPECT_EQ(doc.CurIndex, 0);
}

// The bitmap order pairs pictures with cast records, so it must be exactly
// that of a selection sort by unsigned ID.
TEST(LoadResFile, SortsBitmapsBySelectionOnUnsignedIds) {
  struct Case {
    const char* name;
    std::vector<std::int16_t> ids;   // in reference-list order
    std::vector<std::size_t> order;  // reference positions, as sorted
  };
  const std::vector<Case> cases{
      {"ascending from mixed", {1030, 1025, 1027}, {1, 2, 0}},
      {"minus one sorts last", {-1, 1025}, {1, 0}},
      {"0x8000 after 0x7FFF", {-32768, 32767, 0}, {2, 1, 0}},
      // Position 0 swaps with the 1 at the end, moving the first 5 behind the
      // second: the sort is not stable.
      {"equal IDs not stable", {5, 5, 1}, {2, 1, 0}},
      {"equal smallest: first found", {9, 3, 3}, {1, 2, 0}},
      {"single", {42}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Resource> resources{Vwcr(c.ids.size())};
    for (std::size_t k = 0; k < c.ids.size(); ++k) resources.push_back(Bitd(c.ids[k], 4 + k));
    const auto at = DataOffsets(resources);
    std::vector<Entry> expected;
    for (std::size_t k : c.order)
      expected.push_back({static_cast<std::uint16_t>(c.ids[k]), at[k + 1]});
    ViewerDocument doc;
    ASSERT_EQ(Load(doc, BuildResourceFork(resources)).result, 1);
    EXPECT_EQ(Entries(doc.hBitmapIndex), expected);
  }
}

TEST(LoadResFile, OffsetIgnoresTheAttributeByte) {
  // 252 data bytes after the first length word put the second resource's
  // length word at data offset 0x000100.
  std::vector<Resource> resources{Vwcr(1), {"BITD", 128, Bytes(8, 0), 0x20}};
  resources[0].data.resize(252, 0);
  ViewerDocument doc;
  ASSERT_EQ(Load(doc, BuildResourceFork(resources)).result, 1);
  EXPECT_EQ(Entries(doc.hBitmapIndex), (std::vector<Entry>{{128, 512}}));
}

TEST(LoadResFile, ReadsOnlyTheFirstCastResource) {
  const std::vector<Resource> resources{Bitd(1), Vwcr(1, 5), Vwcr(3, 2)};
  ViewerDocument doc;
  const Loaded loaded = Load(doc, BuildResourceFork(resources));
  ASSERT_EQ(loaded.result, 1);
  EXPECT_TRUE(loaded.sink.messages.empty());
  EXPECT_EQ(doc.CastDataSize, resources[1].data.size());
  EXPECT_EQ(doc.CastBitmapCount, 1);
}

TEST(LoadResFile, TypeCodesMatchExactly) {
  const std::vector<Resource> resources{
      {"bitd", 1, Bytes(4, 0)}, {"BIT ", 2, Bytes(4, 0)}, Clut(3), Vwcr(0)};
  ViewerDocument doc;
  const Loaded loaded = Load(doc, BuildResourceFork(resources));
  EXPECT_EQ(loaded.result, 0);
  EXPECT_TRUE(loaded.sink.messages.empty());  // both counts are 0
  EXPECT_EQ(doc.BitmapCount, 0);
  EXPECT_FALSE(doc.hBitmapIndex.present());
  EXPECT_FALSE(doc.hCastData.present());
  EXPECT_EQ(doc.ClutCount, 1);
}

TEST(LoadResFile, CountMismatchWarnsWithoutStoppingTheLoad) {
  struct Case {
    const char* name;
    std::vector<Resource> resources;
    std::int16_t result;
    std::int16_t bitmaps;
    std::int16_t castBitmaps;
  };
  const std::vector<Case> cases{
      {"more BITD than records", {Bitd(1), Bitd(2), Bitd(3), Vwcr(2)}, 1, 3, 2},
      {"fewer BITD than records", {Bitd(1), Vwcr(4)}, 1, 1, 4},
      {"no VWCR", {Bitd(1), Bitd(2), Clut(9)}, 0, 2, 0},
      {"no BITD", {Vwcr(2), Clut(9)}, 0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerDocument doc;
    const Loaded loaded = Load(doc, BuildResourceFork(c.resources));
    EXPECT_EQ(loaded.result, c.result);
    EXPECT_EQ(loaded.sink.messages, std::vector<RecordedMessage>{kCountWarning});
    EXPECT_EQ(doc.BitmapCount, c.bitmaps);
    EXPECT_EQ(doc.CastBitmapCount, c.castBitmaps);
    EXPECT_EQ(doc.MovieLoaded(), c.result == 1);
    if (c.result == 0) {
      // A failed load keeps neither half of the movie, but the palettes stay.
      EXPECT_FALSE(doc.hBitmapIndex.present());
      EXPECT_FALSE(doc.hCastData.present());
      EXPECT_EQ(doc.ClutCount, 1);
      EXPECT_EQ(doc.hClutIndex.size(), kIndexEntrySize);
    }
  }
}

TEST(LoadResFile, RejectsWhatIsNoResourceFork) {
  const Bytes good = BuildResourceFork({Bitd(1), Vwcr(1)});
  struct Case {
    const char* name;
    Bytes bytes;
  };
  Bytes notFork = good;
  notFork[3] = 0x01;  // 00 00 01 01
  Bytes riff = good;
  std::copy_n("RIFF", 4, riff.begin());
  const std::vector<Case> cases{
      {"first field 257", notFork},
      {"RIFF", riff},
      {"15 bytes", Bytes(good.begin(), good.begin() + 15)},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerDocument doc;
    doc.hBitmapIndex = Block::Obtain(6);
    doc.hClutIndex = Block::Obtain(6);
    doc.hCastData = Block::Obtain(3);
    doc.hDibHeader = Block::Obtain(40);
    doc.hDibBits = Block::Obtain(4);
    doc.BitmapCount = 1;
    doc.ClutCount = 1;
    doc.CastBitmapCount = 1;
    doc.CurIndex = 1;
    const Loaded loaded = Load(doc, c.bytes);
    EXPECT_EQ(loaded.result, 0);
    EXPECT_TRUE(loaded.sink.messages.empty());
    // The old indexes are gone; the counts, position and picture stay.
    EXPECT_FALSE(doc.hBitmapIndex.present());
    EXPECT_FALSE(doc.hClutIndex.present());
    EXPECT_FALSE(doc.hCastData.present());
    EXPECT_TRUE(doc.PicturePresent());
    EXPECT_EQ(doc.BitmapCount, 1);
    EXPECT_EQ(doc.ClutCount, 1);
    EXPECT_EQ(doc.CastBitmapCount, 1);
    EXPECT_EQ(doc.CurIndex, 1);
  }
}

TEST(LoadResFile, MissingFileFailsQuietly) {
  ViewerDocument doc;
  doc.hBitmapIndex = Block::Obtain(6);
  RecordingSink sink;
  EXPECT_EQ(LoadResFile(doc, "/nonexistent/vexil/movie.vwm", sink), 0);
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_FALSE(doc.hBitmapIndex.present());
}

TEST(LoadResFile, SixteenBytesAreEnoughHeader) {
  // The header fields end at byte 16; a map length of 0 then holds no types.
  Bytes fork(16, 0);
  SetBE32(fork, 0, 256);
  ViewerDocument doc;
  doc.BitmapCount = 4;
  doc.CurIndex = 2;
  const Loaded loaded = Load(doc, fork);
  EXPECT_EQ(loaded.result, 0);
  EXPECT_TRUE(loaded.sink.messages.empty());
  EXPECT_EQ(doc.BitmapCount, 0);
  EXPECT_EQ(doc.CurIndex, 0);
}

TEST(LoadResFile, NoTypesWhenTheCountIsFFFF) {
  Bytes fork = BuildResourceFork({Bitd(1), Vwcr(1)});
  SetBE16(fork, TypeListOffset(fork), 0xFFFF);
  ViewerDocument doc;
  doc.BitmapCount = doc.ClutCount = doc.CastBitmapCount = 3;
  const Loaded loaded = Load(doc, fork);
  EXPECT_EQ(loaded.result, 0);
  EXPECT_TRUE(loaded.sink.messages.empty());
  EXPECT_EQ(doc.BitmapCount, 0);
  EXPECT_EQ(doc.ClutCount, 0);
  EXPECT_EQ(doc.CastBitmapCount, 0);
}

TEST(LoadResFile, MapLengthUsesItsLow16Bits) {
  Bytes fork = BuildResourceFork({Bitd(1), Vwcr(1)});
  SetBE32(fork, 12, 0x00010000u + ReadBE32(fork, 12));
  ViewerDocument doc;
  EXPECT_EQ(Load(doc, fork).result, 1);
  EXPECT_EQ(doc.BitmapCount, 1);
}

// A map cut off by the end of the file indexes only the entries read whole;
// nothing is made up for the missing bytes, and the reason says so.
TEST(LoadResFile, AMapCutOffByTheFileEndIndexesOnlyWholeEntries) {
  const std::vector<Resource> resources{Vwcr(2), Bitd(7), Bitd(3)};
  const Bytes fork = BuildResourceFork(resources);
  // Cut the file after the ID of the last reference entry: its attributes,
  // data offset and reserved word are missing.
  const Bytes cut(fork.begin(), fork.end() - 10);
  ViewerDocument doc;
  const Loaded loaded = Load(doc, cut);
  ASSERT_EQ(loaded.result, 1);
  EXPECT_EQ(Entries(doc.hBitmapIndex), (std::vector<Entry>{{7, DataOffsets(resources)[1]}}));
  EXPECT_EQ(loaded.sink.messages.size(), 1u);  // the count warning
  EXPECT_EQ(doc.Result, Outcome::Partial);
  EXPECT_NE(doc.Reason.find("the cast lists 2 bitmaps, the file holds 1"), std::string::npos)
      << doc.Reason;
  EXPECT_NE(doc.Reason.find("cut off by the end of the file"), std::string::npos) << doc.Reason;

  // A map length beyond the file: the map there is whole, so all is indexed.
  Bytes longer = fork;
  SetBE32(longer, 12, ReadBE32(fork, 12) + 300);
  ViewerDocument doc2;
  EXPECT_EQ(Load(doc2, longer).result, 1);
  EXPECT_EQ(doc2.BitmapCount, 2);
  EXPECT_EQ(doc2.Result, Outcome::Done);
}

// Lists that reach outside the map are cut at its end: only the entries that
// were read whole are indexed.
TEST(LoadResFile, ListsOutsideTheMapAreCut) {
  const std::vector<Resource> resources{Vwcr(2), Bitd(7), Bitd(3)};
  const Bytes fork = BuildResourceFork(resources);
  struct Case {
    const char* name;
    std::size_t at;  // patched 16-bit field
    std::uint16_t value;
    std::int16_t result;
    std::int16_t bitmaps;
  };
  const std::vector<Case> cases{
      // BITD is the last list in the map; 9 more entries would lie beyond it.
      {"count beyond the map", TypeEntry(fork, 1) + 4, 10, 1, 2},
      {"list offset beyond the map", TypeEntry(fork, 1) + 6, 0xFFF0, 1, 0},
      // The list starts 6 bytes before the end of the map: no whole entry.
      {"list straddles the end", TypeEntry(fork, 1) + 6,
       static_cast<std::uint16_t>(ReadBE32(fork, 12) - 28 - 6), 1, 0},
      {"type list offset beyond the map", MapOffset(fork) + 24, 0xFFFE, 0, 0},
      {"type count beyond the map", TypeListOffset(fork), 0x2000, 1, 2},
      {"cast list beyond the map", TypeEntry(fork, 0) + 6, 0xFFF0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = fork;
    SetBE16(bytes, c.at, c.value);
    ViewerDocument doc;
    const Loaded loaded = Load(doc, bytes);
    EXPECT_EQ(loaded.result, c.result);
    EXPECT_EQ(doc.BitmapCount, c.bitmaps);
    if (loaded.result == 1) {
      EXPECT_EQ(doc.hBitmapIndex.size(), std::size_t(c.bitmaps) * kIndexEntrySize);
      for (const Entry& e : Entries(doc.hBitmapIndex)) EXPECT_LT(e.offset, bytes.size());
    }
  }
}

TEST(LoadResFile, CastDataIsWhatTheFileHolds) {
  const std::vector<Resource> resources{Bitd(1), Vwcr(1)};
  Bytes fork = BuildResourceFork(resources);
  const std::uint32_t cast = DataOffsets(resources)[1];
  SetBE32(fork, cast, 0xFFFFFFF0u);
  ViewerDocument doc;
  ASSERT_EQ(Load(doc, fork).result, 1);
  // Everything from the cast data to the end of the file, and no more.
  EXPECT_EQ(doc.CastDataSize, fork.size() - cast - 4);
  EXPECT_EQ(doc.hCastData.size(), doc.CastDataSize);
  EXPECT_EQ(doc.CastBitmapCount, CountBitmapRecords(doc.hCastData.bytes()));

  // A length word cut off by the end of the file leaves no cast data.
  Bytes cutWord = BuildResourceFork(resources);
  const std::uint32_t dataOffset = static_cast<std::uint32_t>(cutWord.size() - 2 - 256);
  const std::size_t castReference = TypeEntry(cutWord, 2) + 12;  // after BITD's one entry
  ASSERT_EQ(ReadBE24(cutWord, castReference + 5), cast - 256);
  SetBE16(cutWord, castReference + 5, static_cast<std::uint16_t>(dataOffset >> 8));
  cutWord[castReference + 7] = static_cast<std::uint8_t>(dataOffset);
  ViewerDocument doc2;
  const Loaded loaded = Load(doc2, cutWord);
  EXPECT_EQ(loaded.result, 1);
  EXPECT_EQ(doc2.CastDataSize, 0u);
  EXPECT_EQ(doc2.CastBitmapCount, 0);
  EXPECT_EQ(loaded.sink.messages, std::vector<RecordedMessage>{kCountWarning});
}

TEST(LoadResFile, ReloadReplacesTheIndexes) {
  ViewerDocument doc;
  ASSERT_EQ(Load(doc, BuildResourceFork({Bitd(1), Bitd(2), Clut(3), Vwcr(2)})).result, 1);
  ASSERT_EQ(Load(doc, BuildResourceFork({Bitd(9), Vwcr(1)})).result, 1);
  EXPECT_EQ(Ids(doc.hBitmapIndex), std::vector<std::uint16_t>{9});
  EXPECT_EQ(doc.ClutCount, 0);
  EXPECT_FALSE(doc.hClutIndex.present());
  EXPECT_EQ(doc.CastBitmapCount, 1);
}

// Every truncation of a valid movie loads or fails cleanly, and what loads is
// self-consistent and safe to step through.
TEST(LoadResFile, EveryPrefixOfAMovie) {
  const Bytes fork = BuildResourceFork({
      {"VWCR", 1024,
       CastData({OtherRecord(0), BitmapRecord(16, 4, 2), OtherRecord(30),
                 BitmapRecord(12, 3, 2, 8, -2), BitmapRecord(5, 5, 2, 4, 3)})},
      Bitd(1030, 40),
      Clut(1028),
      Bitd(1025, 12),
      Vwcr(0, 1025),
      {"STR ", 5, Bytes(6, 'a')},
  });
  ViewerDocument doc;  // one document across all loads, as in the viewer
  std::size_t loadedCount = 0;
  for (std::size_t length = 0; length <= fork.size(); ++length) {
    SCOPED_TRACE(length);
    const Bytes prefix(fork.begin(), fork.begin() + static_cast<std::ptrdiff_t>(length));
    const Loaded loaded = Load(doc, prefix);
    for (const RecordedMessage& m : loaded.sink.messages) EXPECT_EQ(m, kCountWarning);
    EXPECT_EQ(doc.MovieLoaded(), loaded.result == 1);
    if (loaded.result != 1) continue;
    ++loadedCount;
    EXPECT_EQ(doc.CurIndex, 0);
    EXPECT_EQ(doc.hBitmapIndex.size(), std::size_t(doc.BitmapCount) * kIndexEntrySize);
    EXPECT_EQ(doc.hClutIndex.size(), std::size_t(doc.ClutCount) * kIndexEntrySize);
    EXPECT_EQ(doc.hCastData.size(), doc.CastDataSize);
    EXPECT_LE(doc.CastDataSize, length);
    EXPECT_EQ(doc.CastBitmapCount, CountBitmapRecords(doc.hCastData.bytes()));
    for (std::int16_t n = 0; n <= doc.BitmapCount; ++n) GetCastInfo(doc, n);
  }
  EXPECT_GT(loadedCount, 0u);
  ASSERT_EQ(Load(doc, fork).result, 1);
  EXPECT_EQ(Ids(doc.hBitmapIndex), (std::vector<std::uint16_t>{1025, 1030}));
  EXPECT_EQ(doc.CastBitmapCount, 3);
}

// The fuzzer's seeds are only worth having when they reach the decoders.
TEST(LoadResFile, SeedMoviesLoadWithMatchingCounts) {
  for (const fixtures::SeedMovie& movie : fixtures::MacSeedMovies()) {
    SCOPED_TRACE(movie.name);
    ViewerDocument doc;
    const Loaded loaded = Load(doc, movie.bytes);
    EXPECT_EQ(loaded.result, 1);
    EXPECT_TRUE(loaded.sink.messages.empty());
    EXPECT_GT(doc.BitmapCount, 0);
  }
}

}  // namespace
}  // namespace vexil
