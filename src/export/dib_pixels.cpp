/*
 * Decodes a DIB header and its stored bits into rows that run from the top, holding either palette
 * indexes or RGB triples. ReadDibPixels tests the size and the pixel count before it allocates,
 * then expands an RLE stream, copies packed index rows or converts direct colours. Colour entries
 * and row bytes that the blocks lack read as 0, so a short block gives zero samples instead of a
 * failure. After a false return the pixels are not usable: they may be untouched or hold just a
 * size.
 */
#include "export/dib_pixels.h"

#include "bmp/dib.h"
#include "bmp/rle_stream.h"
#include "document/block.h"
#include "document/byte_order.h"

namespace vexil {

namespace {

// Decoded pixels that a stored stream may stand for: RLE runs expand about
// 128 times, and skips leave areas untouched, so a generous multiple of the
// stream with a floor for small pictures; beyond it the header is not
// believed.
constexpr std::uint64_t kRlePixelsPerByte = 1024;
constexpr std::uint64_t kPixelFloor = std::uint64_t{1} << 20;

// Entries are stored blue, green, red: bytes 10 20 30 (hex) give 0x302010. An entry without three
// whole bytes is black, so the table still gets its full number of entries.
std::uint32_t PaletteEntry(std::span<const std::uint8_t> header, std::size_t k) {
  const std::size_t at = dib::kInfoHeaderSize + dib::kRgbQuadSize * k;
  if (at + 3 > header.size()) return 0;
  return std::uint32_t{header[at + 2]} << 16 | std::uint32_t{header[at + 1]} << 8 | header[at];
}

// A byte of the stored bits, zero beyond their end.
std::uint8_t At(std::span<const std::uint8_t> bits, std::size_t k) {
  return k < bits.size() ? bits[k] : 0;
}

}  // namespace

bool ReadDibPixels(std::span<const std::uint8_t> header, std::span<const std::uint8_t> bits,
                   DibPixels& pixels, std::string& reason) {
  if (header.size() < dib::kInfoHeaderSize) {
    reason = "the picture has no whole header";
    return false;
  }
  const auto width = static_cast<std::int32_t>(ReadLE32(header, dib::kBiWidth));
  const auto height = static_cast<std::int32_t>(ReadLE32(header, dib::kBiHeight));
  const std::uint16_t bitCount = ReadLE16(header, dib::kBiBitCount);
  const std::uint32_t compression = ReadLE32(header, dib::kBiCompression);
  // A negative height is valid and means the top row is stored first; a width has no such meaning
  // and must be positive.
  if (width <= 0 || height == 0) {
    reason = "the picture has no pixels, and a PNG file cannot be empty";
    return false;
  }
  const bool bottomUp = height > 0;
  const std::uint32_t w = static_cast<std::uint32_t>(width);
  // Widened before negating, because the positive of -2147483648 does not fit in 32 signed bits.
  const std::uint32_t h = bottomUp ? static_cast<std::uint32_t>(height)
                                   : static_cast<std::uint32_t>(-static_cast<std::int64_t>(height));
  const std::uint64_t pixelCount = std::uint64_t{w} * h;
  const bool rle = compression == dib::kBiRle8 || compression == dib::kBiRle4;
  // With 100 stored bytes an RLE picture may have 102400 + 1048576 pixels and an uncompressed one
  // 6400 + 1048576. The test after it caps memory at four bytes a pixel, more than the three used
  // at most below; two 31-bit sides times 4 still fit in 64 bits.
  const std::uint64_t believable = (rle ? kRlePixelsPerByte : 64) * bits.size() + kPixelFloor;
  if (pixelCount > believable || pixelCount * 4 > kBlockCeiling) {
    reason = "the picture claims " + std::to_string(w) + " x " + std::to_string(h) +
             " pixels, more than its " + std::to_string(bits.size()) + " stored bytes can hold";
    return false;
  }
  pixels = DibPixels{};
  pixels.width = w;
  pixels.height = h;

  if (rle) {
    if ((compression == dib::kBiRle8 && bitCount != 8) ||
        (compression == dib::kBiRle4 && bitCount != 4) || !bottomUp) {
      reason = "the picture's compression does not fit its depth";
      return false;
    }
    // One index byte a pixel, top row first; pixels the stream skips are
    // index 0.
    pixels.indexBits = 8;
    // Indexes take a whole byte even for RLE4, while the palette below is sized by the stored
    // depth. The number of colours is therefore palette.size(), not what indexBits suggests.
    pixels.rowBytes = w;
    pixels.rows.assign(std::size_t{w} * h, 0);
    // The stream counts y from the bottom row. With w 10 and h 4, x 3 at y 0 lands at (4 - 1 - 0)
    // * 10 + 3 = 33, in the last output row. The position is not tested here, so x and y must stay
    // below w and h.
    WalkRleStream(bits, compression == dib::kBiRle4, w, h,
                  [&](std::uint64_t x, std::uint64_t y, std::uint8_t index) {
                    pixels.rows[(h - 1 - y) * w + x] = index;
                  });
    for (std::size_t k = 0; k < dib::ColourEntries(bitCount); ++k)
      pixels.palette.push_back(PaletteEntry(header, k));
    return true;
  }
  // BI_BITFIELDS is refused here too, so the fixed channel layouts below need no masks.
  if (compression != dib::kBiRgb) {
    reason = "the picture's compression (" + std::to_string(compression) +
             ") is not one PNG output reads";
    return false;
  }

  // Stored rows are padded to four bytes and output rows are not: 10 pixels of 1 bit take 4 bytes
  // in the block but 2 in rows.
  const auto stride = static_cast<std::size_t>(dib::RowSize(w, bitCount));
  // Byte offset of an output row in the block: in a bottom-up picture of 3 rows, output row 0 is
  // read from stored row 2.
  auto storedRow = [&](std::uint32_t row) {
    return std::size_t{bottomUp ? h - 1 - row : row} * stride;
  };
  switch (bitCount) {
    case 1:
    case 2:
    case 4:
    case 8: {
      pixels.indexBits = bitCount;
      pixels.rowBytes = (std::size_t{w} * bitCount + 7) / 8;
      pixels.rows.resize(pixels.rowBytes * h);
      for (std::uint32_t row = 0; row < h; ++row)
        for (std::size_t k = 0; k < pixels.rowBytes; ++k)
          pixels.rows[row * pixels.rowBytes + k] = At(bits, storedRow(row) + k);
      for (std::size_t k = 0; k < dib::ColourEntries(bitCount); ++k)
        pixels.palette.push_back(PaletteEntry(header, k));
      return true;
    }
    case 16:
    case 24:
    case 32: {
      // indexBits stays 0, which marks the rows as RGB.
      pixels.rowBytes = std::size_t{w} * 3;
      pixels.rows.resize(pixels.rowBytes * h);
      const std::size_t step = bitCount / 8;
      for (std::uint32_t row = 0; row < h; ++row) {
        std::uint8_t* out = pixels.rows.data() + row * pixels.rowBytes;
        for (std::size_t col = 0; col < w; ++col, out += 3) {
          const std::size_t at = storedRow(row) + col * step;
          if (bitCount == 16) {
            // 5-5-5, red highest; each value widened by repeating its top bits.
            const unsigned v = At(bits, at) | unsigned{At(bits, at + 1)} << 8;
            // 31 becomes 248 | 7 = 255 and 16 becomes 128 | 4 = 132, so full intensity stays full
            // and 0 stays 0.
            auto widen = [](unsigned five) {
              return static_cast<std::uint8_t>(five << 3 | five >> 2);
            };
            out[0] = widen(v >> 10 & 31);
            out[1] = widen(v >> 5 & 31);
            out[2] = widen(v & 31);
          } else {  // blue, green, red (and an unused byte)
            out[0] = At(bits, at + 2);
            out[1] = At(bits, at + 1);
            out[2] = At(bits, at);
          }
        }
      }
      return true;
    }
    default:
      reason =
          "the picture's depth (" + std::to_string(bitCount) + " bits) is not one PNG output reads";
      return false;
  }
}

}  // namespace vexil
