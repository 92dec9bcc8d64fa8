#include "rifxmovie/rifx_media_picture.h"

#include <algorithm>

#include "document/block.h"
#include "rifxmovie/jpeg_decode.h"
#include "rifxmovie/rifx_alpha.h"
#include "rifxmovie/rifx_media.h"
#include "rifxmovie/rifx_picture.h"

namespace vexil::rifx {

namespace {

// Decoded pixels a JPEG stream may stand for: a flat picture packs a block
// of 64 pixels into a few bits, so a generous multiple of the stream, with a
// floor for small pictures; beyond it the stream's stated size is not
// believed.
constexpr std::uint64_t kJpegBytesPerStoredByte = 1024;
constexpr std::uint64_t kJpegFloor = std::uint64_t{1} << 20;

}  // namespace

bool BuildMediaPicture(ViewerDocument& doc, MovieFile& file, const CastLibrary& lib,
                       const BitmapMember& m, std::string& reason) {
  const auto media = ReadChunk(file, *lib.table, *m.mediaChunk, Tag("ediM"), reason);
  if (!media) return false;
  const MediaKind kind = SniffMedia(*media);
  if (kind != MediaKind::Jpeg) {
    reason = "the member holds no picture rows, and its media chunk is no JPEG (" +
             std::string(MediaKindName(kind)) + ")";
    return false;
  }
  int width = 0, height = 0;
  if (!JpegSize(*media, width, height, reason)) return false;
  if (width != m.width() || height != m.height()) {
    reason = "the JPEG is " + std::to_string(width) + " x " + std::to_string(height) +
             ", the member's record says " + std::to_string(m.width()) + " x " +
             std::to_string(m.height());
    return false;
  }
  // Against the bytes the file keeps it in: deflated, a padded stream would
  // otherwise claim the multiple of what it inflates to.
  const ChunkEntry* entry = lib.table->Find(*m.mediaChunk);
  const std::uint64_t fileBytes =
      std::min<std::uint64_t>(media->size(), entry ? FileBytesOf(*lib.table, *entry) : 0);
  const std::uint64_t bytes = std::uint64_t(width) * std::uint64_t(height) * 3;
  if (bytes > kJpegBytesPerStoredByte * fileBytes + kJpegFloor || bytes > kBlockCeiling) {
    reason = "the JPEG claims " + std::to_string(width) + " x " + std::to_string(height) +
             " pixels, more than its " + std::to_string(fileBytes) + " stored bytes can hold";
    return false;
  }
  DecodedJpeg decoded;
  if (!DecodeJpeg(*media, decoded, reason)) return false;
  return BuildRgbDib(decoded.width, decoded.height, decoded.rgb, doc, reason) &&
         SetMemberAlpha(doc, file, lib, m, {}, reason);
}

}  // namespace vexil::rifx
