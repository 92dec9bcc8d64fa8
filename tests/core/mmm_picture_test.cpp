/*
 * Checks how MakeMMMPicture turns one DIB chunk of a RIFF movie into a header block and a bits
 * block in the document. LoadMMMFile must run first to fill the index; the picture is then chosen
 * through CurIndex, and the file is opened again for its bytes. The header comes from the chunk,
 * while the cast record's depth decides the size of the colour table and whether Macintosh rows
 * are rearranged. A refusal made before anything is replaced keeps the old picture, but a file
 * that ends while the rows are read leaves the new header without bits. The last test compares
 * whole pictures with BMP files on disk.
 */
#include "riffmovie/mmm_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "document/byte_order.h"
#include "fixtures/recording_sink.h"
#include "fixtures/riff_builder.h"
#include "fixtures/temp_file.h"
#include "riffmovie/riff_index.h"

namespace vexil {
namespace {

using fixtures::BitmapRecord;
using fixtures::Bytes;
using fixtures::CastChunk;
using fixtures::DibChunk;
using fixtures::DibHeader;
using fixtures::RawChunk;
using fixtures::RiffChunk;
using fixtures::RiffMovie;

// A RIFF movie on disk, loaded into a document.
struct Movie {
  // The file is written in the initialiser list and loaded in the body. The result is kept in a
  // member so that a test can check it for itself.
  explicit Movie(const RiffMovie& movie) : file(fixtures::BuildRiffMovie(movie), "MOVIE.MMM") {
    fixtures::RecordingSink sink;
    loaded = LoadMMMFile(doc, file.path(), sink);
  }
  std::int16_t Build(std::int16_t index) {
    doc.CurIndex = index;
    return MakeMMMPicture(doc, file.path());
  }
  // The file has to stay on disk as long as the document is used, because each Build opens it by
  // its path.
  fixtures::TempFile file;
  ViewerDocument doc;
  std::int16_t loaded = 0;
};

// Neighbouring bytes differ by 7 and the first is 1, not 0, so bytes that are shifted, swapped or
// left at zero show up in a comparison.
Bytes Ramp(std::size_t n) {
  Bytes out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return out;
}

TEST(MakeMMMPicture, TakesTheStoredHeaderAndRows) {
  // The fields that should be cleared get values other than zero, since otherwise a header copied
  // unchanged would pass.
  const DibHeader header{.width = 4,
                         .height = 2,
                         .sizeImage = 99,
                         .xPelsPerMeter = 5,
                         .yPelsPerMeter = 6,
                         .clrUsed = 7,
                         .clrImportant = 8};
  Movie movie({.chunks = {CastChunk({BitmapRecord(4, 2, 4, 8), BitmapRecord(4, 2, 4, 8)}),
                          DibChunk(1, header, Ramp(8))}});
  ASSERT_EQ(movie.loaded, 1);
  // Uncompressed: size, resolution and colour counts cleared.
  ASSERT_EQ(movie.Build(0), 1);
  ASSERT_TRUE(movie.doc.PicturePresent());
  EXPECT_EQ(movie.doc.hDibHeader.size(), 40u + 4 * 256);
  Bytes expected = fixtures::InfoHeaderBytes(header);
  // From byte 20 on, the header holds the image size, the two resolutions and the two colour
  // counts. The fields before that, such as width, height and depth, must come through as stored.
  std::fill(expected.begin() + 20, expected.end(), 0);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), movie.doc.hDibHeader.data()));
  EXPECT_EQ(Bytes(movie.doc.hDibBits.bytes().begin(), movie.doc.hDibBits.bytes().end()), Ramp(8));
}

TEST(MakeMMMPicture, ACompressedHeaderKeepsEveryField) {
  DibHeader header{.width = 4, .height = 2, .compression = 1, .sizeImage = 6, .clrUsed = 3};
  // A run of two pixels of value 5, an end of line and an end of bitmap. The six bytes must be
  // kept as they are, not expanded to the eight that the rows would take.
  const Bytes rle = {0x02, 0x05, 0x00, 0x00, 0x00, 0x01};
  Movie movie({.chunks = {CastChunk({BitmapRecord(4, 2, 4, 8)}), DibChunk(1, header, rle)}});
  ASSERT_EQ(movie.Build(0), 1);
  const Bytes stored = fixtures::InfoHeaderBytes(header);
  EXPECT_TRUE(std::equal(stored.begin(), stored.end(), movie.doc.hDibHeader.data()));
  EXPECT_EQ(movie.doc.hDibBits.size(), rle.size());
}

