/*
 * Builds the whole BMP file in one buffer: LayOutBmp gives the sizes, the buffer is set to that
 * length and PutBmpStart fills it. A refusal leaves the buffer empty.
 */
#include "bmp/bmp_file_bytes.h"

#include <optional>
#include <string>

#include "bmp/bmp_layout.h"

namespace vexil {

bool BmpFileBytes(const ViewerDocument& doc, std::vector<std::uint8_t>& file, std::string& why) {
  file.clear();
  if (!doc.hDibHeader.present() || !doc.hDibBits.present()) {
    why = "no picture to write";
    return false;
  }
  const std::span<const std::uint8_t> header = doc.hDibHeader.bytes();
  const std::span<const std::uint8_t> bits = doc.hDibBits.bytes();
  const std::optional<BmpLayout> layout = LayOutBmp(header, bits.size(), why);
  if (!layout) return false;
  // Zeroed, because PutBmpStart copies only the bytes the blocks hold.
  file.assign(layout->fileSize, 0);
  PutBmpStart(file, *layout, header, bits);
  return true;
}

}  // namespace vexil
