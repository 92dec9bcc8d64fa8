// The pixels of a built picture (a DIB header block with its colour table
// and the rows), read the way a BMP reader reads the file that SaveBitmap
// writes from them: top row first, rows the block lacks read as zeros, RLE8
// and RLE4 streams decoded (pixels that a stream skips are index 0).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vexil {

struct DibPixels {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // Palette pictures: 1, 2, 4 or 8 bits per index; 0 for RGB pictures.
  int indexBits = 0;
  // The colour table, 0xRRGGBB, 2^depth entries (palette pictures only).
  std::vector<std::uint32_t> palette;
  // Top row first. Palette pictures: packed rows of (width * indexBits + 7)
  // / 8 bytes, most significant bits first; RGB: 3 bytes a pixel.
  std::vector<std::uint8_t> rows;
  std::size_t rowBytes = 0;
};

// False with a reason when the header describes pixels that cannot be read
// (an unknown depth or compression, no pixels at all, or more pixels than
// the stored bytes can justify).
bool ReadDibPixels(std::span<const std::uint8_t> header, std::span<const std::uint8_t> bits,
                   DibPixels& pixels, std::string& reason);

}  // namespace vexil
