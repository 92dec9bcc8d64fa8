#include "bmp/bmp_file_bytes.h"

#include <algorithm>
#include <optional>
#include <string>

#include "bmp/bmp_layout.h"
#include "bmp/dib.h"

namespace vexil {

bool BmpFileBytes(const ViewerDocument& doc, std::vector<std::uint8_t>& file) {
  file.clear();
  if (!doc.hDibHeader.present() || !doc.hDibBits.present()) return false;
  const std::span<const std::uint8_t> header = doc.hDibHeader.bytes();
  const std::span<const std::uint8_t> bits = doc.hDibBits.bytes();
  std::string why;
  const std::optional<BmpLayout> layout = LayOutBmp(header, bits.size(), why);
  if (!layout) return false;
  // Zeros stand for any bytes the blocks do not hold.
  file.assign(layout->fileSize, 0);
  PutBmpFileHeader(file, *layout);
  std::copy_n(header.begin(), std::min(header.size(), layout->headerBytes),
              file.begin() + dib::kFileHeaderSize);
  std::copy_n(bits.begin(), std::min(bits.size(), layout->imageBytes),
              file.begin() + static_cast<std::ptrdiff_t>(layout->offBits));
  return true;
}

}  // namespace vexil
