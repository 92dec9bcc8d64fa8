#include "macmovie/mac_sounds.h"

#include <algorithm>
#include <array>
#include <vector>

#include "document/block.h"
#include "document/byte_order.h"
#include "document/movie_file.h"

namespace vexil {

namespace {

constexpr std::size_t kTypeEntry = 8;
constexpr std::size_t kReferenceEntry = 12;

struct SoundResource {
  std::uint16_t id = 0;
  std::uint32_t dataAt = 0;  // of its length word
  std::string name;
};

// The 'snd ' resources of the map; a list that runs past the map sets
// `problem`, keeping those before the cut.
std::vector<SoundResource> SoundResources(std::span<const std::uint8_t> map,
                                          std::uint32_t dataOffset, std::string& problem) {
  std::vector<SoundResource> out;
  const std::size_t types = ReadBE16(map, 24);
  const std::size_t names = ReadBE16(map, 26);
  if (types + 2 > map.size()) {
    problem = "the resource map's list of types lies outside it";
    return out;
  }
  const std::size_t count = ReadBE16(map, types) + std::size_t{1};
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = types + 2 + i * kTypeEntry;
    if (entry + kTypeEntry > map.size()) {
      problem = "the resource map's list of types runs past its end";
      break;
    }
    const std::uint32_t code = ReadBE32(map, entry);
    if (code != 0x736E6420u) continue;  // 'snd '
    const std::size_t refs = types + ReadBE16(map, entry + 6);
    const std::size_t n = ReadBE16(map, entry + 4) + std::size_t{1};
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t at = refs + k * kReferenceEntry;
      if (at + kReferenceEntry > map.size()) {
        problem = "the resource map's list of 'snd ' resources runs past its end";
        break;
      }
      SoundResource r;
      r.id = ReadBE16(map, at);
      r.dataAt = dataOffset + ReadBE24(map, at + 5);
      const std::uint16_t nameAt = ReadBE16(map, at + 2);
      if (nameAt != 0xFFFF && names + nameAt < map.size()) {
        const std::size_t from = names + nameAt + 1;
        const std::size_t length = std::min<std::size_t>(map[names + nameAt], map.size() - from);
        r.name.assign(map.begin() + static_cast<std::ptrdiff_t>(from),
                      map.begin() + static_cast<std::ptrdiff_t>(from + length));
      }
      if (r.id > kSoundCastIdOffset) out.push_back(std::move(r));
    }
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const auto& a, const auto& b) { return a.id < b.id; });
  return out;
}

}  // namespace

std::optional<MovieSounds> ReadMacSounds(const MovieSource& source, std::string& reason) {
  MovieFile file(source);
  if (!file.is_open()) {
    reason = "the movie cannot be opened";
    return std::nullopt;
  }
  std::array<std::uint8_t, 16> header{};
  if (!file.Seek(0) || file.Read(header) != header.size()) {
    reason = "too short for a resource fork";
    return std::nullopt;
  }
  const std::uint32_t dataOffset = ReadBE32(header, 0);
  const std::uint32_t mapOffset = ReadBE32(header, 4);
  const std::uint32_t mapLength = ReadBE32(header, 12);
  if (mapOffset > file.Size() || mapLength > file.Size() - mapOffset || mapLength > 0x1000000) {
    reason = "the resource map lies outside the file";
    return std::nullopt;
  }
  std::vector<std::uint8_t> map(mapLength);
  if (!file.Seek(mapOffset) || file.Read(map) != map.size()) {
    reason = "the resource map cannot be read";
    return std::nullopt;
  }
  MovieSounds out;
  for (const SoundResource& r : SoundResources(map, dataOffset, out.problem)) {
    SoundMember& m = out.sounds.emplace_back();
    m.member = static_cast<std::uint16_t>(r.id - kSoundCastIdOffset);
    m.name = r.name;
    std::array<std::uint8_t, 4> length{};
    if (!file.Seek(r.dataAt) || file.Read(length) != length.size()) {
      m.problem = "the 'snd ' resource " + std::to_string(r.id) + " lies outside the file";
      continue;
    }
    const std::uint32_t size = ReadBE32(length, 0);
    if (size > file.Remaining() || size > kBlockCeiling) {
      m.problem = "the 'snd ' resource " + std::to_string(r.id) + " of " + std::to_string(size) +
                  " bytes runs past the end of the file";
      continue;
    }
    m.parts.snd.resize(size);
    if (file.Read(m.parts.snd) != size) m.problem = "the 'snd ' resource cannot be read";
  }
  return out;
}

}  // namespace vexil
