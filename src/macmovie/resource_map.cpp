/*
 * Finds the resources of chosen types in a Macintosh resource fork. ReadResourceMap checks the
 * fork's header and copies the map into memory; ResourceReferences then walks that copy, from the
 * type list to the reference list of each wanted type and on to the names, without going back to
 * the file. Offsets inside the map count from different bases: the map's start, the type list or
 * the name list.
 */
#include "macmovie/resource_map.h"

#include <algorithm>
#include <array>

#include "document/block.h"
#include "document/byte_order.h"
#include "document/four_char_code.h"

namespace vexil {

namespace {

constexpr std::size_t kTypeEntry = 8;
constexpr std::size_t kReferenceEntry = 12;

}  // namespace

std::optional<ResourceMap> ReadResourceMap(MovieFile& file, std::string& reason) {
  std::array<std::uint8_t, 16> header{};
  if (!file.Seek(0) || file.Read(header) != header.size()) {
    reason = "too short for a resource fork";
    return std::nullopt;
  }
  ResourceMap out;
  out.dataOffset = ReadBE32(header, 0);
  const std::uint32_t mapOffset = ReadBE32(header, 4);
  const std::uint32_t mapLength = ReadBE32(header, 12);
  const std::uint64_t size = file.Size();
  // The offset is tested first so that size - mapOffset cannot wrap. In a 1000-byte file a map at
  // 900 may be 100 bytes long, but not 101.
  if (mapOffset > size || mapLength > size - mapOffset || mapLength > kBlockCeiling) {
    reason = "the resource map lies outside the file";
    return std::nullopt;
  }
  out.bytes.resize(mapLength);
  if (!file.Seek(mapOffset) || file.Read(out.bytes) != out.bytes.size()) {
    reason = "the resource map cannot be read";
    return std::nullopt;
  }
  return out;
}

std::vector<ResourceReference> ResourceReferences(const ResourceMap& fork,
                                                  std::span<const std::uint32_t> wanted,
                                                  std::string& problem) {
  const std::span<const std::uint8_t> map(fork.bytes);
  std::vector<ResourceReference> out;
  const std::size_t types = ReadBE16(map, 24);
  const std::size_t names = ReadBE16(map, 26);
  if (types + 2 > map.size()) {
    problem = "the resource map's list of types lies outside it";
    return out;
  }
  // The map stores counts less one, so a stored 2 means three types. The reference count of a type
  // works the same way.
  const std::size_t count = ReadBE16(map, types) + std::size_t{1};
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = types + 2 + i * kTypeEntry;
    if (entry + kTypeEntry > map.size()) {
      problem = "the resource map's list of types runs past its end";
      break;
    }
    const std::uint32_t type = ReadBE32(map, entry);
    if (std::ranges::find(wanted, type) == wanted.end()) continue;
    // Reference lists are placed from the start of the type list, not of the map: with the type
    // list at 28, a stored 10 leads to 38.
    const std::size_t refs = types + ReadBE16(map, entry + 6);
    const std::size_t n = ReadBE16(map, entry + 4) + std::size_t{1};
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t at = refs + k * kReferenceEntry;
      if (at + kReferenceEntry > map.size()) {
        problem = "the resource map's list of '" + TagText(type) + "' resources runs past its end";
        // Gives up this type's list only; the types after it are still walked.
        break;
      }
      ResourceReference& r = out.emplace_back();
      r.type = type;
      r.id = ReadBE16(map, at);
      // The attribute byte comes before the 24-bit offset into the data.
      r.dataAt = std::uint64_t{fork.dataOffset} + ReadBE24(map, at + 5);
      const std::uint16_t nameAt = ReadBE16(map, at + 2);
      // 0xFFFF marks a resource without a name. Otherwise a length byte precedes the characters,
      // and a length that runs past the map is cut: with the length byte at 96 of a 100-byte map,
      // a stored 10 keeps 3 characters.
      if (nameAt != 0xFFFF && names + nameAt < map.size()) {
        const std::size_t from = names + nameAt + 1;
        const std::size_t length = std::min<std::size_t>(map[names + nameAt], map.size() - from);
        r.name.assign(map.begin() + static_cast<std::ptrdiff_t>(from),
                      map.begin() + static_cast<std::ptrdiff_t>(from + length));
      }
    }
  }
  return out;
}

}  // namespace vexil
