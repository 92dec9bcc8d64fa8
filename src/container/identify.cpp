#include "container/identify.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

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

// A resource map is at most 16 MiB long (its offsets are 24-bit); the type
// list sits near its start, so a shorter read is enough to see it.
constexpr std::uint32_t kMaxMapLength = 64 * 1024;

// True when the map's type list names a type only Director movies hold:
// bitmaps ("BITD") or any of the "VW" family (cast, score, config, ...).
bool HasDirectorTypes(std::span<const std::uint8_t> map) {
  const std::size_t typeList = ReadBE16(map, 24);
  if (typeList + 2 > map.size()) return false;
  const std::size_t count = static_cast<std::uint16_t>(ReadBE16(map, typeList) + 1);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = typeList + 2 + 8 * i;
    if (entry + 8 > map.size()) break;
    if (TagIs(map, entry, "BITD") || (map[entry] == 'V' && map[entry + 1] == 'W')) return true;
  }
  return false;
}

}  // namespace

MovieFormat IdentifyMovieBytes(std::span<const std::uint8_t> head, std::uint64_t totalSize) {
  if (TagIs(head, 0, "RIFF") && TagIs(head, 8, "RMMP")) return MovieFormat::Riff;
  if (TagIs(head, 0, "RIFX") || TagIs(head, 0, "XFIR")) {
    // Movies and cast files, which carry either codec; compressed ones hold
    // the same chunks, read the same way.
    if (TagIs(head, 8, "MV93") || TagIs(head, 8, "39VM") || TagIs(head, 8, "MC95") ||
        TagIs(head, 8, "59CM") || TagIs(head, 8, "FGDM") || TagIs(head, 8, "FGDC") ||
        TagIs(head, 8, "MDGF") || TagIs(head, 8, "CDGF"))
      return MovieFormat::Rifx;
    return MovieFormat::None;
  }
  if (ConsistentForkHeader(head, totalSize)) return MovieFormat::ResourceFork;
  return MovieFormat::None;
}

namespace {

enum class ForkKind { NotAFork, OtherFork, MovieFork };

ForkKind ClassifyFork(MovieFile& file, std::span<const std::uint8_t> head) {
  // The map starts with a copy of the header or with zeros; anything else is
  // some other file whose first words happen to fit.
  const std::uint32_t mapOffset = ReadBE32(head, 4);
  const std::uint32_t mapLength = ReadBE32(head, 12);
  std::vector<std::uint8_t> map(std::min<std::uint32_t>(mapLength, kMaxMapLength));
  if (!file.Seek(mapOffset) || file.Read(map) != map.size()) return ForkKind::NotAFork;
  const auto mapHead = std::span(map).first(16);
  const bool copy = std::equal(mapHead.begin(), mapHead.end(), head.begin());
  const bool zeros =
      std::all_of(mapHead.begin(), mapHead.end(), [](std::uint8_t b) { return b == 0; });
  if (!copy && !zeros) return ForkKind::NotAFork;
  // Applications, fonts and icons have forks too: a movie's holds Director's
  // own resource types.
  return HasDirectorTypes(map) ? ForkKind::MovieFork : ForkKind::OtherFork;
}

MovieFormat Identify(const MovieSource& source, bool anyFork) {
  MovieFile file(source);
  if (!file.is_open()) return MovieFormat::None;
  std::array<std::uint8_t, kIdentifyLength> head{};
  const std::size_t got = file.Read(head);
  const MovieFormat format = IdentifyMovieBytes(std::span(head).first(got), file.Size());
  if (format != MovieFormat::ResourceFork) return format;
  const ForkKind kind = ClassifyFork(file, head);
  if (kind == ForkKind::MovieFork || (anyFork && kind == ForkKind::OtherFork))
    return MovieFormat::ResourceFork;
  return MovieFormat::None;
}

}  // namespace

MovieFormat IdentifyMovie(const MovieSource& source) {
  return Identify(source, false);
}

MovieFormat IdentifyMovieOrFork(const MovieSource& source) {
  return Identify(source, true);
}

}  // namespace vexil
