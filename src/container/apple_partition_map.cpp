/*
 * Finds the HFS volumes of a disk image by walking its partition map, and hands each on as a piece
 * of the source. The declared block size is only a first guess: one list of candidate sizes serves
 * the probe, the search for the first entry and the placing of each volume, and a signature found
 * at the resulting offset settles the choice. Entry spacing and volume unit are settled
 * separately, so they may differ within one image. Volumes already found are kept when a later
 * entry fails.
 */
#include "container/apple_partition_map.h"

#include <array>
#include <string>
#include <vector>

#include "container/hfs_master_block.h"
#include "container/mac_roman_text.h"
#include "document/byte_order.h"
#include "document/movie_file.h"

namespace vexil {

namespace {

constexpr std::uint16_t kDescriptorSignature = 0x4552;  // "ER"
constexpr std::uint16_t kEntrySignature = 0x504D;       // "PM"
constexpr std::size_t kEntryLength = 512;
// More entries than any disk of the time had; a larger count is hostile.
constexpr std::uint32_t kMaxEntries = 256;

// A name or type field: text up to the first NUL.
std::span<const std::uint8_t> TextField(std::span<const std::uint8_t> entry, std::size_t at,
                                        std::size_t length) {
  const auto field = entry.subspan(at, length);
  std::size_t end = 0;
  while (end < field.size() && field[end] != 0) ++end;
  return field.first(end);
}

bool ReadAt(MovieFile& file, std::uint64_t offset, std::span<std::uint8_t> dest) {
  return file.Seek(offset) && file.Read(dest) == dest.size();
}

// Entries are one block apart. The descriptor's block size says how big a
// block is, but CDs that declare 2048 often keep their entries 512 apart, so
// both are tried.
std::vector<std::uint32_t> EntrySpacings(std::uint16_t declared) {
  // The declared size goes first and so wins when several fit: 2048 gives 2048 then 512, 1024
  // gives 1024, 512, 2048, and 0 gives 512 then 2048.
  std::vector<std::uint32_t> spacings;
  if (declared >= 512 && declared % 512 == 0) spacings.push_back(declared);
  for (const std::uint32_t unit : {512u, 2048u})
    if (unit != declared) spacings.push_back(unit);
  return spacings;
}

}  // namespace

bool ProbeApplePartitionMap(std::span<const std::uint8_t> head, const MovieSource& source) {
  if (ReadBE16(head, 0) != kDescriptorSignature) return false;
  MovieFile file(source);
  std::array<std::uint8_t, 2> signature{};
  // The first entry follows the descriptor by one block, so its offset equals the spacing.
  for (const std::uint32_t spacing : EntrySpacings(ReadBE16(head, 2)))
    if (ReadAt(file, spacing, signature) && ReadBE16(signature, 0) == kEntrySignature) return true;
  return false;
}

Unwrapped UnwrapApplePartitionMap(const MovieSource& source) {
  Unwrapped out;
  MovieFile file(source);
  std::array<std::uint8_t, kEntryLength> entry{};
  if (!ReadAt(file, 0, entry)) {
    out.problem = "the partition map cannot be read";
    return out;
  }
  // Taken now because the search below reads map entries into the same buffer.
  const std::uint16_t declared = ReadBE16(entry, 2);
  std::uint32_t spacing = 0;
  for (const std::uint32_t s : EntrySpacings(declared))
    if (ReadAt(file, s, entry) && ReadBE16(entry, 0) == kEntrySignature) {
      spacing = s;
      break;
    }
  if (spacing == 0) {
    out.problem = "the partition map has no entries";
    return out;
  }
  // The buffer still holds the first entry, whose count is used for the whole map.
  const std::uint32_t count = ReadBE32(entry, 4);
  if (count == 0 || count > kMaxEntries) {
    out.problem = "the partition map claims " + std::to_string(count) + " entries";
    return out;
  }

  struct Partition {
    std::string name;
    std::uint64_t offset;
    std::uint64_t length;
  };
  std::vector<Partition> volumes;
  const std::uint64_t total = file.Size();
  std::array<std::uint8_t, kMasterBlockOffset + kMasterBlockLength> volumeStart{};
  for (std::uint32_t i = 0; i < count; ++i) {
    // Block 0 is the descriptor, so entry i lies i + 1 spacings in: with 512, the third is at
    // 1536. A missing entry ends the walk, since the count can no longer be relied on.
    if (!ReadAt(file, std::uint64_t{spacing} * (i + 1), entry) ||
        ReadBE16(entry, 0) != kEntrySignature) {
      if (out.problem.empty())
        out.problem = "partition map entry " + std::to_string(i + 1) + " is missing";
      break;
    }
    const auto type = TextField(entry, 48, 32);
    if (std::string(type.begin(), type.end()) != "Apple_HFS") continue;
    const std::uint32_t startBlock = ReadBE32(entry, 8);
    const std::uint32_t blocks = ReadBE32(entry, 12);
    // The unit of the start and length is the block again; the volume's
    // signature tells which unit is meant.
    bool found = false;
    for (const std::uint32_t unit : EntrySpacings(declared)) {
      // Start block 64 with 2048 declared is tried at 131072, then at 32768.
      const std::uint64_t offset = std::uint64_t{startBlock} * unit;
      if (!ReadAt(file, offset, volumeStart) || VolumeKindOf(volumeStart) == VolumeKind::None)
        continue;
      // The full read at this offset succeeded, so total - offset cannot wrap; a partition
      // claiming more blocks than the file has is cut at the file's end.
      const std::uint64_t length = std::min(std::uint64_t{blocks} * unit, total - offset);
      std::string name = Utf8FromMacRoman(TextField(entry, 16, 32));
      if (name.empty()) name = "partition " + std::to_string(i + 1);
      volumes.push_back({std::move(name), offset, length});
      found = true;
      break;
    }
    if (!found && out.problem.empty())
      out.problem = "HFS partition " + std::to_string(i + 1) + " holds no volume";
  }
  if (volumes.empty() && out.problem.empty())
    out.problem = "the partition map has no HFS partition";
  for (const Partition& volume : volumes) {
    const std::string path = volumes.size() == 1 ? std::string{} : volume.name;
    out.files.push_back({path, SubSource(source, volume.offset, volume.length), std::nullopt});
  }
  return out;
}

}  // namespace vexil
