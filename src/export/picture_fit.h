// A picture scaled to fit a square, keeping its proportions: its longer side
// becomes the square's edge. Smaller pictures grow by repeating pixels, so
// that pixel art stays sharp; larger ones shrink by averaging the area each
// new pixel covers, weighted by alpha so that clear pixels lend no colour.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vexil {

struct RgbaPicture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // 4 bytes a pixel (R, G, B, straight alpha), top row first.
  std::vector<std::uint8_t> pixels;
};

// The size a picture of width x height takes in an edge x edge square: the
// longer side equal to edge, the shorter in proportion and at least 1.
void FittedSize(std::uint32_t width, std::uint32_t height, std::uint32_t edge,
                std::uint32_t& fittedWidth, std::uint32_t& fittedHeight);

// rgba holds width x height pixels; an empty picture comes back empty.
RgbaPicture FitPicture(std::span<const std::uint8_t> rgba, std::uint32_t width,
                       std::uint32_t height, std::uint32_t edge);

}  // namespace vexil
