/*
 * Reads one pixel's palette index straight from a DIB's packed rows, and words a pixel's position,
 * index and colour as one line of text. The two functions share no state: an empty index, which
 * the first gives for deeper pictures or pixels out of range, makes the second leave that part
 * out.
 */
#include "shell/pixel_probe.h"

#include "bmp/dib.h"
#include "document/byte_order.h"

namespace vexil::shell {

std::optional<int> DibPaletteIndex(std::span<const std::uint8_t> header,
                                   std::span<const std::uint8_t> bits, QPoint pixel) {
  if (header.size() < dib::kInfoHeaderSize) return std::nullopt;
  const std::uint32_t bitCount = ReadLE16(header, dib::kBiBitCount);
  if (ReadLE32(header, dib::kBiCompression) != dib::kBiRgb || dib::ColourEntries(bitCount) == 0 ||
      bitCount == 0)
    return std::nullopt;
  // Held in 64 bits so that negating the smallest 32-bit height cannot overflow.
  const std::int64_t width = static_cast<std::int32_t>(ReadLE32(header, dib::kBiWidth));
  const std::int64_t storedHeight = static_cast<std::int32_t>(ReadLE32(header, dib::kBiHeight));
  const std::int64_t height = storedHeight < 0 ? -storedHeight : storedHeight;
  if (pixel.x() < 0 || pixel.y() < 0 || pixel.x() >= width || pixel.y() >= height)
    return std::nullopt;
  // A positive height stores the bottom row first: with height 10, y 0 is row 9.
  const std::int64_t row = storedHeight < 0 ? pixel.y() : height - 1 - pixel.y();
  const std::uint64_t bit = static_cast<std::uint64_t>(pixel.x()) * bitCount;
  const std::uint64_t at =
      static_cast<std::uint64_t>(row) * static_cast<std::uint64_t>(dib::RowSize(width, bitCount)) +
      bit / 8;
  if (at >= bits.size()) return std::nullopt;
  // The leftmost pixel has the highest bits: at 4 bits, x 3 starts at bit 12, so byte 1 is shifted
  // by 0.
  const unsigned shift = 8 - bitCount - static_cast<unsigned>(bit % 8);
  return static_cast<int>((bits[at] >> shift) & ((1u << bitCount) - 1));
}

QString PixelProbeText(QPoint pixel, std::optional<int> index, QRgb colour) {
  QString text = QStringLiteral("x %1, y %2").arg(pixel.x()).arg(pixel.y());
  if (index) text += QStringLiteral("  ·  index %1").arg(*index);
  const QString hex =
      QString::number(colour & 0xFFFFFFu, 16).rightJustified(6, QLatin1Char('0')).toUpper();
  return text + QStringLiteral("  ·  RGB %1, %2, %3 (#%4)  ·  alpha %5")
                    .arg(qRed(colour))
                    .arg(qGreen(colour))
                    .arg(qBlue(colour))
                    .arg(hex)
                    .arg(qAlpha(colour));
}

}  // namespace vexil::shell
