// Feeds arbitrary bytes to the BMP reader that takes linked members' files,
// then writes what it gives as a BMP file again, as the exporter would.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bmp/bmp_file_bytes.h"
#include "bmp/read_bmp_file.h"
#include "document/viewer_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string reason;
  std::optional<vexil::BmpPicture> picture = vexil::ReadBmp(std::span(data, size), reason);
  if (!picture) {
    if (reason.empty()) std::abort();  // every refusal says why
    return 0;
  }
  vexil::ViewerDocument doc;
  doc.hDibHeader = std::move(picture->header);
  doc.hDibBits = std::move(picture->bits);
  std::vector<std::uint8_t> bytes;
  vexil::BmpFileBytes(doc, bytes, reason);
  return 0;
}
