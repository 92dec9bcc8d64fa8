/*
 * Decodes a DIB, given as a header block and a bits block, into a 32-bit QImage. DibToImage checks
 * the format and the sides before it allocates, paints the image black and hands it to one of two
 * writers: DecodeRle for run-length streams, ConvertRows for rows stored plainly. Both write over
 * the black, so a pixel they do not reach needs no further handling. Indexed depths find their
 * colour in a table of 256 entries, while 16- and 32-bit pixels go through channel masks. Alpha is
 * merged last, once the colours are in place.
 */
#include "shell/dib_image.h"

#include <algorithm>
#include <array>
#include <bit>

#include "bmp/dib.h"
#include "bmp/rle_stream.h"
#include "document/byte_order.h"

namespace vexil::shell {

namespace {

constexpr QRgb kBlack = 0xFF000000u;
// The movies' pictures have 16-bit sides; a stored RIFF header claiming more
// is taken as damaged rather than as a request for gigabytes.
constexpr std::int64_t kMaxSide = 32767;

using ColourTable = std::array<QRgb, 256>;

// Entries the header block does not hold stay black.
ColourTable ReadColourTable(std::span<const std::uint8_t> header, std::uint32_t bitCount) {
  ColourTable table;
  // All 256 entries are filled whatever the depth, so a byte can index the table without a range
  // check.
  table.fill(kBlack);
  const std::uint32_t entries = dib::ColourEntries(bitCount);
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::size_t at = dib::kInfoHeaderSize + dib::kRgbQuadSize * i;
    // An entry is stored blue, green, red and a fourth byte that is not read, so a last entry cut
    // to three bytes still counts.
    if (at + 3 > header.size()) break;
    table[i] = qRgb(header[at + 2], header[at + 1], header[at]);
  }
  return table;
}

// One colour channel of a 16- or 32-bit pixel, widened to 8 bits.
class Channel {
 public:
  // The members must stay declared in this order, since bits_ is worked out from shift_. A zero
  // mask is tested for because countr_zero would give 32, and shifting a 32-bit value that far is
  // undefined. For 0x03E0 the shift is 5 and the width 5 bits.
  explicit Channel(std::uint32_t mask)
      : mask_(mask),
        shift_(mask ? std::countr_zero(mask) : 0),
        bits_(mask ? std::popcount(mask >> shift_) : 0) {}

  int Of(std::uint32_t pixel) const {
    if (bits_ == 0) return 0;
    const std::uint32_t v = (pixel & mask_) >> shift_;
    // Wide channels keep their upper 8 bits: a 10-bit 1023 becomes 1023 >> 2 = 255.
    if (bits_ >= 8) return static_cast<int>(v >> (bits_ - 8));
    const std::uint32_t top = (std::uint32_t{1} << bits_) - 1;
    // Scales with rounding instead of shifting, so that full strength reaches 255. With 5 bits top
    // is 31: 31 gives 7920 / 31 = 255, and 16 gives 4095 / 31 = 132.
    return static_cast<int>((v * 255 + top / 2) / top);
  }