TEST(MakeMMMPicture, HeaderBlockFollowsTheCastDepth) {
  struct Case {
    std::int16_t depth;
    std::size_t headerSize;
  };
  // Up to 8 bits, the block is 40 bytes plus four for each of 2 to the power of depth entries: 2
  // bits give 40 + 16 = 56. The other depths, -1 included, get the bare header.
  for (const Case& c : {Case{1, 48}, Case{2, 56}, Case{4, 104}, Case{8, 1064}, Case{16, 40},
                        Case{24, 40}, Case{32, 40}, Case{-1, 40}}) {
    // The stored header says 8 bits whatever the cast record says.
    Movie movie({.chunks = {CastChunk({BitmapRecord(4, 1, 4, c.depth, 1)}),
                            DibChunk(1, {.width = 4, .height = 1}, Ramp(4))}});
    // The record names ClutId 1, for which SetMMMPalette16 returns 0, so the 4-bit case also shows
    // that a missing table does not stop the picture.
    ASSERT_EQ(movie.Build(0), 1) << c.depth;
    EXPECT_EQ(movie.doc.hDibHeader.size(), c.headerSize) << c.depth;
    EXPECT_EQ(ReadLE16(movie.doc.hDibHeader.bytes(), 14), 8) << c.depth;
    if (c.depth == 2) {  // no table routine for two bits: four black entries
      EXPECT_TRUE(std::all_of(movie.doc.hDibHeader.bytes().begin() + 40,
                              movie.doc.hDibHeader.bytes().end(), [](auto b) { return b == 0; }));
    }
  }
}

TEST(MakeMMMPicture, EndPositionKeepsThePreviousPicture) {
  Movie movie({.chunks = {CastChunk({BitmapRecord(4, 1, 4, 8)}),
                          DibChunk(1, {.width = 4, .height = 1}, Ramp(4))}});
  // Nothing built yet: still 1, and no picture appears.
  EXPECT_EQ(movie.Build(1), 1);
  EXPECT_FALSE(movie.doc.hDibHeader.present());
  ASSERT_EQ(movie.Build(0), 1);
  // Comparing addresses shows that the block itself was kept, where comparing bytes would also
  // accept a picture built again.
  const std::uint8_t* bits = movie.doc.hDibBits.data();
  // A marker that differs from the true width of 4, so that a fresh look at the cast record would
  // overwrite it and be noticed.
  movie.doc.PicWidth = 77;
  for (std::int16_t outside : {std::int16_t{1}, std::int16_t{-1}}) {
    EXPECT_EQ(movie.Build(outside), 1);
    EXPECT_EQ(movie.doc.hDibBits.data(), bits);
    EXPECT_EQ(movie.doc.PicWidth, 77);  // the cast record was not asked
  }
}

TEST(MakeMMMPicture, RefusalsLeaveThePictureAsItWas) {
  // One byte short of the 46 a chunk needs: six bytes ahead of the header and the 40 of the header
  // itself.
  RiffChunk shortDib = RawChunk("DIB ", Bytes(45, 0));
  // Two cast records stand against three DIB chunks, so index 2 has rows but no record, while
  // index 1 has a record but too little data.
  Movie movie({.chunks = {CastChunk({BitmapRecord(4, 1, 4, 8), BitmapRecord(4, 1, 4, 8)}),
                          DibChunk(1, {.width = 4, .height = 1}, Ramp(4)), shortDib,
                          DibChunk(3, {.width = 4, .height = 1}, Ramp(4))}});
  ASSERT_EQ(movie.doc.BitmapCount, 3);
  ASSERT_EQ(movie.Build(0), 1);
  const std::uint8_t* header = movie.doc.hDibHeader.data();
  const std::uint8_t* bits = movie.doc.hDibBits.data();
  // Under 46 bytes of data, and a DIB without a cast record.
  for (std::int16_t index : {std::int16_t{1}, std::int16_t{2}}) {
    EXPECT_EQ(movie.Build(index), 0) << index;
    EXPECT_EQ(movie.doc.hDibHeader.data(), header) << index;
    EXPECT_EQ(movie.doc.hDibBits.data(), bits) << index;
  }
  // The file is gone.
  std::filesystem::remove(movie.file.path());
  // The document is still loaded, but the rows are read from the file at each build, so a missing
  // file is a refusal too.
  EXPECT_EQ(movie.Build(0), 0);
  EXPECT_EQ(movie.doc.hDibBits.data(), bits);
}

