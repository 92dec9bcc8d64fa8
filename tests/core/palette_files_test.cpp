// Colour tables written as .act, .gpl and .pal files, checked byte by byte
// against the layouts other programs read, and the colour table taken from a
// DIB header block.
#include "export/palette_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bmp/colour_table.h"
#include "bmp/dib.h"
#include "document/byte_order.h"

namespace vexil {
namespace {

const std::vector<std::uint32_t> kThree{0xFF0000, 0x00FF80, 0x102030};

TEST(PaletteFiles, FormatFollowsTheExtensionWithoutRegardToCase) {
  const struct {
    const char* name;
    std::optional<PaletteFileFormat> format;
  } cases[] = {
      {"a.act", PaletteFileFormat::Act}, {"B.GPL", PaletteFileFormat::Gpl},
      {"c.Pal", PaletteFileFormat::Pal}, {"dir.act/file", std::nullopt},
      {"noextension", std::nullopt},     {"picture.png", std::nullopt},
      {"x.act.bak", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(PaletteFileFormatFor(c.name), c.format) << c.name;
}

TEST(PaletteFiles, ActIsAlways256TriplesPaddedWithBlack) {
  const std::vector<std::uint8_t> act = ActFileBytes(kThree);
  ASSERT_EQ(act.size(), 768u);
  EXPECT_EQ((std::vector<std::uint8_t>(act.begin(), act.begin() + 9)),
            (std::vector<std::uint8_t>{0xFF, 0, 0, 0, 0xFF, 0x80, 0x10, 0x20, 0x30}));
  for (std::size_t k = 9; k < act.size(); ++k) ASSERT_EQ(act[k], 0) << k;

  // More entries than the format holds: the first 256 are kept.
  std::vector<std::uint32_t> many(300, 0x010203);
  many[255] = 0xABCDEF;
  const std::vector<std::uint8_t> cut = ActFileBytes(many);
  ASSERT_EQ(cut.size(), 768u);
  EXPECT_EQ(cut[765], 0xAB);
  EXPECT_EQ(cut[767], 0xEF);
}

TEST(PaletteFiles, GplHasItsHeaderAndOneLinePerEntry) {
  EXPECT_EQ(GplFileText(kThree, "CLUT 1028"),
            "GIMP Palette\nName: CLUT 1028\nColumns: 16\n#\n"
            "255   0   0\tIndex 0\n"
            "  0 255 128\tIndex 1\n"
            " 16  32  48\tIndex 2\n");
  // A name cannot break the header into lines or start a comment.
  EXPECT_EQ(GplFileText({}, "a\nb#c\r"), "GIMP Palette\nName: abc\nColumns: 16\n#\n");
}

TEST(PaletteFiles, RiffPalHoldsOneDataChunkOfFlaggedEntries) {
  const std::vector<std::uint8_t> pal = RiffPalFileBytes(kThree);
  ASSERT_EQ(pal.size(), 24u + 4 * 3);
  EXPECT_EQ(std::string(pal.begin(), pal.begin() + 4), "RIFF");
  EXPECT_EQ(ReadLE32(pal, 4), pal.size() - 8);
  EXPECT_EQ(std::string(pal.begin() + 8, pal.begin() + 16), "PAL data");
  EXPECT_EQ(ReadLE32(pal, 16), pal.size() - 20);
  EXPECT_EQ(ReadLE16(pal, 20), 0x0300);
  EXPECT_EQ(ReadLE16(pal, 22), 3);
  EXPECT_EQ((std::vector<std::uint8_t>(pal.begin() + 24, pal.end())),
            (std::vector<std::uint8_t>{0xFF, 0, 0, 0, 0, 0xFF, 0x80, 0, 0x10, 0x20, 0x30, 0}));
  EXPECT_EQ(PaletteFileBytes(PaletteFileFormat::Pal, kThree, "x"), pal);
}

std::vector<std::uint8_t> DibHeader(std::uint16_t bitCount, std::uint32_t clrUsed,
                                    std::size_t entries) {
  std::vector<std::uint8_t> h(dib::kInfoHeaderSize + dib::kRgbQuadSize * entries, 0);
  WriteLE32(h, dib::kBiSize, dib::kInfoHeaderSize);
  WriteLE16(h, dib::kBiBitCount, bitCount);
  WriteLE32(h, dib::kBiClrUsed, clrUsed);
  for (std::size_t k = 0; k < entries; ++k)
    dib::SetColourEntry(h, k, static_cast<std::uint8_t>(k), 0x11, 0x22);
  return h;
}

TEST(PaletteFiles, DibColourTableCountsWhatTheHeaderSaysAndHolds) {
  const struct {
    std::uint16_t bitCount;
    std::uint32_t clrUsed;
    std::size_t entries;  // in the block
    std::size_t expected;
  } cases[] = {
      {1, 0, 2, 2},       {4, 0, 16, 16},
      {8, 0, 256, 256},   {8, 20, 256, 20},  // biClrUsed below the full table
      {8, 999, 256, 256},                    // biClrUsed above it is not believed
      {8, 0, 10, 10},                        // a block cut short gives what it holds
      {24, 0, 0, 0},      {32, 0, 4, 0},
  };
  for (const auto& c : cases) {
    const std::vector<std::uint32_t> table =
        DibColourTable(DibHeader(c.bitCount, c.clrUsed, c.entries));
    ASSERT_EQ(table.size(), c.expected) << c.bitCount << " " << c.clrUsed;
    if (!table.empty()) {
      EXPECT_EQ(table.back(), (c.expected - 1) << 16 | 0x1122u);
    }
  }
  EXPECT_TRUE(DibColourTable(std::vector<std::uint8_t>(12, 0)).empty());
}

}  // namespace
}  // namespace vexil
