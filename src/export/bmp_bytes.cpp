#include "export/bmp_bytes.h"

#include <algorithm>

#include "bmp/dib.h"
#include "document/block.h"
#include "document/byte_order.h"

namespace vexil {

namespace {

// Appends count bytes: those the block holds, zeros for the rest.
void AppendPadded(std::vector<std::uint8_t>& file, std::span<const std::uint8_t> bytes,
                  std::size_t count) {
  const std::size_t held = std::min(count, bytes.size());
  file.insert(file.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(held));
  file.resize(file.size() + (count - held), 0);
}

}  // namespace

bool BmpFileBytes(const ViewerDocument& doc, std::vector<std::uint8_t>& file) {
  file.clear();
  if (!doc.hDibHeader.present() || !doc.hDibBits.present()) return false;
  const std::span<const std::uint8_t> header = doc.hDibHeader.bytes();
  const std::span<const std::uint8_t> bits = doc.hDibBits.bytes();
  // Colour entries by the depth (none above 8 bits), the three masks of
  // BI_BITFIELDS, and for uncompressed rows the DIB row size times |height|;
  // a compressed stream is written as it is.
  const std::uint16_t bitCount = ReadLE16(header, dib::kBiBitCount);
  const std::uint32_t compression = ReadLE32(header, dib::kBiCompression);
  const std::size_t masks = compression == dib::kBiBitfields ? 12 : 0;
  const std::size_t headerBytes =
      dib::kInfoHeaderSize + masks + dib::kRgbQuadSize * dib::ColourEntries(bitCount);
  std::size_t imageBytes = bits.size();
  if (compression == dib::kBiRgb || compression == dib::kBiBitfields) {
    const std::int64_t row =
        dib::RowSize(static_cast<std::int32_t>(ReadLE32(header, dib::kBiWidth)), bitCount);
    const std::int64_t height = static_cast<std::int32_t>(ReadLE32(header, dib::kBiHeight));
    if (row < 0) return false;
    const std::uint64_t image =
        static_cast<std::uint64_t>(row) * static_cast<std::uint64_t>(height < 0 ? -height : height);
    if (image > kBlockCeiling) return false;
    imageBytes = static_cast<std::size_t>(image);
  }
  const std::size_t offBits = dib::kFileHeaderSize + headerBytes;
  const std::uint64_t fileSize = std::uint64_t{offBits} + imageBytes;
  if (fileSize > 0xFFFFFFFFu) return false;

  file.reserve(static_cast<std::size_t>(fileSize));
  file.resize(dib::kFileHeaderSize, 0);
  file[0] = 'B';
  file[1] = 'M';
  WriteLE32(file, 2, static_cast<std::uint32_t>(fileSize));
  WriteLE32(file, 10, static_cast<std::uint32_t>(offBits));
  AppendPadded(file, header, headerBytes);
  AppendPadded(file, bits, imageBytes);
  return true;
}

}  // namespace vexil
