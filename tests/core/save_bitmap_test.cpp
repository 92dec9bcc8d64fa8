/*
 * Builds header and pixel blocks in memory, saves them through SaveBitmap and reads the file back
 * to check it byte by byte. The header and pixel helpers fill a ViewerDocument with patterned
 * bytes, so that shifted or lost data shows up. Successful saves are checked for sizes, offsets,
 * padding and content. Failed ones must return 0, keep an existing target as it was and leave no
 * extra file in the folder, which is why the tests count directory entries.
 */
#include "bmp/save_bitmap.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bmp/dib.h"
#include "document/byte_order.h"
#include "fixtures/temp_file.h"

namespace vexil {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// A file that cannot be opened reads as empty, so a missing file fails the size and content
// checks.
Bytes ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A header block as a builder leaves it: 40 bytes, then `entries` colours.
Block Header(std::int32_t width, std::int32_t height, std::uint16_t bitCount,
             std::uint32_t compression = 0, std::size_t extra = 0) {
  Block h = Block::Obtain(40 + 4 * dib::ColourEntries(bitCount) + extra);
  WriteLE32(h.bytes(), 0, 40);
  // The cast keeps the sign bits, so a height of -2 is stored as 0xFFFFFFFE and reads back as -2.
  WriteLE32(h.bytes(), 4, static_cast<std::uint32_t>(width));
  WriteLE32(h.bytes(), 8, static_cast<std::uint32_t>(height));
  WriteLE16(h.bytes(), 12, 1);
  WriteLE16(h.bytes(), 14, bitCount);
  WriteLE32(h.bytes(), 16, compression);
  // Fills the colour table and any masks with their own offset modulo 256, so a table written at
  // the wrong place does not compare equal.
  for (std::size_t i = 40; i < h.size(); ++i) h.bytes()[i] = static_cast<std::uint8_t>(i);
  return h;
}

// The factor 7 is odd, so 256 successive bytes all differ and misplaced rows are noticed. The
// first 20 bytes are all nonzero, which sets them apart from zero padding.
Block Bits(std::size_t size) {
  Block b = Block::Obtain(size);
  for (std::size_t i = 0; i < size; ++i) b.bytes()[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return b;
}

// offBits is 14 + 40 + colour table + masks: 8 bits give 54 + 4 * 256 = 1078, 16-bit fields 54 +
// 12 = 66. For uncompressed pictures imageSize is the row padded to 4 bytes times the rows: 5
// pixels of 24 bits take 15 bytes, padded to 16, so two rows make 32.
struct SizeCase {
  std::string name;
  std::int32_t width, height;
  std::uint16_t bitCount;
  std::uint32_t compression;
  std::size_t bitsSize;
  std::uint32_t offBits, imageSize;
};

class SaveBitmapSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SaveBitmapSizes, FileHeaderHeaderBytesAndRows) {
  const SizeCase& c = GetParam();
  ViewerDocument doc;
  // A bit-field header holds its three masks after the 40 bytes.
  doc.hDibHeader = Header(c.width, c.height, c.bitCount, c.compression,
                          c.compression == dib::kBiBitfields ? 12 : 0);
  doc.hDibBits = Bits(c.bitsSize);
  fixtures::TempDir dir;
  const fs::path target = dir.path() / "out.bmp";
  ASSERT_EQ(SaveBitmap(doc, target.string()), 1);

  const Bytes file = ReadAll(target);
  // Must hold before the checks below, which index the file up to this size.
  ASSERT_EQ(file.size(), std::size_t{c.offBits} + c.imageSize);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(ReadLE32(file, 2), file.size());
  EXPECT_EQ(ReadLE32(file, 6), 0u);
  EXPECT_EQ(ReadLE32(file, 10), c.offBits);
  const auto header = doc.hDibHeader.bytes();
  EXPECT_TRUE(std::equal(file.begin() + 14, file.begin() + c.offBits, header.begin()));
  // The rows as held, zeros where the bits block is shorter.
  for (std::size_t i = 0; i < c.imageSize; ++i) {
    const std::uint8_t want = i < c.bitsSize ? doc.hDibBits.bytes()[i] : 0;
    ASSERT_EQ(file[c.offBits + i], want) << i;
  }
  // The picture is the sole entry, so no temporary file stays behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1);
}

// The run-length sizes follow the block and not the dimensions: Rle8 expects 77 bytes, where plain
// rows would take 5000. TopDownRows counts its height of -2 as two rows, and the header comparison
// requires the sign to survive.
INSTANTIATE_TEST_SUITE_P(
    Layouts, SaveBitmapSizes,
    ::testing::Values(SizeCase{"EightBit100x50", 100, 50, 8, 0, 5000, 1078, 5000},
                      SizeCase{"TwentyFourBit5x2", 5, 2, 24, 0, 32, 54, 32},
                      SizeCase{"OneBit9x1", 9, 1, 1, 0, 4, 62, 4},
                      SizeCase{"FourBit9x3", 9, 3, 4, 0, 24, 118, 24},
                      // The bits block is longer than the rows: only the rows.
                      SizeCase{"BitsLongerThanRows", 5, 2, 24, 0, 40, 54, 32},
                      // Shorter bits (RIFF): zeros in place of the missing bytes.
                      SizeCase{"BitsShorterThanRows", 8, 4, 8, 0, 20, 1078, 32},
                      SizeCase{"TopDownRows", 5, -2, 24, 0, 32, 54, 32},
                      SizeCase{"SixteenBit", 3, 2, 16, 0, 16, 54, 16},
                      SizeCase{"ThirtyTwoBit", 3, 2, 32, 0, 24, 54, 24},
                      // Run-length pictures: the whole stored stream.
                      SizeCase{"Rle8", 100, 50, 8, 1, 77, 1078, 77},
                      SizeCase{"Rle4", 9, 3, 4, 2, 13, 118, 13},
                      // Bit fields: three masks before the rows.
                      SizeCase{"BitFields", 3, 2, 16, 3, 16, 66, 16},
                      SizeCase{"NoRows", 7, 0, 8, 0, 0, 1078, 0}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

// The block ends 60 bytes into the colour table. The pixels must still start at 1078, as the bit
// count demands, so file bytes 114 to 1077 are zeros.
TEST(SaveBitmap, AShortHeaderBlockIsPaddedWithZeros) {
  ViewerDocument doc;
  Block full = Header(2, 1, 8);
  doc.hDibHeader = Block::Obtain(100);
  std::copy_n(full.data(), 100, doc.hDibHeader.data());
  doc.hDibBits = Bits(4);
  fixtures::TempDir dir;
  ASSERT_EQ(SaveBitmap(doc, (dir.path() / "a.bmp").string()), 1);
  const Bytes file = ReadAll(dir.path() / "a.bmp");
  ASSERT_EQ(file.size(), 1078u + 4);
  for (std::size_t i = 14 + 100; i < 1078; ++i) ASSERT_EQ(file[i], 0) << i;
}

// Writes a marker file at the target, so that a failed save can be seen to
// leave it whole.
struct Target {
  Target() : path(dir.path() / "picture.bmp") {
    // The temporary stream closes at the end of this statement, so the marker is on disk before a
    // test saves over it.
    std::ofstream(path, std::ios::binary) << "earlier picture";
  }
  bool Untouched() const {
    const Bytes b = ReadAll(path);
    return std::string(b.begin(), b.end()) == "earlier picture";
  }
  // The marker itself counts as one, so 1 means that the save added nothing.
  std::size_t FilesInFolder() const {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}));
  }
  // Declared before path because members are initialised in this order and path is built from dir.
  fixtures::TempDir dir;
  fs::path path;
};

