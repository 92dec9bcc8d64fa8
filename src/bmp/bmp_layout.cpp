/*
 * Works out where the header block and the rows land in a BMP file, and puts them there. LayOutBmp
 * comes first: the caller sizes a zeroed buffer from its result, and the two writers rely on that
 * size for the header part.
 */
#include "bmp/bmp_layout.h"

#include <algorithm>

#include "bmp/dib.h"
#include "document/block.h"
#include "document/byte_order.h"

namespace vexil {

std::optional<BmpLayout> LayOutBmp(std::span<const std::uint8_t> header, std::size_t bitsSize,
                                   std::string& why) {
  const std::uint16_t bitCount = ReadLE16(header, dib::kBiBitCount);
  const std::uint32_t compression = ReadLE32(header, dib::kBiCompression);
  const std::size_t masks = compression == dib::kBiBitfields ? 12 : 0;
  BmpLayout layout;
  // An 8-bit BI_RGB picture gives 40 + 0 + 4 x 256 = 1064 bytes, so its rows start at 1078; a
  // 16-bit BI_BITFIELDS one gives 40 + 12 + 0 = 52 and starts them at 66.
  layout.headerBytes =
      dib::kInfoHeaderSize + masks + dib::kRgbQuadSize * dib::ColourEntries(bitCount);
  layout.imageBytes = bitsSize;
  if (compression == dib::kBiRgb || compression == dib::kBiBitfields) {
    const std::int64_t image = dib::UncompressedImageBytes(header);
    // The -1 of a bad header is tested before the cast, which would turn it into a huge size.
    if (image < 0 || static_cast<std::uint64_t>(image) > kBlockCeiling) {
      why = "the picture's header gives a size no BMP file can hold";
      return std::nullopt;
    }
    layout.imageBytes = static_cast<std::size_t>(image);
  }
  layout.offBits = dib::kFileHeaderSize + layout.headerBytes;
  // Added in 64 bits, so that a total above 4 GB is seen before it is cut to the 32-bit field.
  const std::uint64_t fileSize = std::uint64_t{layout.offBits} + layout.imageBytes;
  if (fileSize > 0xFFFFFFFFu) {
    why = "the picture is too large for a BMP file";
    return std::nullopt;
  }
  layout.fileSize = static_cast<std::uint32_t>(fileSize);
  return layout;
}

void PutBmpFileHeader(std::span<std::uint8_t> file, const BmpLayout& layout) {
  file[0] = 'B';
  file[1] = 'M';
  WriteLE32(file, 2, layout.fileSize);
  WriteLE32(file, 6, 0);  // the reserved words
  WriteLE32(file, 10, static_cast<std::uint32_t>(layout.offBits));
}

void PutBmpStart(std::span<std::uint8_t> out, const BmpLayout& layout,
                 std::span<const std::uint8_t> header, std::span<const std::uint8_t> bits) {
  PutBmpFileHeader(out, layout);
  std::copy_n(header.begin(), std::min(header.size(), layout.headerBytes),
              out.begin() + dib::kFileHeaderSize);
  if (out.size() >= layout.offBits + layout.imageBytes)
    std::copy_n(bits.begin(), std::min(bits.size(), layout.imageBytes),
                out.begin() + static_cast<std::ptrdiff_t>(layout.offBits));
}

}  // namespace vexil
