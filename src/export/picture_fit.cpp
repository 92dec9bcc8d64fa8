#include "export/picture_fit.h"

#include <algorithm>

namespace vexil {

namespace {

// Source pixel i of n, mapped onto m new ones, covers [i*m, (i+1)*m); new
// pixel j covers [j*n, (j+1)*n). Whole numbers keep the weights exact.
struct Span {
  std::uint32_t first = 0;
  std::uint32_t last = 0;  // inclusive
};

Span Covered(std::uint32_t j, std::uint32_t n, std::uint32_t m) {
  const std::uint64_t begin = std::uint64_t{j} * n, end = begin + n;
  return {static_cast<std::uint32_t>(begin / m), static_cast<std::uint32_t>((end - 1) / m)};
}

std::uint64_t Overlap(std::uint32_t i, std::uint32_t j, std::uint32_t n, std::uint32_t m) {
  const std::uint64_t begin = std::max(std::uint64_t{i} * m, std::uint64_t{j} * n);
  const std::uint64_t end = std::min(std::uint64_t{i + 1} * m, std::uint64_t{j + 1} * n);
  return end > begin ? end - begin : 0;
}

RgbaPicture Nearest(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height,
                    std::uint32_t w, std::uint32_t h) {
  RgbaPicture out{w, h, std::vector<std::uint8_t>(std::size_t{w} * h * 4)};
  for (std::uint32_t y = 0; y < h; ++y) {
    const std::size_t sy = std::uint64_t{y} * height / h;
    for (std::uint32_t x = 0; x < w; ++x) {
      const std::size_t sx = std::uint64_t{x} * width / w;
      std::copy_n(rgba.data() + (sy * width + sx) * 4, 4,
                  out.pixels.data() + (std::size_t{y} * w + x) * 4);
    }
  }
  return out;
}

// Both sides shrink (or one stays): each new row sums the source rows it
// covers into one row of premultiplied sums, which is then shrunk across.
// Memory is one source row of sums, whatever the picture's height.
RgbaPicture Area(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height,
                 std::uint32_t w, std::uint32_t h) {
  RgbaPicture out{w, h, std::vector<std::uint8_t>(std::size_t{w} * h * 4)};
  std::vector<double> row(std::size_t{width} * 4);
  // Every new pixel covers width x height units of weight.
  const double whole = double(width) * double(height);
  for (std::uint32_t y = 0; y < h; ++y) {
    std::fill(row.begin(), row.end(), 0.0);
    const Span rows = Covered(y, height, h);
    for (std::uint32_t sy = rows.first; sy <= rows.last; ++sy) {
      const double weight = double(Overlap(sy, y, height, h));
      const std::uint8_t* source = rgba.data() + std::size_t{sy} * width * 4;
      for (std::size_t x = 0; x < width; ++x) {
        const double a = source[x * 4 + 3] * weight;
        row[x * 4] += source[x * 4] * a;
        row[x * 4 + 1] += source[x * 4 + 1] * a;
        row[x * 4 + 2] += source[x * 4 + 2] * a;
        row[x * 4 + 3] += a;
      }
    }
    for (std::uint32_t x = 0; x < w; ++x) {
      double sums[4] = {0, 0, 0, 0};
      const Span columns = Covered(x, width, w);
      for (std::uint32_t sx = columns.first; sx <= columns.last; ++sx) {
        const double weight = double(Overlap(sx, x, width, w));
        for (int c = 0; c < 4; ++c) sums[c] += row[std::size_t{sx} * 4 + c] * weight;
      }
      std::uint8_t* pixel = out.pixels.data() + (std::size_t{y} * w + x) * 4;
      // sums[3] is alpha x weight; the colours are divided by it again.
      const double alpha = sums[3] / whole;
      pixel[3] = static_cast<std::uint8_t>(std::clamp(alpha + 0.5, 0.0, 255.0));
      for (int c = 0; c < 3; ++c)
        pixel[c] = sums[3] > 0
                       ? static_cast<std::uint8_t>(std::clamp(sums[c] / sums[3] + 0.5, 0.0, 255.0))
                       : 0;
    }
  }
  return out;
}

}  // namespace

void FittedSize(std::uint32_t width, std::uint32_t height, std::uint32_t edge,
                std::uint32_t& fittedWidth, std::uint32_t& fittedHeight) {
  const std::uint32_t longer = std::max(width, height);
  if (width == 0 || height == 0 || edge == 0) {
    fittedWidth = fittedHeight = 0;
    return;
  }
  auto side = [&](std::uint32_t length) {
    const std::uint64_t scaled = (std::uint64_t{length} * edge * 2 + longer) / (2 * longer);
    return static_cast<std::uint32_t>(std::max<std::uint64_t>(scaled, 1));
  };
  fittedWidth = side(width);
  fittedHeight = side(height);
}

RgbaPicture FitPicture(std::span<const std::uint8_t> rgba, std::uint32_t width,
                       std::uint32_t height, std::uint32_t edge) {
  std::uint32_t w = 0, h = 0;
  FittedSize(width, height, edge, w, h);
  if (w == 0 || rgba.size() < std::size_t{width} * height * 4) return {};
  if (w >= width && h >= height) return Nearest(rgba, width, height, w, h);
  return Area(rgba, width, height, w, h);
}

}  // namespace vexil
