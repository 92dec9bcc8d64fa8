#include "container/identify.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "document/byte_order.h"
#include "document/movie_file.h"

namespace vexil {

namespace {

bool TagIs(std::span<const std::uint8_t> head, std::size_t at, std::string_view tag) {
  if (head.size() < at + tag.size()) return false;
  return std::equal(tag.begin(), tag.end(), head.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// A resource fork header names a data area and a map that lie inside the
// fork, do not overlap, and leave room for the map's own header.
bool ConsistentForkHeader(std::span<const std::uint8_t> head, std::uint64_t totalSize) {
  if (head.size() < 16) return false;
  const std::uint64_t dataOffset = ReadBE32(head, 0);
  const std::uint64_t mapOffset = ReadBE32(head, 4);
  const std::uint64_t dataLength = ReadBE32(head, 8);
  const std::uint64_t mapLength = ReadBE32(head, 12);
  constexpr std::uint64_t kMapHeader = 30;  // copy of the header, handles, attributes, offsets
  if (dataOffset < 16 || mapOffset < 16 || mapLength < kMapHeader) return false;
  if (dataOffset + dataLength > totalSize || mapOffset + mapLength > totalSize) return false;
  const bool apart = dataOffset + dataLength <= mapOffset || mapOffset + mapLength <= dataOffset;
  return apart;
}

}  // namespace

MovieFormat IdentifyMovieBytes(std::span<const std::uint8_t> head, std::uint64_t totalSize) {
  if (TagIs(head, 0, "RIFF") && TagIs(head, 8, "RMMP")) return MovieFormat::Riff;
  if (TagIs(head, 0, "RIFX") || TagIs(head, 0, "XFIR")) {
    if (TagIs(head, 8, "MV93") || TagIs(head, 8, "39VM")) return MovieFormat::Rifx;
    if (TagIs(head, 8, "FGDM") || TagIs(head, 8, "FGDC") || TagIs(head, 8, "MDGF") ||
        TagIs(head, 8, "CDGF"))
      return MovieFormat::Shockwave;
    return MovieFormat::None;
  }
  if (ConsistentForkHeader(head, totalSize)) return MovieFormat::ResourceFork;
  return MovieFormat::None;
}

MovieFormat IdentifyMovie(const MovieSource& source) {
  MovieFile file(source);
  if (!file.is_open()) return MovieFormat::None;
  std::array<std::uint8_t, kIdentifyLength> head{};
  const std::size_t got = file.Read(head);
  const MovieFormat format = IdentifyMovieBytes(std::span(head).first(got), file.Size());
  if (format != MovieFormat::ResourceFork) return format;
  // The map starts with a copy of the header or with zeros; anything else is
  // some other file whose first words happen to fit.
  std::array<std::uint8_t, 16> mapHead{};
  if (!file.Seek(ReadBE32(head, 4)) || file.Read(mapHead) != mapHead.size())
    return MovieFormat::None;
  const bool copy = std::equal(mapHead.begin(), mapHead.end(), head.begin());
  const bool zeros =
      std::all_of(mapHead.begin(), mapHead.end(), [](std::uint8_t b) { return b == 0; });
  return copy || zeros ? MovieFormat::ResourceFork : MovieFormat::None;
}

}  // namespace vexil
