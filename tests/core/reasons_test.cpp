// The reason and outcome beside the readers' and builders' answers: what a
// person is told about a file that cannot be loaded or a picture that cannot
// be built, and the counts that tell a cut movie from a whole one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/byte_order.h"
#include "fixtures/recording_sink.h"
#include "fixtures/resource_fork_builder.h"
#include "fixtures/riff_builder.h"
#include "fixtures/temp_file.h"
#include "macmovie/dib_picture.h"
#include "macmovie/resource_index.h"
#include "riffmovie/mmm_picture.h"
#include "riffmovie/riff_index.h"
#include "viewer/stepping.h"

namespace vexil {
namespace {

using fixtures::BitmapRecord;
using fixtures::Bytes;
using fixtures::CastChunk;
using fixtures::DibChunk;
using fixtures::Resource;
using fixtures::RiffMovie;
using fixtures::TempFile;

bool Says(const ViewerDocument& doc, const std::string& words) {
  return doc.Reason.find(words) != std::string::npos;
}

Bytes Fork(const std::vector<Resource>& resources) {
  return fixtures::BuildResourceFork(resources);
}

Resource Vwcr(int bitmaps) {
  std::vector<fixtures::CastRecord> records;
  for (int k = 0; k < bitmaps; ++k) records.push_back(BitmapRecord(8, 2, 8, 8, -2));
  return {"VWCR", 1024, fixtures::CastData(records)};
}

Resource Bitd(std::int16_t id) {
  return {"BITD", id, Bytes(16, 0x22)};
}

struct LoadCase {
  const char* name;
  Bytes bytes;
  std::int16_t result;
  Outcome outcome;
  std::string words;
};

struct Loaded {
  std::int16_t result;
  ViewerDocument doc;
};

void ExpectLoads(const std::vector<LoadCase>& cases, bool riff) {
  for (const LoadCase& c : cases) {
    TempFile file(c.bytes, riff ? "MOVIE.MMM" : "movie.vwm");
    ViewerDocument doc;
    fixtures::RecordingSink sink;
    const std::int16_t result =
        riff ? LoadMMMFile(doc, file.path(), sink) : LoadResFile(doc, file.path(), sink);
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(doc.Result, c.outcome) << c.name << ": " << doc.Reason;
    EXPECT_TRUE(Says(doc, c.words)) << c.name << ": " << doc.Reason;
    EXPECT_EQ(doc.Reason.find("movie.vwm"), std::string::npos) << "no file name in the reason";
  }
}

TEST(LoadReasons, ResourceForks) {
  const Bytes whole = Fork({Vwcr(2), Bitd(1), Bitd(2)});
  // The map's length word (header bytes 12 to 15) made smaller: the BITD
  // reference list, last in the map, is cut by the stated length.
  Bytes shorterMap = whole;
  shorterMap[15] = static_cast<std::uint8_t>(shorterMap[15] - 12);
  Bytes tinyMap = whole;
  tinyMap[14] = 0;
  tinyMap[15] = 16;
  Bytes notAFork = whole;
  notAFork[2] = 0;
  const std::vector<LoadCase> cases{
      {"whole", whole, 1, Outcome::Done, ""},
      {"empty", {}, 0, Outcome::NotThisKind, "empty"},
      {"short", Bytes(10, 0), 0, Outcome::NotThisKind, "too short"},
      {"no data at 256", notAFork, 0, Outcome::NotThisKind, "not a Director resource fork"},
      {"cast data without bitmaps", Fork({Vwcr(0)}), 0, Outcome::NoBitmaps,
       "the movie holds no bitmaps"},
      {"bitmaps without cast data", Fork({Bitd(1)}), 0, Outcome::Damaged, "no VWCR"},
      {"another resource fork", Fork({{"ICN#", 1, Bytes(4, 0)}}), 0, Outcome::NotThisKind,
       "without Director cast data"},
      {"map cut by the file end", Bytes(whole.begin(), whole.end() - 30), 0, Outcome::Damaged,
       "cut off by the end of the file"},
      {"map too short for its type list", tinyMap, 0, Outcome::Damaged,
       "the resource map's stated length (16 bytes) cuts off its type list"},
      {"map length byte changed", shorterMap, 1, Outcome::Partial,
       "the cast lists 2 bitmaps, the file holds 1: its BITD list declares 2 entries but the "
       "resource map's stated length"},
  };
  ExpectLoads(cases, false);
}

TEST(LoadReasons, RiffMovies) {
  const RiffMovie three{.chunks = {CastChunk({BitmapRecord(4, 1, 4, 8), BitmapRecord(4, 1, 4, 8),
                                              BitmapRecord(4, 1, 4, 8)}),
                                   DibChunk(1, {.width = 4, .height = 1}, Bytes(4, 1)),
                                   DibChunk(2, {.width = 4, .height = 1}, Bytes(4, 2)),
                                   DibChunk(3, {.width = 4, .height = 1}, Bytes(4, 3))}};
  const Bytes whole = fixtures::BuildRiffMovie(three);
  // Cut where the second picture's chunk begins, as a copy stopped between chunks.
  const std::uint32_t second = fixtures::ChunkOffsets(three)[2];
  const Bytes cutAtChunk(whole.begin(), whole.begin() + second);
  const std::string missing = std::to_string(whole.size() - second);
  Bytes otherForm = whole;
  otherForm[8] = 'A';
  otherForm[9] = 'V';
  otherForm[10] = 'I';
  otherForm[11] = ' ';
  Bytes cutId = fixtures::BuildRiffMovie({.chunks = {CastChunk({}), DibChunk(1, {}, {})}});
  cutId.resize(cutId.size() - 44);  // the last chunk keeps its header and 2 bytes of its ID
  const std::vector<LoadCase> cases{
      {"whole", whole, 1, Outcome::Done, ""},
      {"empty", {}, 0, Outcome::NotThisKind, "empty"},
      {"not RIFF", Bytes(64, 'x'), 0, Outcome::NotThisKind, "not a RIFF file"},
      {"another form", otherForm, 0, Outcome::NotThisKind, "form \"AVI\", not a Director movie"},
      {"no pictures", fixtures::BuildRiffMovie({.chunks = {CastChunk({})}}), 0, Outcome::NoBitmaps,
       "the movie holds no bitmaps"},
      {"cut at a chunk boundary", cutAtChunk, 1, Outcome::Partial,
       "the cast lists 3 bitmaps, the file holds 1: the file ends " + missing +
           " bytes before the end its RIFF header declares"},
      {"picture ID cut off", cutId, 0, Outcome::Damaged, "DIB chunk at byte"},
  };
  ExpectLoads(cases, true);
}

TEST(LoadReasons, FilesThatCannotBeOpenedGiveTheSystemsWords) {
  const fixtures::TempDir dir;
  const std::string missing = (dir.path() / "gone.vwm").string();
  for (bool riff : {false, true}) {
    ViewerDocument doc;
    fixtures::RecordingSink sink;
    const std::int16_t result =
        riff ? LoadMMMFile(doc, missing, sink) : LoadResFile(doc, missing, sink);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(doc.Result, Outcome::CannotRead);
    EXPECT_EQ(doc.Reason, "No such file or directory");

    ViewerDocument folder;
    const std::int16_t folderResult = riff ? LoadMMMFile(folder, dir.path().string(), sink)
                                           : LoadResFile(folder, dir.path().string(), sink);
    EXPECT_EQ(folderResult, 0);
    EXPECT_EQ(folder.Result, Outcome::CannotRead);
    EXPECT_EQ(folder.Reason, "Is a directory");
  }
}

// A load that follows a failed one starts with no reason left over.
TEST(LoadReasons, ASuccessfulLoadClearsTheLastReason) {
  TempFile good(Fork({Vwcr(1), Bitd(1)}));
  ViewerDocument doc;
  fixtures::RecordingSink sink;
  EXPECT_EQ(LoadResFile(doc, "/nonexistent/movie.vwm", sink), 0);
  EXPECT_FALSE(doc.Reason.empty());
  EXPECT_EQ(LoadResFile(doc, good.path(), sink), 1);
  EXPECT_EQ(doc.Result, Outcome::Done);
  EXPECT_TRUE(doc.Reason.empty());
}

// Pictures that their stored bytes cannot produce are refused instead of
// being filled with zeros; a partial last row is still padded.
TEST(BuildReasons, MacintoshPicturesBoundedByTheirStoredBytes) {
  struct Case {
    const char* name;
    fixtures::CastRecord record;
    Bytes stored;
    std::int16_t result;
    Outcome outcome;
    std::string words;
  };
  const std::vector<Case> cases{
      // 4000 x 4000 at 32 bits from a 2-byte PackBits stream.
      {"packed, far too large",
       BitmapRecord(4000, 4000, 16000, 32),
       {0x81, 0x00},
       0,
       Outcome::Refused,
       "cannot come from 2 stored bytes"},
      // 1-bit rows 2 bytes long for a picture 30000 pixels wide.
      {"raw, far too wide", BitmapRecord(30000, 200, 2, 0), Bytes(400, 0x55), 0, Outcome::Refused,
       "cannot come from 400 stored bytes"},
      {"unsupported depth", BitmapRecord(8, 2, 8, 2), Bytes(16, 0), 0, Outcome::Unsupported,
       "pictures of 2 bits are not supported"},
      {"uncompressed 4 bits", BitmapRecord(8, 2, 4, 4), Bytes(8, 0), 0, Outcome::Unsupported,
       "4-bit pictures stored uncompressed"},
      {"fits", BitmapRecord(8, 2, 8, 8, -2), Bytes(16, 3), 1, Outcome::Done, ""},
  };
  for (const Case& c : cases) {
    TempFile file(Fork({{"VWCR", 1024, fixtures::CastData({c.record})}, {"BITD", 1, c.stored}}));
    ViewerDocument doc;
    fixtures::RecordingSink sink;
    ASSERT_EQ(LoadResFile(doc, file.path(), sink), 1) << c.name;
    EXPECT_EQ(MakeDIBPicture(doc, file.path(), sink), c.result) << c.name;
    EXPECT_EQ(doc.Result, c.outcome) << c.name << ": " << doc.Reason;
    EXPECT_TRUE(Says(doc, c.words)) << c.name << ": " << doc.Reason;
    EXPECT_EQ(doc.PicturePresent(), c.result == 1) << c.name;
  }
}

TEST(BuildReasons, RawRowsCutOffByTheFileEnd) {
  // 8-bit raw rows of 8 bytes, 4 rows, loaded from the whole movie and built
  // from copies that end inside the last row (padded) or two rows early
  // (refused). The stored count still claims all 32 bytes.
  const Bytes fork = Fork({{"VWCR", 1024, fixtures::CastData({BitmapRecord(8, 4, 8, 8, -2)})},
                           {"BITD", 1, Bytes(32, 9)}});
  TempFile whole(fork);
  ViewerDocument doc;
  fixtures::RecordingSink sink;
  ASSERT_EQ(LoadResFile(doc, whole.path(), sink), 1);
  // The picture's data follows the cast data, each after its 4-byte length.
  const std::size_t pixelsAt = 256 + 4 + doc.CastDataSize + 4;
  for (std::size_t cut : {std::size_t{3}, std::size_t{16}}) {
    TempFile file(
        Bytes(fork.begin(), fork.begin() + static_cast<std::ptrdiff_t>(pixelsAt + 32 - cut)));
    MovieFile movie(MovieSource(file.path()));
    const std::int16_t result = MakeDIBPicture(doc, movie, sink);
    if (cut == 3) {
      EXPECT_EQ(result, 1);
      ASSERT_TRUE(doc.PicturePresent());
      EXPECT_EQ(doc.hDibBits.bytes()[0], 9);  // bottom row first: the cut row
      EXPECT_EQ(doc.hDibBits.bytes()[7], 0);
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(doc.Result, Outcome::Damaged);
      EXPECT_TRUE(Says(doc, "16 of 32 bytes are there")) << doc.Reason;
    }
  }
}

// A stored header whose rows are far longer than the stored bits is refused;
// like rows cut off by the file end, the new header stays and the bits go,
// so the picture is not present and cannot be saved.
TEST(BuildReasons, RiffHeadersAskingForMoreRowsThanStored) {
  struct Case {
    const char* name;
    fixtures::DibHeader header;
    std::size_t bits;
    std::int16_t result;
  };
  const std::vector<Case> cases{
      {"as stored", {.width = 8, .height = 4}, 32, 1},
      {"last row short", {.width = 8, .height = 4}, 26, 1},
      {"hostile height", {.width = 8, .height = 9000}, 32, 0},
      {"hostile negative height", {.width = 8, .height = -9000}, 32, 0},
      {"9300 x 9000 x 32", {.width = 9300, .height = 9000, .bitCount = 32}, 32, 0},
      // One row, but one far longer than the bits: not a partial last row.
      {"hostile width", {.width = 100000000, .height = 1, .bitCount = 32}, 32, 0},
      // Row times height beyond 64 bits: refused, not overflowed.
      {"hostile bit count", {.width = 2000000000, .height = 2000000000, .bitCount = 65535}, 32, 0},
      {"compressed streams are taken as stored",
       {.width = 800, .height = 800, .compression = 1},
       32,
       1},
  };
  for (const Case& c : cases) {
    const RiffMovie description{
        .chunks = {CastChunk({BitmapRecord(8, 4, 8, 8)}), DibChunk(1, c.header, Bytes(c.bits, 5))}};
    TempFile file(fixtures::BuildRiffMovie(description), "MOVIE.MMM");
    ViewerDocument doc;
    fixtures::RecordingSink sink;
    ASSERT_EQ(LoadMMMFile(doc, file.path(), sink), 1) << c.name;
    EXPECT_EQ(MakeMMMPicture(doc, file.path()), c.result) << c.name;
    EXPECT_EQ(doc.PicturePresent(), c.result == 1) << c.name;
    if (c.result == 0) {
      EXPECT_EQ(doc.Result, Outcome::Refused) << c.name;
      EXPECT_TRUE(Says(doc, "of rows, the movie stores 32")) << c.name << ": " << doc.Reason;
    }
  }
}

// Rows cut off by the end of the file leave the new header without bits: the
// picture is not present, and Save As, which could only fail, is not offered.
TEST(BuildReasons, RiffRowsCutOffGraySaveAs) {
  const RiffMovie description{.chunks = {CastChunk({BitmapRecord(4, 2, 4, 8)}),
                                         DibChunk(1, {.width = 4, .height = 2}, Bytes(8, 1))}};
  Bytes bytes = fixtures::BuildRiffMovie(description);
  bytes.resize(bytes.size() - 3);
  TempFile file(bytes, "CUT.MMM");
  ViewerDocument doc;
  fixtures::RecordingSink sink;
  ASSERT_EQ(LoadMMMFile(doc, file.path(), sink), 1);
  EXPECT_EQ(MakeMMMPicture(doc, file.path()), 0);
  EXPECT_EQ(doc.Result, Outcome::Damaged);
  EXPECT_TRUE(Says(doc, "rows are cut off by the end of the file")) << doc.Reason;
  EXPECT_TRUE(doc.hDibHeader.present());
  EXPECT_FALSE(doc.hDibBits.present());
  EXPECT_EQ(WMInitMenuPopup(doc).fileSaveAs, MenuEnable::Grayed);
}

}  // namespace
}  // namespace vexil
