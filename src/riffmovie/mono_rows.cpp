/*
 * Converts 1-bit rows stored top first at the cast record's row width into DIB rows, building them
 * in a second block that replaces the first only once complete.
 */
#include "riffmovie/mono_rows.h"

#include <algorithm>
#include <cstddef>

#include "bmp/dib.h"
#include "document/byte_order.h"

namespace vexil {

bool RelayMacMonoRows(Block& bits, std::span<const std::uint8_t> infoHeader,
                      std::int16_t rowBytes) {
  const auto width = static_cast<std::int32_t>(ReadLE32(infoHeader, dib::kBiWidth));
  const auto storedHeight = static_cast<std::int32_t>(ReadLE32(infoHeader, dib::kBiHeight));
  if (ReadLE16(infoHeader, dib::kBiBitCount) != 1 || width < 0 || rowBytes <= 0 || !bits.present())
    return false;
  const bool bottomUp = storedHeight > 0;
  // Widened to 64 bits before negating, because the lowest 32-bit height has no positive 32-bit
  // counterpart.
  const std::size_t height =
      bottomUp ? static_cast<std::size_t>(storedHeight)
               : static_cast<std::size_t>(-static_cast<std::int64_t>(storedHeight));
  const auto source = static_cast<std::size_t>(rowBytes);
  const std::size_t used = (static_cast<std::size_t>(width) + 7) / 8;
  if (source < used || source * height != bits.size()) return false;

  const auto stride = static_cast<std::size_t>(dib::RowSize(width, 1));
  Block laid = Block::Obtain(stride * height, Fill::Zero);
  if (!laid) return false;
  const std::span<const std::uint8_t> from = bits.bytes();
  const std::span<std::uint8_t> to = laid.bytes();
  // Source rows may be narrower or wider than the DIB stride. A width of 10 with 2-byte rows
  // copies 2 bytes into a stride of 4, the rest staying zero from the fill; surplus source bytes
  // are dropped.
  const std::size_t copied = std::min(source, stride);
  for (std::size_t y = 0; y < height; ++y) {
    const std::size_t row = bottomUp ? height - 1 - y : y;
    std::copy_n(from.begin() + y * source, copied, to.begin() + row * stride);
  }
  bits = std::move(laid);
  return true;
}

}  // namespace vexil
