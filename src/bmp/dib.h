// Layout facts of device-independent bitmaps shared by the picture builders,
// saving and painting: BITMAPINFOHEADER field offsets, colour-table length and
// row size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vexil::dib {

inline constexpr std::size_t kFileHeaderSize = 14;  // BITMAPFILEHEADER
inline constexpr std::size_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER
inline constexpr std::size_t kRgbQuadSize = 4;

// Byte offsets of the BITMAPINFOHEADER fields (all little-endian).
inline constexpr std::size_t kBiSize = 0;
inline constexpr std::size_t kBiWidth = 4;
inline constexpr std::size_t kBiHeight = 8;
inline constexpr std::size_t kBiPlanes = 12;
inline constexpr std::size_t kBiBitCount = 14;
inline constexpr std::size_t kBiCompression = 16;
inline constexpr std::size_t kBiSizeImage = 20;
inline constexpr std::size_t kBiXPelsPerMeter = 24;
inline constexpr std::size_t kBiYPelsPerMeter = 28;
inline constexpr std::size_t kBiClrUsed = 32;
inline constexpr std::size_t kBiClrImportant = 36;

// biCompression values.
inline constexpr std::uint32_t kBiRgb = 0;
inline constexpr std::uint32_t kBiRle8 = 1;
inline constexpr std::uint32_t kBiRle4 = 2;
inline constexpr std::uint32_t kBiBitfields = 3;

// Full colour table of a depth: 2^bitCount entries from 0 to 8 bits, none
// above (nor for a negative depth).
constexpr std::uint32_t ColourEntries(std::int64_t bitCount) {
  return bitCount >= 0 && bitCount <= 8 ? std::uint32_t{1} << bitCount : 0;
}

// Bytes of one uncompressed row, padded to a multiple of 4; computed in 64
// bits so that no 16- or 32-bit width can overflow it. A negative width has no
// row and gives -1.
constexpr std::int64_t RowSize(std::int64_t width, std::uint32_t bitCount) {
  if (width < 0) return -1;
  return (width * bitCount + 31) / 32 * 4;
}

// a x b, or the largest value when the product does not fit: a size that
// large is refused by every ceiling it meets.
constexpr std::uint64_t SaturatingProduct(std::uint64_t a, std::uint64_t b) {
  if (a != 0 && b > UINT64_MAX / a) return UINT64_MAX;
  return a * b;
}

// Bytes of the rows of an uncompressed picture (BI_RGB or BI_BITFIELDS) whose
// BITMAPINFOHEADER starts `info`: the row of the width times |biHeight|.
// -1 for a negative width; 0 for a compressed picture, whose stored stream
// is taken as it is.
inline std::int64_t UncompressedImageBytes(std::span<const std::uint8_t> info) {
  if (info.size() < kInfoHeaderSize) return -1;
  auto le = [&](std::size_t at, std::size_t n) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= std::uint32_t{info[at + i]} << (8 * i);
    return v;
  };
  const std::uint32_t compression = le(kBiCompression, 4);
  if (compression != kBiRgb && compression != kBiBitfields) return 0;
  const std::int64_t row = RowSize(static_cast<std::int32_t>(le(kBiWidth, 4)),
                                   static_cast<std::uint16_t>(le(kBiBitCount, 2)));
  if (row < 0) return -1;
  const std::int64_t height = static_cast<std::int32_t>(le(kBiHeight, 4));
  // A hostile bit count makes the row long enough for the product to
  // overflow; it is held at the largest size instead.
  const std::uint64_t image = SaturatingProduct(
      static_cast<std::uint64_t>(row), static_cast<std::uint64_t>(height < 0 ? -height : height));
  return image > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX
                                                       : static_cast<std::int64_t>(image);
}

}  // namespace vexil::dib
