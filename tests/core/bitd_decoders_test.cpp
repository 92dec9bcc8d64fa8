#include "macmovie/bitd_decoders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "fixtures/temp_file.h"

namespace vexil {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Geometry {
  std::int16_t width, height, rowBytes;
};

// Runs a decoder over `pixels` stored in a file, with the count n (the length
// of the pixels unless given).
struct Decoded {
  std::int16_t result = 0;
  Bytes bits;
  bool present = false;
};

Decoded Decode(BitdDecoder decoder, Geometry g, const Bytes& pixels, std::int64_t n = -1) {
  fixtures::TempFile file(pixels);
  MovieFile movie(file.path(), MovieFile::Mode::Read);
  ViewerDocument doc;
  doc.PicWidth = g.width;
  doc.PicHeight = g.height;
  doc.RowBytes = g.rowBytes;
  doc.hDibBits = Block::Obtain(7);  // an earlier picture, always replaced
  Decoded run;
  run.result =
      decoder(doc, movie,
              n < 0 ? static_cast<std::uint32_t>(pixels.size()) : static_cast<std::uint32_t>(n));
  run.present = doc.hDibBits.present();
  if (run.present) run.bits.assign(doc.hDibBits.bytes().begin(), doc.hDibBits.bytes().end());
  return run;
}

// A literal PackBits packet for up to 128 bytes.
Bytes Literal(const Bytes& bytes) {
  Bytes out(bytes.size() + 1);
  out[0] = static_cast<std::uint8_t>(bytes.size() - 1);
  std::copy(bytes.begin(), bytes.end(), out.begin() + 1);
  return out;
}

TEST(BitdDecoders, LastStoredRowComesFirst) {
  const Bytes rows{0xA1, 0xA2, 0xA3, 0xA4, 0xB1, 0xB2, 0xB3, 0xB4};
  for (BitdDecoder decoder : {Unpack8Raw, Unpack8Packed}) {
    const Bytes stored = decoder == Unpack8Raw ? rows : Literal(rows);
    const Decoded run = Decode(decoder, {4, 2, 4}, stored);
    ASSERT_EQ(run.result, 1);
    EXPECT_EQ(run.bits, (Bytes{0xB1, 0xB2, 0xB3, 0xB4, 0xA1, 0xA2, 0xA3, 0xA4}));
  }
}

// Strides follow the width; a row receives at most its stride (or width in
// pixels) and the rest of the row is zero.
struct StrideCase {
  std::string name;
  BitdDecoder decoder;
  Geometry g;
  Bytes storedRow;  // one row, raw
  Bytes outRow;
};

class Strides : public ::testing::TestWithParam<StrideCase> {};

TEST_P(Strides, OneRow) {
  const StrideCase& c = GetParam();
  const bool packed = c.decoder == Unpack1Packed || c.decoder == Unpack4Packed ||
                      c.decoder == Unpack8Packed || c.decoder == Unpack16Packed ||
                      c.decoder == Unpack32Packed;
  const Decoded run = Decode(c.decoder, c.g, packed ? Literal(c.storedRow) : c.storedRow);
  ASSERT_EQ(run.result, 1);
  EXPECT_EQ(run.bits, c.outRow);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Strides,
    ::testing::Values(
        StrideCase{
            "EightBitRowBytes5", Unpack8Raw, {5, 1, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 0, 0, 0}},
        // RowBytes wider than the DIB row of the width: cut, not sheared.
        StrideCase{"EightBitWideRowBytes", Unpack8Raw, {4, 1, 6}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4}},
        StrideCase{
            "OneBitWidth37", Unpack1Raw, {37, 1, 6}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6, 0, 0}},
        StrideCase{"OneBitWide", Unpack1Packed, {16, 1, 6}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4}},
        StrideCase{"FourBitWidth9",
                   Unpack4Packed,
                   {9, 1, 6},
                   {1, 2, 3, 4, 5, 6},
                   {1, 2, 3, 4, 5, 6, 0, 0}},
        StrideCase{"FourBitWidth8", Unpack4Packed, {8, 1, 6}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4}},
        StrideCase{"SixteenBitWidth5",
                   Unpack16Raw,
                   {5, 1, 10},
                   {0x7F, 0xFF, 0x80, 0x00, 0x7C, 0x00, 0x03, 0xE0, 0x00, 0x1F},
                   {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0}},
        StrideCase{"SixteenBitPackedLowBitsZero",
                   Unpack16Packed,
                   {3, 1, 6},
                   {0x7F, 0xFF, 0x80, 0x00, 0x42, 0x10},
                   {0xF8, 0xF8, 0xF8, 0, 0, 0, 0x80, 0x80, 0x80, 0, 0, 0}},
        StrideCase{"SixteenBitRawLowBitsFilled",
                   Unpack16Raw,
                   {1, 1, 2},
                   {0x42, 0x10},
                   {0x84, 0x84, 0x84, 0}},
        StrideCase{"SixteenBitWideRowBytes",
                   Unpack16Raw,
                   {1, 1, 6},
                   {0x7C, 0, 0x7C, 0, 0x7C, 0},
                   {0, 0, 0xFF, 0}},
        StrideCase{"ThirtyTwoBit",
                   Unpack32Raw,
                   {1, 1, 4},
                   {0x11, 0x22, 0x33, 0x44},
                   {0x44, 0x33, 0x22, 0}},
        // Width 4 at 24 bits is exactly 12 bytes: no byte may spill.
        StrideCase{"ThirtyTwoBitFullRow",
                   Unpack32Packed,
                   {4, 1, 16},
                   {0, 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12},
                   {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}},
        StrideCase{"ThirtyTwoBitNarrowRowBytes",
                   Unpack32Raw,
                   {3, 1, 4},
                   {9, 1, 2, 3},
                   {3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<StrideCase>& info) { return info.param.name; });

