/*
 * Turns a member's stored alpha into one byte a pixel and attaches it to a picture that is already
 * built. UnpackAlfa expands the rows and strips their padding; SetMemberAlpha picks the source,
 * checks its size against the document and only then changes the document.
 */
#include "rifxmovie/rifx_alpha.h"

#include <algorithm>

#include "document/output_bound.h"
#include "document/viewer_document.h"
#include "macmovie/packbits.h"

namespace vexil::rifx {

// A width of 101 gives rows of 102 bytes; a negative width counts as 0.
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
  // Tested before anything is allocated, so a small chunk cannot claim a huge picture.
  if (!WithinOutputBound(unpacked, stored.size())) {
    reason = "the alpha needs " + std::to_string(unpacked) + " bytes, more than its " +
             std::to_string(stored.size()) + " packed bytes can give";
    return false;
  }
  std::vector<std::uint8_t> rows;
  std::span<const std::uint8_t> source = stored;
  // Only the length tells raw rows from packed ones. At 101 x 50 the rows need 5100 bytes: a chunk
  // of exactly 5100 is taken as raw, and any other length is unpacked and must give 5100.
  if (stored.size() != unpacked) {
    rows.resize(unpacked);
    const std::size_t got = UnpackBitsStandard(stored, rows);
    if (got != unpacked) {
      reason = "the alpha chunk (ALFA) gives " + std::to_string(got) + " of the " +
               std::to_string(unpacked) + " bytes its rows need";
      return false;
    }
    // The span now points into rows, which has to stay alive until the copy below is done.
    source = rows;
  }
  // Drops the pad byte of odd widths: at width 101, row 2 is read from byte 204 and written at
  // byte 202.
  alpha.resize(width * height);
  for (std::size_t y = 0; y < height; ++y)
    std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(y * rowBytes), width,
                alpha.begin() + static_cast<std::ptrdiff_t>(y * width));
  return true;
}

bool SetMemberAlpha(ViewerDocument& doc, MovieFile& file, const CastLibrary& lib,
                    const BitmapMember& m, std::vector<std::uint8_t>&& aPlane,
                    std::string& reason) {
  if (!m.usesAlpha()) return true;
  std::vector<std::uint8_t> alpha;
  AlphaSource source = AlphaSource::None;
  if (m.alfaChunk && m.alfaBytes > 0) {
    const auto stored = ReadChunk(file, *lib.table, *m.alfaChunk, Tag("ALFA"), reason);
    if (!stored || !UnpackAlfa(m, *stored, alpha, reason)) return false;
    source = AlphaSource::Alfa;
  } else if (!aPlane.empty()) {
    alpha = std::move(aPlane);
    source = AlphaSource::Plane;
  } else {
    // A member with the flag but no alpha data is no error.
    return true;
  }
  // PicWidth and PicHeight must already be those of the built picture, so this runs after the
  // picture is made.
  if (alpha.size() != std::size_t(doc.PicWidth) * std::size_t(doc.PicHeight)) {
    reason = "the alpha does not fit the picture";
    return false;
  }
  Block block = Block::Obtain(alpha.size(), Fill::Uninitialised);
  if (!block) {
    reason = "not enough memory for the picture's alpha";
    return false;
  }
  std::copy(alpha.begin(), alpha.end(), block.data());
  doc.hDibAlpha = std::move(block);
  doc.PicAlpha = source;
  return true;
}

}  // namespace vexil::rifx
