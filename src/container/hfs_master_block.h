// The master directory block of a classic HFS volume (the 512 bytes at 1024
// from the volume's start), and the signatures that tell the Macintosh
// volume kinds apart.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace vexil {

inline constexpr std::uint64_t kMasterBlockOffset = 1024;
inline constexpr std::size_t kMasterBlockLength = 512;

// A run of allocation blocks.
struct HfsExtent {
  std::uint16_t start = 0;
  std::uint16_t count = 0;
};
// The three runs a catalog record, the master block or an overflow record
// holds; the first run of count 0 ends it.
using HfsExtentRecord = std::array<HfsExtent, 3>;
inline constexpr std::size_t kExtentRecordLength = 12;

HfsExtentRecord ReadHfsExtentRecord(std::span<const std::uint8_t> bytes, std::size_t at);

struct HfsMasterBlock {
  std::uint16_t allocationBlocks = 0;
  std::uint32_t allocationBlockSize = 0;    // a multiple of 512, not always a power of two
  std::uint16_t firstAllocationSector = 0;  // where block 0 starts, in 512-byte sectors
  std::uint32_t extentsFileSize = 0;
  HfsExtentRecord extentsFileExtents{};
  std::uint32_t catalogFileSize = 0;
  HfsExtentRecord catalogFileExtents{};
};

HfsMasterBlock ParseHfsMasterBlock(std::span<const std::uint8_t> block);

enum class VolumeKind {
  None,
  Hfs,
  HfsPlus,  // plain, or inside an HFS wrapper
  Mfs,
};

// The kind of volume whose first bytes these are (at least 1024 + 162 of
// them for an HFS volume); a signature alone is not enough, the fields
// beside it must make sense too.
VolumeKind VolumeKindOf(std::span<const std::uint8_t> volumeStart);

}  // namespace vexil