TEST(MakeMMMPicture, ExactlyFortySixBytesGiveAnEmptyBitsBlock) {
  Movie movie({.chunks = {CastChunk({BitmapRecord(0, 0, 0, 8)}), DibChunk(1, {}, {})}});
  ASSERT_EQ(movie.Build(0), 1);
  ASSERT_TRUE(movie.doc.PicturePresent());
  // A chunk with no rows gives a block that is present with size 0, which PicturePresent accepts.
  // That is not the same as having no block.
  EXPECT_EQ(movie.doc.hDibBits.size(), 0u);
}

TEST(MakeMMMPicture, AFileEndingInsideTheChunkKeepsOnlyTheNewHeader) {
  // Rows cut short, rows claimed past the end, and a header cut short.
  RiffChunk claimsMore = DibChunk(2, {.width = 4, .height = 1}, Ramp(4));
  // The chunk claims almost two gigabytes but holds a row of 4 bytes, so the size in the chunk
  // cannot be taken as what is there to read.
  claimsMore.sizeOverride = 0x7FFFFFF0u;
  for (std::size_t cut : {std::size_t{1}, std::size_t{8}}) {
    const RiffMovie description{.chunks = {CastChunk({BitmapRecord(4, 2, 4, 8)}),
                                           DibChunk(1, {.width = 4, .height = 2}, Ramp(8))}};
    Bytes bytes = fixtures::BuildRiffMovie(description);
    // The DIB chunk comes last in the file, so cutting 1 byte takes the end of its rows and
    // cutting 8 takes all of them.
    bytes.resize(bytes.size() - cut);
    fixtures::TempFile file(bytes, "CUT.MMM");
    ViewerDocument doc;
    fixtures::RecordingSink sink;
    ASSERT_EQ(LoadMMMFile(doc, file.path(), sink), 1);
    EXPECT_EQ(MakeMMMPicture(doc, file.path()), 0);
    EXPECT_TRUE(doc.hDibHeader.present());
    EXPECT_FALSE(doc.hDibBits.present());
  }
  Movie movie({.chunks = {CastChunk({BitmapRecord(4, 1, 4, 8), BitmapRecord(4, 1, 4, 8)}),
                          DibChunk(1, {.width = 4, .height = 1}, Ramp(4)), claimsMore}});
  // A good picture is built first, so that the next build must drop the old rows. Left in place,
  // they would be paired with a header they do not belong to.
  ASSERT_EQ(movie.Build(0), 1);
  EXPECT_EQ(movie.Build(1), 0);
  EXPECT_TRUE(movie.doc.hDibHeader.present());
  EXPECT_FALSE(movie.doc.hDibBits.present());
}

// 1-bit chunks hold Macintosh rows, top row first, RowBytes long.
TEST(MakeMMMPicture, MonoMacintoshRowsAreLaidBottomUpWithDibStride) {
  // Width 35: RowBytes 6, DIB rows of 8. Each row's bytes tell its number.
  const Bytes macRows = {0x10, 0x11, 0x12, 0x13, 0x1F, 0xE0,   // top
                         0x20, 0x21, 0x22, 0x23, 0x2F, 0xE0,   //
                         0x30, 0x31, 0x32, 0x33, 0x3F, 0xE0};  // bottom
  const DibHeader mono{.width = 35, .height = 3, .bitCount = 1};
  // All three pictures have three rows, and the byte count tells the 1-bit ones apart: 18 bytes
  // are rows of 6 and get rearranged, 24 bytes are rows of 8 and are kept. The third also has 18
  // bytes, but its cast depth of 8 keeps it out of the rearranging.
  Movie movie({.chunks = {CastChunk({BitmapRecord(35, 3, 6), BitmapRecord(35, 3, 6),
                                     BitmapRecord(35, 3, 6, 8)}),
                          DibChunk(1, mono, macRows),
                          // Already DIB-laid (8-byte rows): kept as stored.
                          DibChunk(2, mono, Ramp(24)),
                          // 8 bits by the cast record: an ordinary DIB.
                          DibChunk(3, {.width = 6, .height = 3}, macRows)}});
  ASSERT_EQ(movie.Build(0), 1);
  // Each row keeps its six bytes and gains two of zero to reach the DIB stride of 8.
  const Bytes expected = {0x30, 0x31, 0x32, 0x33, 0x3F, 0xE0, 0, 0,  // bottom row first
                          0x20, 0x21, 0x22, 0x23, 0x2F, 0xE0, 0, 0,  //
                          0x10, 0x11, 0x12, 0x13, 0x1F, 0xE0, 0, 0};
  const auto bits = movie.doc.hDibBits.bytes();
  EXPECT_EQ(Bytes(bits.begin(), bits.end()), expected);
  ASSERT_EQ(movie.Build(1), 1);
  EXPECT_EQ(Bytes(movie.doc.hDibBits.bytes().begin(), movie.doc.hDibBits.bytes().end()), Ramp(24));
  ASSERT_EQ(movie.Build(2), 1);
  EXPECT_EQ(Bytes(movie.doc.hDibBits.bytes().begin(), movie.doc.hDibBits.bytes().end()), macRows);
}