TEST(SaveBitmap, RefusesWhatItCannotWriteAndLeavesTheTargetAlone) {
  struct Refused {
    std::string name;
    Block header, bits;
  };
  std::vector<Refused> cases;
  cases.push_back({"no picture", Block(), Block()});
  cases.push_back({"no bits", Header(2, 2, 8), Block()});
  cases.push_back({"negative width", Header(-2, 2, 8), Bits(8)});
  // Here the rows would need about 1.38e19 bytes, beyond a signed 64-bit integer though still
  // within an unsigned one.
  cases.push_back({"above the ceiling", Header(0x7FFFFFFF, 0x7FFFFFFF, 24), Bits(8)});
  for (Refused& c : cases) {
    ViewerDocument doc;
    doc.hDibHeader = std::move(c.header);
    doc.hDibBits = std::move(c.bits);
    Target target;
    EXPECT_EQ(SaveBitmap(doc, target.path.string()), 0) << c.name;
    EXPECT_TRUE(target.Untouched()) << c.name;
    EXPECT_EQ(target.FilesInFolder(), 1u) << c.name;
  }
}

TEST(SaveBitmap, FailedWritesLeaveNoFileBehind) {
  ViewerDocument doc;
  doc.hDibHeader = Header(100, 100, 8);
  doc.hDibBits = Bits(10000);

  // A folder that does not exist.
  fixtures::TempDir dir;
  EXPECT_EQ(SaveBitmap(doc, (dir.path() / "none" / "a.bmp").string()), 0);
  EXPECT_FALSE(fs::exists(dir.path() / "none"));

  // A target that is a folder: the file is written, the rename fails.
  fs::create_directory(dir.path() / "taken.bmp");
  EXPECT_EQ(SaveBitmap(doc, (dir.path() / "taken.bmp").string()), 0);
  EXPECT_TRUE(fs::is_directory(dir.path() / "taken.bmp"));
  // Just the folder taken.bmp remains, so the file written before the failed rename was removed.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1);
}

TEST(SaveBitmap, AWriteThatFailsMidwayKeepsTheEarlierFile) {
  // A file size limit makes the writes fail even for root.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  if (old.rlim_max != RLIM_INFINITY && old.rlim_max < 4096) GTEST_SKIP() << "limit already set";
  ViewerDocument doc;
  doc.hDibHeader = Header(100, 100, 8);
  // With 1078 bytes ahead of the rows the full file would be 11078 bytes, well over the limit set
  // below.
  doc.hDibBits = Bits(10000);
  Target target;
  // By default SIGXFSZ ends the process; once ignored, the write past the limit returns an error
  // that SaveBitmap can report.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  // Just the soft limit is lowered. The hard limit stays, so the old value can be restored without
  // privileges.
  rlimit small = old;
  small.rlim_cur = 2048;  // inside the colour table
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::int16_t result = SaveBitmap(doc, target.path.string());
  // The limit covers the whole process, so it is lifted before the checks, whose output may itself
  // go to a file.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(target.Untouched());
  EXPECT_EQ(target.FilesInFolder(), 1u);
}

TEST(SaveBitmap, ReplacesAnEarlierFileWhole) {
  ViewerDocument doc;
  doc.hDibHeader = Header(5, 2, 24);
  doc.hDibBits = Bits(32);
  Target target;
  ASSERT_EQ(SaveBitmap(doc, target.path.string()), 1);
  // 54 bytes of headers plus two rows of 16.
  EXPECT_EQ(ReadAll(target.path).size(), 86u);
  EXPECT_EQ(target.FilesInFolder(), 1u);
}

}  // namespace
}  // namespace vexil
