#include "rifxmovie/rifx_alpha.h"

#include <algorithm>

#include "document/output_bound.h"
#include "macmovie/packbits.h"

namespace vexil::rifx {

std::uint32_t AlfaRowBytes(const BitmapMember& m) {
  const auto width = static_cast<std::uint32_t>(std::max(0, m.width()));
  return width + (width & 1);
}

bool UnpackAlfa(const BitmapMember& m, std::span<const std::uint8_t> stored,
                std::vector<std::uint8_t>& alpha, std::string& reason) {
  const auto width = static_cast<std::size_t>(std::max(0, m.width()));
  const auto height = static_cast<std::size_t>(std::max(0, m.height()));
  const std::size_t rowBytes = AlfaRowBytes(m);
  const std::uint64_t unpacked = std::uint64_t{rowBytes} * height;
  if (!WithinOutputBound(unpacked, stored.size())) {
    reason = "the alpha needs " + std::to_string(unpacked) + " bytes, more than its " +
             std::to_string(stored.size()) + " packed bytes can give";
    return false;
  }
  std::vector<std::uint8_t> rows;
  std::span<const std::uint8_t> source = stored;
  if (stored.size() != unpacked) {
    rows.resize(unpacked);
    const std::size_t got = UnpackBitsStandard(stored, rows);
    if (got != unpacked) {
      reason = "the alpha chunk (ALFA) gives " + std::to_string(got) + " of the " +
               std::to_string(unpacked) + " bytes its rows need";
      return false;
    }
    source = rows;
  }
  alpha.resize(width * height);
  for (std::size_t y = 0; y < height; ++y)
    std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(y * rowBytes), width,
                alpha.begin() + static_cast<std::ptrdiff_t>(y * width));
  return true;
}

}  // namespace vexil::rifx