Bytes ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The header block and bits of each picture against the expected BMP files of
// the shared corpus: header and table as written, rows over the width.
TEST(MakeMMMPicture, MatchesTheCorpusPictures) {
  const std::filesystem::path corpus = std::filesystem::path(VEXIL_SHARED_DIR) / "corpus";
  if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no shared corpus";
  int compared = 0;
  for (const auto& dir : std::filesystem::directory_iterator(corpus)) {
    const std::string name = dir.path().filename().string();
    const auto moviePath = dir.path() / "MOVIE.MMM";
    // Only folders whose name starts with riff_ and that hold a movie take part; the others are
    // passed over.
    if (name.rfind("riff_", 0) != 0 || !std::filesystem::exists(moviePath)) continue;
    ViewerDocument doc;
    fixtures::RecordingSink sink;
    ASSERT_EQ(LoadMMMFile(doc, moviePath.string(), sink), 1) << name;
    // The document is used for all the pictures in turn, so each build also has to replace what
    // the one before it left.
    for (std::int16_t i = 0; i < doc.BitmapCount; ++i) {
      char file[16];
      std::snprintf(file, sizeof file, "%04d.bmp", i);
      const auto bmpPath = dir.path() / "expected" / file;
      doc.CurIndex = i;
      const std::int16_t built = MakeMMMPicture(doc, moviePath.string());
      // Expected files are numbered from zero, like the index. One that is absent means the
      // picture must be refused, not that there is nothing to check.
      if (!std::filesystem::exists(bmpPath)) {
        EXPECT_EQ(built, 0) << name << " " << i;
        continue;
      }
      ASSERT_EQ(built, 1) << name << " " << i;
      const Bytes bmp = ReadWhole(bmpPath);
      const std::uint32_t offBits = ReadLE32(bmp, 10);
      const auto header = doc.hDibHeader.bytes();
      // A BMP file puts 14 bytes ahead of the info header, so its pixel offset less 14 is the
      // length of header and table. For 8 bits with a full table that is 1078 - 14 = 1064. The
      // block must be at least that long before the comparison reads it.
      ASSERT_GE(header.size(), offBits - 14) << name << " " << i;
      EXPECT_TRUE(std::equal(bmp.begin() + 14, bmp.begin() + offBits, header.begin()))
          << name << " " << i;
      const auto width = static_cast<std::int32_t>(ReadLE32(bmp, 18));
      const auto height = static_cast<std::int32_t>(ReadLE32(bmp, 22));
      const std::uint16_t bpp = ReadLE16(bmp, 28);
      // Rows are padded to four bytes, but only the bytes that hold pixels are compared. At 35
      // pixels of 1 bit the stride is 8 and 5 bytes are used, so differing padding does not count
      // as a mismatch.
      const std::size_t stride = (static_cast<std::size_t>(width) * bpp + 31) / 32 * 4;
      const std::size_t used = (static_cast<std::size_t>(width) * bpp + 7) / 8;
      const auto bits = doc.hDibBits.bytes();
      for (std::size_t r = 0; r < static_cast<std::size_t>(std::abs(height)); ++r) {
        // The bound is checked before each row, because the comparison would otherwise read beyond
        // a bits block that is too small.
        ASSERT_LE((r + 1) * stride, bits.size()) << name << " " << i;
        EXPECT_TRUE(std::equal(bmp.begin() + offBits + r * stride,
                               bmp.begin() + offBits + r * stride + used,
                               bits.begin() + r * stride))
            << name << " " << i << " row " << r;
      }
      ++compared;
    }
  }
  // If no folder matched or every picture was refused, the loops would pass without comparing
  // anything; this makes that a failure.
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace vexil