 private:
  std::uint32_t mask_;
  int shift_;
  int bits_;
};

struct Masks {
  Channel red, green, blue;
  QRgb Of(std::uint32_t pixel) const {
    return qRgb(red.Of(pixel), green.Of(pixel), blue.Of(pixel));
  }
};

// BI_BITFIELDS keeps its three masks after the 40 header bytes; without
// them, and for BI_RGB, the 5-5-5 and 8-8-8 layouts apply.
Masks ReadMasks(std::span<const std::uint8_t> header, std::uint32_t bitCount,
                std::uint32_t compression) {
  const std::size_t at = dib::kInfoHeaderSize;
  if (compression == dib::kBiBitfields && header.size() >= at + 12)
    return {Channel(ReadLE32(header, at)), Channel(ReadLE32(header, at + 4)),
            Channel(ReadLE32(header, at + 8))};
  if (bitCount == 16) return {Channel(0x7C00), Channel(0x03E0), Channel(0x001F)};
  return {Channel(0xFF0000), Channel(0x00FF00), Channel(0x0000FF)};
}

// Converts the first `count` pixels of one stored row.
void ConvertRow(std::span<const std::uint8_t> row, std::int64_t count, std::uint32_t bitCount,
                const ColourTable& table, const Masks& masks, QRgb* line) {
  // Nothing here checks an index against the row's length; the caller must pass a count whose
  // pixels all lie within row, as ConvertRows works out.
  for (std::int64_t x = 0; x < count; ++x) {
    const auto i = static_cast<std::size_t>(x);
    switch (bitCount) {
      case 1:
        // The leftmost pixel is the highest bit: pixel 10 is in byte 1, shifted right by 7 - 2 =
        // 5.
        line[x] = table[(row[i / 8] >> (7 - i % 8)) & 1];
        break;
      case 4:
        line[x] = table[i % 2 ? row[i / 2] & 0x0F : row[i / 2] >> 4];
        break;
      case 8:
        line[x] = table[row[i]];
        break;
      case 16:
        line[x] = masks.Of(ReadLE16(row, 2 * i));
        break;
      case 24:
        line[x] = qRgb(row[3 * i + 2], row[3 * i + 1], row[3 * i]);
        break;
      default:
        line[x] = masks.Of(ReadLE32(row, 4 * i));
        break;
    }
  }
}

void ConvertRows(QImage& image, std::span<const std::uint8_t> bits, std::uint32_t bitCount,
                 bool bottomUp, const ColourTable& table, const Masks& masks) {
  const std::int64_t width = image.width();
  const std::int64_t height = image.height();
  const std::int64_t rowSize = dib::RowSize(width, bitCount);
  const auto available = static_cast<std::int64_t>(bits.size());
  for (std::int64_t row = 0; row < height && row * rowSize < available; ++row) {
    const std::int64_t bytes = std::min(rowSize, available - row * rowSize);
    // A last row cut short gives only its whole pixels: 20 bytes left at 24 bits hold 160 / 24 = 6
    // pixels. In a full row the width is the limit, which leaves the padding unread.
    const std::int64_t complete = std::min(width, bytes * 8 / bitCount);
    const auto y = static_cast<int>(bottomUp ? height - 1 - row : row);
    ConvertRow(
        bits.subspan(static_cast<std::size_t>(row * rowSize), static_cast<std::size_t>(bytes)),
        complete, bitCount, table, masks, reinterpret_cast<QRgb*>(image.scanLine(y)));
  }
}

// RLE8 and RLE4 streams, always bottom-up; pixels the stream skips stay
// black.
void DecodeRle(QImage& image, std::span<const std::uint8_t> bits, bool rle4,
               const ColourTable& table) {
  const int height = image.height();
  WalkRleStream(
      bits, rle4, static_cast<std::uint64_t>(image.width()), static_cast<std::uint64_t>(height),
      [&](std::uint64_t x, std::uint64_t y, std::uint8_t index) {
        reinterpret_cast<QRgb*>(image.scanLine(height - 1 - static_cast<int>(y)))[x] = table[index];
      });
}

// ConvertRow takes every depth it has no case for as 32-bit, so a depth added here needs a case
// there. The run-length forms must be bottom-up because DecodeRle flips the rows unconditionally.
bool SupportedFormat(std::uint32_t bitCount, std::uint32_t compression, bool bottomUp) {
  switch (compression) {
    case dib::kBiRgb:
      return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
             bitCount == 32;
    case dib::kBiRle8:
      return bitCount == 8 && bottomUp;
    case dib::kBiRle4:
      return bitCount == 4 && bottomUp;
    case dib::kBiBitfields:
      return bitCount == 16 || bitCount == 32;
    default:
      return false;
  }
}

}  // namespace

std::optional<QImage> DibToImage(std::span<const std::uint8_t> header,
                                 std::span<const std::uint8_t> bits,
                                 std::span<const std::uint8_t> alpha) {
  if (header.size() < dib::kInfoHeaderSize) return std::nullopt;
  const std::int64_t width = static_cast<std::int32_t>(ReadLE32(header, dib::kBiWidth));
  const std::int64_t storedHeight = static_cast<std::int32_t>(ReadLE32(header, dib::kBiHeight));
  const std::uint32_t bitCount = ReadLE16(header, dib::kBiBitCount);
  const std::uint32_t compression = ReadLE32(header, dib::kBiCompression);
  const bool bottomUp = storedHeight >= 0;
  // Negated in 64 bits, so even the lowest 32-bit height has a positive counterpart, which the
  // size limit then turns away.
  const std::int64_t height = bottomUp ? storedHeight : -storedHeight;

  if (!SupportedFormat(bitCount, compression, bottomUp)) return std::nullopt;
  if (width < 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;
  // Comes after the checks above, so an empty picture in an unsupported format still gives nothing
  // rather than a null image.
  if (width == 0 || height == 0) return QImage();

  QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
  if (image.isNull()) return std::nullopt;
  image.fill(kBlack);

  const ColourTable table = ReadColourTable(header, bitCount);
  if (compression == dib::kBiRle8 || compression == dib::kBiRle4)
    DecodeRle(image, bits, compression == dib::kBiRle4, table);
  else
    ConvertRows(image, bits, bitCount, bottomUp, table, ReadMasks(header, bitCount, compression));
  if (alpha.size() == static_cast<std::size_t>(width * height)) {
    // Straight alpha: the colours stay as stored, Qt blends them when drawing.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      const std::uint8_t* a = alpha.data() + static_cast<std::size_t>(y) * image.width();
      // The byte is widened to an unsigned 32-bit value before the shift; as a plain int, 0x80 and
      // above would run into the sign bit.
      for (int x = 0; x < image.width(); ++x) line[x] = (line[x] & 0x00FFFFFFu) | QRgb{a[x]} << 24;
    }
  }
  return image;
}

}  // namespace vexil::shell
