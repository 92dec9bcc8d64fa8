// Synthetic Director artwork for benchmarks: flat backgrounds and shapes,
// stepped gradients, dithered and noisy (photo-like) areas, as stored rows of
// a BITD resource before packing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vexil::bench {

struct Artwork {
  std::size_t width = 0, height = 0, rowBytes = 0, depth = 0;
  std::vector<std::uint8_t> rows;  // height x rowBytes, top row first
};

Artwork MakeArtwork(std::size_t width, std::size_t height, std::size_t depth);

}  // namespace vexil::bench
