/*
 * Classifies a media chunk by comparing its leading bytes with known file signatures, then turns
 * the resulting kind into a listing word or a file name extension. Nothing is kept between calls,
 * and an empty extension tells callers that the kind is no image file.
 */
#include "rifxmovie/rifx_media.h"

#include <algorithm>
#include <array>

namespace vexil::rifx {

namespace {

template <std::size_t N>
bool StartsWith(std::span<const std::uint8_t> head, const std::array<std::uint8_t, N>& magic) {
  // The length test comes first because std::equal reads N bytes from head without knowing where
  // it ends.
  return head.size() >= N && std::equal(magic.begin(), magic.end(), head.begin());
}

}  // namespace

MediaKind SniffMedia(std::span<const std::uint8_t> head) {
  if (head.empty()) return MediaKind::None;
  if (StartsWith(head, std::array<std::uint8_t, 3>{0xFF, 0xD8, 0xFF})) return MediaKind::Jpeg;
  if (StartsWith(head, std::array<std::uint8_t, 8>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}))
    return MediaKind::Png;
  // Stops before the version digits, so GIF87a and GIF89a both match.
  if (StartsWith(head, std::array<std::uint8_t, 4>{'G', 'I', 'F', '8'})) return MediaKind::Gif;
  return MediaKind::Other;
}

std::string_view MediaKindName(MediaKind kind) {
  switch (kind) {
    case MediaKind::Jpeg:
      return "jpeg";
    case MediaKind::Png:
      return "png";
    case MediaKind::Gif:
      return "gif";
    case MediaKind::Other:
      return "other";
    case MediaKind::None:
      break;
  }
  return "none";
}

std::string_view MediaExtension(MediaKind kind) {
  switch (kind) {
    case MediaKind::Jpeg:
      return ".jpg";
    case MediaKind::Png:
      return ".png";
    case MediaKind::Gif:
      return ".gif";
    default:
      return {};
  }
}

}  // namespace vexil::rifx
