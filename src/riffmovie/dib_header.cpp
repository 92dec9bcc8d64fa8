#include "riffmovie/dib_header.h"

#include <algorithm>

#include "document/byte_order.h"

namespace vexil {

namespace {

constexpr std::size_t kCompression = 16;
// biSizeImage, biXPelsPerMeter, biYPelsPerMeter, biClrUsed, biClrImportant.
constexpr std::size_t kClearedFrom = 20;

}  // namespace

std::int16_t ReadDIBHeader(ViewerDocument& doc, MovieFile& file, bool* whole) {
  doc.hDibHeader.Release();
  doc.hDibHeader = Block::Obtain(kInfoHeaderSize + 4 * ColourTableEntries(doc.PicDepth));
  if (!doc.hDibHeader) return 0;
  const std::span<std::uint8_t> header = doc.hDibHeader.bytes();
  const std::size_t got = file.Read(header.first(kInfoHeaderSize));
  if (whole) *whole = got == kInfoHeaderSize;
  if (ReadLE32(header, kCompression) == 0)
    std::fill(header.begin() + kClearedFrom, header.begin() + kInfoHeaderSize, 0);
  return 1;
}

}  // namespace vexil
