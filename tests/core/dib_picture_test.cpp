/*
 * Turns bitmap records and their BITD data into DIB headers, colour tables and pixel rows, and
 * checks the result byte by byte. The Movie fixture writes a resource fork to a temporary file and
 * loads it into a ViewerDocument; its Build then sets CurIndex and calls MakeDIBPicture. Builds on
 * one Movie share the document, so a test can see whether a failed build removes the earlier
 * picture or leaves it. The choice of decoder is tested by itself, without a file.
 */
#include "macmovie/dib_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/byte_order.h"
#include "document/index_entry.h"
#include "fixtures/recording_sink.h"
#include "fixtures/resource_fork_builder.h"
#include "fixtures/temp_file.h"
#include "macmovie/resource_index.h"

namespace vexil {
namespace {

using fixtures::BitmapRecord;
using fixtures::Bytes;
using fixtures::RecordedMessage;
using fixtures::RecordingSink;

// One row of the decoder table: n is the stored length and size the unpacked length it is held
// against.
struct ChoiceCase {
  std::int16_t depth;
  std::uint32_t n, size;
  BitdDecoder decoder;  // nullptr: the message instead
  std::string_view message;
};

TEST(ChooseDecoder, ByDepthAndStoredLength) {
  // At depths 1, 8 and 32 a stored length below the size means packed, and one equal or longer
  // means raw. Depth 16 is raw only on an exact match, so 170 against 168 is still packed. In the
  // negative-height row 20 * -3 = -60 wraps to 4294967236, and 5000 is below that, hence packed.
  const std::vector<ChoiceCase> cases{
      {1, 99, 100, Unpack1Packed, {}},
      {1, 100, 100, Unpack1Raw, {}},
      {1, 101, 100, Unpack1Raw, {}},
      {4, 99, 100, Unpack4Packed, {}},
      {4, 100, 100, nullptr, "4ﾋﾞｯﾄ非圧縮はまだ実装していません。"},
      {8, 199, 200, Unpack8Packed, {}},
      {8, 200, 200, Unpack8Raw, {}},
      {16, 168, 168, Unpack16Raw, {}},
      {16, 170, 168, Unpack16Packed, {}},
      {16, 100, 168, Unpack16Packed, {}},
      {32, 319, 320, Unpack32Packed, {}},
      {32, 323, 320, Unpack32Raw, {}},
      // A negative height makes the size a huge unsigned number.
      {8, 5000, static_cast<std::uint32_t>(std::int32_t{20} * -3), Unpack8Packed, {}},
      {2, 24, 24, nullptr, "16,256,32K,1670万色以外は表示できません"},
      {24, 24, 24, nullptr, "16,256,32K,1670万色以外は表示できません"},
      {0, 24, 24, nullptr, "16,256,32K,1670万色以外は表示できません"},
  };
  for (const ChoiceCase& c : cases) {
    const DecoderChoice got = ChooseDecoder(c.depth, c.n, c.size);
    EXPECT_EQ(got.decoder, c.decoder) << c.depth << " " << c.n << " " << c.size;
    EXPECT_EQ(got.message, c.message) << c.depth;
  }
}

// The record need not describe a bitmap: one test pairs a BITD with another kind of record.
struct Bitmap {
  fixtures::CastRecord record;
  Bytes data;
};

// A loaded movie with one BITD per bitmap (IDs in order) and optional
// palettes.
struct Movie {
  explicit Movie(const std::vector<Bitmap>& bitmaps, std::vector<fixtures::Resource> extra = {}) {
    std::vector<fixtures::CastRecord> records;
    std::vector<fixtures::Resource> resources;
    // Record k and BITD k + 1 belong together, so position 0 is resource ID 1.
    for (std::size_t k = 0; k < bitmaps.size(); ++k) {
      records.push_back(bitmaps[k].record);
      resources.push_back({"BITD", static_cast<std::int16_t>(k + 1), bitmaps[k].data});
    }
    resources.push_back({"VWCR", 1024, fixtures::CastData(records)});
    resources.insert(resources.end(), extra.begin(), extra.end());
    file = std::make_unique<fixtures::TempFile>(fixtures::BuildResourceFork(resources));
    // EXPECT, because ASSERT returns from the function and cannot be used in a constructor.
    EXPECT_EQ(LoadResFile(doc, file->path(), sink), 1);
    // Messages from loading are dropped, so the tests compare just those of the builds.
    sink.messages.clear();
  }
  // Returns what MakeDIBPicture returns: 1 for a picture, 0 for none.
  std::int16_t Build(std::int16_t position) {
    doc.CurIndex = position;
    return MakeDIBPicture(doc, file->path(), sink);
  }
  ViewerDocument doc;
  RecordingSink sink;
  // Held as long as the fixture, since Build passes its path to MakeDIBPicture again.
  std::unique_ptr<fixtures::TempFile> file;
};

TEST(MakeDIBPicture, BuildsHeaderTableAndRows) {
  Movie movie({
      {BitmapRecord(3, 2, 4, 8, -2), {1, 2, 3, 9, 4, 5, 6, 9}},
      {BitmapRecord(2, 1, 4, 16), {0x7C, 0x00, 0x00, 0x1F}},
      {BitmapRecord(1, 1, 4, 32), {0, 0x11, 0x22, 0x33}},
      {BitmapRecord(9, 1, 2), {0xFF, 0x80}},
  });
  ASSERT_EQ(movie.Build(0), 1);
  const auto h = movie.doc.hDibHeader.bytes();
  // 40 bytes of header and 256 colours of 4 bytes.
  ASSERT_EQ(h.size(), 1064u);
  EXPECT_EQ(ReadLE32(h, 0), 40u);
  EXPECT_EQ(ReadLE32(h, 4), 3u);
  EXPECT_EQ(ReadLE32(h, 8), 2u);
  EXPECT_EQ(ReadLE16(h, 12), 1);
  EXPECT_EQ(ReadLE16(h, 14), 8);
  for (std::size_t off = 16; off < 40; off += 4) EXPECT_EQ(ReadLE32(h, off), 0u) << off;
  EXPECT_EQ(ReadLE32(h, 40), 0x00FFFFFFu);  // grey ramp: entry 0 white
  EXPECT_EQ(movie.doc.hDibBits.size(), 8u);
  // DIB rows run bottom up, so the second stored row comes first; the fourth byte of each row is
  // padding and is carried along.
  EXPECT_EQ(Bytes(movie.doc.hDibBits.bytes().begin(), movie.doc.hDibBits.bytes().end()),
            (Bytes{4, 5, 6, 9, 1, 2, 3, 9}));

  // Both 16 and 32 bit pictures come out as 24 bit, which has no colour table.
  for (std::int16_t position : {1, 2}) {
    ASSERT_EQ(movie.Build(position), 1);
    EXPECT_EQ(movie.doc.hDibHeader.size(), 40u);
    EXPECT_EQ(ReadLE16(movie.doc.hDibHeader.bytes(), 14), 24);
  }
  // This is the 32 bit picture, built last: 0, 11, 22, 33 loses its leading byte, turns to blue,
  // green, red, and gets one zero to fill the row to 4 bytes.
  EXPECT_EQ(Bytes(movie.doc.hDibBits.bytes().begin(), movie.doc.hDibBits.bytes().end()),
            (Bytes{0x33, 0x22, 0x11, 0}));

  ASSERT_EQ(movie.Build(3), 1);  // a 24-byte record: 1 bit
  // 40 bytes of header and two colours, white for a clear bit and black for a set one.
  EXPECT_EQ(movie.doc.hDibHeader.size(), 48u);
  EXPECT_EQ(ReadLE32(movie.doc.hDibHeader.bytes(), 40), 0x00FFFFFFu);
  EXPECT_EQ(ReadLE32(movie.doc.hDibHeader.bytes(), 44), 0u);
  EXPECT_TRUE(movie.sink.messages.empty());
}

TEST(MakeDIBPicture, UnsupportedBitmapsShowTheirMessageAndLeaveNoHeader) {
  Movie movie({
      {BitmapRecord(16, 6, 8, 4), Bytes(48, 0)},  // uncompressed 4-bit
      {BitmapRecord(16, 6, 4, 2), Bytes(24, 0)},  // depth 2
      {BitmapRecord(4, 1, 4, 8, -2), Bytes(4, 0)},
  });
  // A good picture comes first, so that the header missing after position 0 was removed, not just
  // never made.
  ASSERT_EQ(movie.Build(2), 1);
  for (std::int16_t position : {0, 1}) {
    EXPECT_EQ(movie.Build(position), 0);
    EXPECT_FALSE(movie.doc.hDibHeader.present());
  }
  const std::vector<RecordedMessage> want{
      {"4ﾋﾞｯﾄ非圧縮はまだ実装していません。", "MakeDIBPicture", MessageStyle::Ok},
      {"16,256,32K,1670万色以外は表示できません", "MakeDIBPicture", MessageStyle::Ok}};
  EXPECT_EQ(movie.sink.messages, want);
}

TEST(MakeDIBPicture, PositionsWithoutAnEntryOrRecord) {
  // Two BITD resources but one bitmap record.
  Movie movie({{BitmapRecord(4, 1, 4, 8, -2), Bytes(4, 7)}, {fixtures::OtherRecord(10), {1}}});
  // The count follows the BITD resources, not the bitmap records.
  ASSERT_EQ(movie.doc.BitmapCount, 2);
  ASSERT_EQ(movie.Build(0), 1);
  // No cast record: the picture stays as it was.
  EXPECT_EQ(movie.Build(1), 0);
  EXPECT_TRUE(movie.doc.PicturePresent());
  // No index entry: the header goes.
  for (std::int16_t position : {2, -1}) {
    // Built anew in each round, so there is a header to lose.
    ASSERT_EQ(movie.Build(0), 1);
    EXPECT_EQ(movie.Build(position), 0);
    EXPECT_FALSE(movie.doc.hDibHeader.present());
  }
  EXPECT_TRUE(movie.sink.messages.empty());
}

TEST(MakeDIBPicture, ALengthThatCannotBeReadWholeEndsTheBuild) {
  Movie movie({{BitmapRecord(4, 1, 4, 8, -2), Bytes(4, 7)}});
  const std::uintmax_t size = std::filesystem::file_size(movie.file->path());
  // Two bytes left of the four-byte length, none left, and a start well past the end.
  for (std::uintmax_t offset : {size - 2, size, size + 100}) {
    PutIndexEntry(movie.doc.hBitmapIndex, 0,
                  IndexEntry::Make(1, static_cast<std::uint32_t>(offset)));
    EXPECT_EQ(movie.Build(0), 0) << offset;
    EXPECT_FALSE(movie.doc.hDibHeader.present());
  }
}

TEST(MakeDIBPicture, AFileThatIsNoResourceForkChangesNothing) {
  Movie movie({{BitmapRecord(4, 1, 4, 8, -2), Bytes(4, 7)}});
  ASSERT_EQ(movie.Build(0), 1);
  // Eight bytes, fewer than the 16 of a resource fork header.
  const Bytes notAFork{0, 0, 1, 1, 0, 0, 0, 0};
  fixtures::TempFile other(notAFork);
  movie.doc.CurIndex = 0;
  EXPECT_EQ(MakeDIBPicture(movie.doc, other.path(), movie.sink), 0);
  EXPECT_EQ(MakeDIBPicture(movie.doc, other.path() + ".missing", movie.sink), 0);
  EXPECT_TRUE(movie.doc.PicturePresent());
}

TEST(MakeDIBPicture, ANegativeHeightFailsInItsDecoder) {
  // Top below bottom: the height is -3, the size huge, the packed decoder
  // refuses the picture.
  Movie movie({{BitmapRecord(4, -3, 4, 8, -2), Bytes(12, 7)}});
  EXPECT_EQ(movie.Build(0), 0);
  EXPECT_FALSE(movie.doc.hDibHeader.present());
  EXPECT_FALSE(movie.doc.hDibBits.present());
}

}  // namespace
}  // namespace vexil
