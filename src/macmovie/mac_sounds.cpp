/*
 * Turns the fork's resource map into a filtered, sorted list of references, then follows each one
 * to a big-endian length word and the bytes after it. Failing to open the file or read its map
 * ends the call, while a bad record only sets that sound's problem and the loop goes on.
 */
#include "macmovie/mac_sounds.h"

#include <algorithm>
#include <array>
#include <vector>

#include "document/block.h"
#include "document/byte_order.h"
#include "document/four_char_code.h"
#include "document/movie_file.h"
#include "macmovie/resource_map.h"

namespace vexil {

std::optional<MovieSounds> ReadMacSounds(const MovieSource& source, std::string& reason) {
  std::optional<MovieFile> opened = OpenForReading(source, reason);
  if (!opened) return std::nullopt;
  MovieFile& file = *opened;
  const std::optional<ResourceMap> map = ReadResourceMap(file, reason);
  if (!map) return std::nullopt;
  MovieSounds out;
  constexpr std::array kSnd{Tag("snd ")};
  std::vector<ResourceReference> found = ResourceReferences(*map, kSnd, out.problem);
  // ID 1024 would give member 0, so the lowest ID kept is 1025, member 1.
  std::erase_if(found, [](const ResourceReference& r) { return r.id <= kSoundCastIdOffset; });
  std::ranges::stable_sort(found, {}, &ResourceReference::id);
  for (const ResourceReference& r : found) {
    // Added before any reading, so a sound whose data fails still appears with its number and
    // name.
    SoundMember& m = out.sounds.emplace_back();
    m.member = static_cast<std::uint16_t>(r.id - kSoundCastIdOffset);
    m.name = r.name;
    std::array<std::uint8_t, 4> length{};
    if (!file.Seek(r.dataAt) || file.Read(length) != length.size()) {
      m.problem = "the 'snd ' resource " + std::to_string(r.id) + " lies outside the file";
      continue;
    }
    const std::uint32_t size = ReadBE32(length, 0);
    // Checked before the resize, so a damaged length word cannot demand a huge buffer; the
    // position is already past the length word, so Remaining is compared with the data alone.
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
