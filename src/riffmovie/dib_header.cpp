#include "riffmovie/dib_header.h"

#include <algorithm>

#include "bmp/dib.h"
#include "document/byte_order.h"

namespace vexil {

std::int16_t ReadDIBHeader(ViewerDocument& doc, MovieFile& file, bool* whole) {
  doc.hDibHeader.Release();
  doc.hDibHeader =
      Block::Obtain(dib::kInfoHeaderSize + dib::kRgbQuadSize * dib::ColourEntries(doc.PicDepth));
  if (!doc.hDibHeader) return 0;
  const std::span<std::uint8_t> header = doc.hDibHeader.bytes();
  const std::size_t got = file.Read(header.first(dib::kInfoHeaderSize));
  if (whole) *whole = got == dib::kInfoHeaderSize;
  // An uncompressed picture keeps none of biSizeImage, the resolutions and
  // the colour counts, the last five fields.
  if (ReadLE32(header, dib::kBiCompression) == dib::kBiRgb)
    std::fill(header.begin() + dib::kBiSizeImage, header.begin() + dib::kInfoHeaderSize, 0);
  return 1;
}

}  // namespace vexil
