#include "artwork.h"

#include <random>

namespace vexil::bench {

namespace {

// A colour "level" 0 to 255 at each pixel: which area the pixel lies in
// decides whether it is flat, stepped, dithered or noise.
struct Scene {
  std::size_t width, height;
  std::mt19937 random{20240611};

  std::uint32_t At(std::size_t x, std::size_t y) {
    const double u = double(x) / width, v = double(y) / height;
    if (u > 0.55 && v > 0.5) return random() & 0xFF;                          // photo-like noise
    if (u < 0.3 && v > 0.6) return ((x ^ y) & 1) ? 0x33 : 0xCC;               // dither
    if (v < 0.2) return static_cast<std::uint32_t>(x * 16 / width) * 16;      // stepped gradient
    if (u > 0.1 && u < 0.45 && v > 0.25 && v < 0.55) return 0x80;             // a shape
    if ((u - 0.75) * (u - 0.75) + (v - 0.3) * (v - 0.3) < 0.02) return 0xE0;  // a disc
    return 0xFF;                                                              // background
  }
};

}  // namespace

Artwork MakeArtwork(std::size_t width, std::size_t height, std::size_t depth) {
  Artwork art;
  art.width = width;
  art.height = height;
  art.depth = depth;
  // Rows as Director stores them: an even number of bytes.
  art.rowBytes = ((width * depth + 15) / 16) * 2;
  art.rows.assign(art.rowBytes * height, 0);
  Scene scene{width, height};
  for (std::size_t y = 0; y < height; ++y) {
    std::uint8_t* row = art.rows.data() + y * art.rowBytes;
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint32_t level = scene.At(x, y);
      switch (depth) {
        case 1:
          if (level < 0x80) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
          break;
        case 4:
          row[x / 2] |= static_cast<std::uint8_t>((level >> 4) << (x % 2 ? 0 : 4));
          break;
        case 8:
          row[x] = static_cast<std::uint8_t>(level);
          break;
        case 16: {
          const std::uint32_t c = level >> 3;
          const std::uint32_t w = (c << 10) | ((c / 2) << 5) | (31 - c);
          row[2 * x] = static_cast<std::uint8_t>(w >> 8);
          row[2 * x + 1] = static_cast<std::uint8_t>(w);
          break;
        }
        case 32:
          row[4 * x] = 0;
          row[4 * x + 1] = static_cast<std::uint8_t>(level);
          row[4 * x + 2] = static_cast<std::uint8_t>(level);
          row[4 * x + 3] = static_cast<std::uint8_t>(255 - level);
          break;
      }
    }
  }
  return art;
}

}  // namespace vexil::bench