// Rows long enough for the wide conversion paths and their tails, against
// the conversion rules pixel by pixel.
TEST(BitdDecoders, LongRowsConvertEveryPixel) {
  std::mt19937 random(11);
  for (std::int16_t width : {7, 8, 16, 37, 333}) {
    for (BitdDecoder decoder : {Unpack16Raw, Unpack32Raw}) {
      const bool sixteen = decoder == Unpack16Raw;
      const std::int16_t rowBytes = static_cast<std::int16_t>(width * (sixteen ? 2 : 4));
      Bytes pixels(static_cast<std::size_t>(rowBytes) * 3);
      for (std::uint8_t& b : pixels) b = static_cast<std::uint8_t>(random());
      const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
      Bytes want(stride * 3, 0);
      for (std::size_t row = 0; row < 3; ++row) {
        const std::uint8_t* in = pixels.data() + (2 - row) * static_cast<std::size_t>(rowBytes);
        std::uint8_t* out = want.data() + row * stride;
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x, out += 3) {
          if (sixteen) {
            const unsigned w = (in[2 * x] << 8) | in[2 * x + 1];
            const unsigned r = (w >> 10) & 31, g = (w >> 5) & 31, b = w & 31;
            out[0] = static_cast<std::uint8_t>((b << 3) | (b >> 2));
            out[1] = static_cast<std::uint8_t>((g << 3) | (g >> 2));
            out[2] = static_cast<std::uint8_t>((r << 3) | (r >> 2));
          } else {
            out[0] = in[4 * x + 3];
            out[1] = in[4 * x + 2];
            out[2] = in[4 * x + 1];
          }
        }
      }
      const Decoded run = Decode(decoder, {width, 3, rowBytes}, pixels);
      ASSERT_EQ(run.result, 1);
      EXPECT_EQ(run.bits, want) << width << (sixteen ? " 16-bit" : " 32-bit");
      if (!sixteen) continue;
      // The packed form shifts without filling.
      for (std::size_t i = 0; i < want.size(); ++i) want[i] &= 0xF8;
      Bytes packed;
      for (std::size_t at = 0; at < pixels.size(); at += 128) {
        const std::size_t len = std::min<std::size_t>(128, pixels.size() - at);
        packed.push_back(static_cast<std::uint8_t>(len - 1));
        packed.insert(packed.end(), pixels.begin() + static_cast<std::ptrdiff_t>(at),
                      pixels.begin() + static_cast<std::ptrdiff_t>(at + len));
      }
      EXPECT_EQ(Decode(Unpack16Packed, {width, 3, rowBytes}, packed).bits, want) << width;
    }
  }
}

