// Writing the colour table of a DIB header block: the RGBQUAD entries (blue,
// green, red, 0) after the 40-byte BITMAPINFOHEADER.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "bmp/dib.h"

namespace vexil::dib {

// Sets entry k; an entry beyond the end of the block is not written.
inline void SetColourEntry(std::span<std::uint8_t> header, std::size_t k, std::uint8_t red,
                           std::uint8_t green, std::uint8_t blue) {
  const std::size_t at = kInfoHeaderSize + kRgbQuadSize * k;
  if (at + kRgbQuadSize > header.size()) return;
  header[at] = blue;
  header[at + 1] = green;
  header[at + 2] = red;
  header[at + 3] = 0;
}

// 256 greys from white at entry 0 to black at entry 255.
inline void SetGreyRamp(std::span<std::uint8_t> header) {
  for (std::size_t k = 0; k < 256; ++k) {
    const auto level = static_cast<std::uint8_t>(255 - k);
    SetColourEntry(header, k, level, level, level);
  }
}

}  // namespace vexil::dib
