// The walk of an RLE8 or RLE4 stream as Windows writes it, bottom row first,
// shared by every reader of stored DIBs (the viewer's display, PNG output).
// Each pixel the stream sets inside the picture is handed to the caller,
// which keeps whatever it has for the pixels the stream skips. No pixel
// outside the picture is handed on, and the stream is never read past its
// end: a literal run cut off by the end stops there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vexil {

// set(x, rowFromBottom, index) for each pixel within width x height.
template <typename SetPixel>
void WalkRleStream(std::span<const std::uint8_t> bits, bool rle4, std::uint64_t width,
                   std::uint64_t height, SetPixel&& set) {
  std::uint64_t x = 0;
  std::uint64_t y = 0;
  const auto put = [&](std::uint8_t index) {
    if (x < width) set(x, y, index);
    ++x;
  };
  const auto nibble = [rle4](std::uint8_t value, unsigned k) -> std::uint8_t {
    if (!rle4) return value;
    return k % 2 ? value & 0x0F : value >> 4;
  };
  std::size_t i = 0;
  while (i + 1 < bits.size() && y < height) {
    const std::uint8_t count = bits[i];
    const std::uint8_t value = bits[i + 1];
    i += 2;
    if (count > 0) {  // a run of one value (two alternating nibbles in RLE4)
      for (unsigned k = 0; k < count && x < width; ++k) put(nibble(value, k));
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of picture
      break;
    } else if (value == 2) {  // move right and up
      if (i + 1 >= bits.size()) break;
      x += bits[i];
      y += bits[i + 1];
      i += 2;
    } else {  // a literal run of `value` pixels, padded to a 16-bit boundary
      const std::size_t bytes = rle4 ? (value + 1u) / 2 : value;
      for (unsigned k = 0; k < value; ++k) {
        const std::size_t at = i + (rle4 ? k / 2 : k);
        if (at >= bits.size()) return;
        put(nibble(bits[at], k));
      }
      i += (bytes + 1) & ~std::size_t{1};
    }
  }
}

}  // namespace vexil