TEST(BitdDecoders, DataTheFileCannotSupplyReadsAsZero) {
  // Raw: two rows expected, the file holds one and a half; the count claims
  // far more than the file holds.
  const Decoded raw = Decode(Unpack8Raw, {4, 2, 4}, {1, 2, 3, 4, 5, 6}, 0xFFFFFFF0);
  ASSERT_EQ(raw.result, 1);
  EXPECT_EQ(raw.bits, (Bytes{5, 6, 0, 0, 1, 2, 3, 4}));
  // Packed: the stream ends early; the unfilled rows are zero.
  const Decoded packed = Decode(Unpack8Packed, {4, 3, 4}, {0xFD, 0x09}, 1 << 30);
  ASSERT_EQ(packed.result, 1);
  EXPECT_EQ(packed.bits, (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9, 9}));
}

TEST(BitdDecoders, RunsCrossRowBoundaries) {
  // A run of 6 zeros fills the first row (2 pixels of 16 bits) and half the
  // second; a literal ends it.
  const Decoded run = Decode(Unpack16Packed, {2, 2, 4}, {0xFB, 0x00, 0x01, 0x7F, 0xFF});
  ASSERT_EQ(run.result, 1);
  EXPECT_EQ(run.bits, (Bytes{0, 0, 0, 0xF8, 0xF8, 0xF8, 0, 0,  //
                             0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(BitdDecoders, FailuresLeaveNoBits) {
  const Bytes pixels(64, 1);
  for (BitdDecoder decoder : {Unpack1Raw, Unpack1Packed, Unpack4Packed, Unpack8Raw, Unpack8Packed,
                              Unpack16Raw, Unpack16Packed, Unpack32Raw, Unpack32Packed}) {
    for (Geometry g : {Geometry{-1, 2, 4}, Geometry{2, -2, 4}, Geometry{2, 2, -4}}) {
      const Decoded run = Decode(decoder, g, pixels);
      EXPECT_EQ(run.result, 0);
      EXPECT_FALSE(run.present);
    }
  }
  // Blocks above the ceiling: the largest pictures of the 16-bit fields.
  for (BitdDecoder decoder :
       {Unpack1Packed, Unpack4Packed, Unpack8Raw, Unpack8Packed, Unpack16Raw, Unpack32Packed}) {
    const Decoded run = Decode(decoder, {32767, 32767, 32767}, pixels);
    EXPECT_EQ(run.result, 0);
    EXPECT_FALSE(run.present);
  }
}

TEST(BitdDecoders, NoRowsOrNoColumnsGiveAnEmptyPicture) {
  for (Geometry g : {Geometry{0, 5, 4}, Geometry{5, 0, 4}}) {
    for (BitdDecoder decoder : {Unpack8Raw, Unpack32Packed}) {
      const Decoded run = Decode(decoder, g, {1, 2, 3, 4});
      EXPECT_EQ(run.result, 1);
      EXPECT_TRUE(run.present);
      EXPECT_TRUE(run.bits.empty());
    }
  }
}

TEST(LayRows, NeverWritesPastTheOutput) {
  // A shape that asks for more than the output holds writes nothing.
  Bytes out(8, 0xEE);
  LayRows(RowForm::Copy, Bytes(32, 1), 8, 4, {4, 4}, out);
  EXPECT_EQ(out, Bytes(8, 0xEE));
  // Units beyond the stride are cut to it.
  LayRows(RowForm::Xrgb, Bytes(32, 1), 16, 2, {4, 4}, out);
  EXPECT_EQ(out, (Bytes{1, 1, 1, 0, 1, 1, 1, 0}));
}

}  // namespace
}  // namespace vexil
