/*
 * Tells the Macintosh volume kinds apart and decodes the HFS master block's big-endian fields.
 * VolumeKindOf takes the volume from its first byte, while ParseHfsMasterBlock takes the master
 * block alone and checks nothing. Callers therefore ask for the kind first and parse only when it
 * is Hfs.
 */
#include "container/hfs_master_block.h"

#include "document/byte_order.h"

namespace vexil {

namespace {

constexpr std::uint16_t kHfsSignature = 0x4244;      // "BD"
constexpr std::uint16_t kHfsPlusSignature = 0x482B;  // "H+"
constexpr std::uint16_t kHfsXSignature = 0x4858;     // "HX"
constexpr std::uint16_t kMfsSignature = 0xD2D7;

constexpr std::size_t kEmbeddedSignature = 124;

// Zero needs its own test because 0 % 512 is 0 too, and the size later serves as a divisor.
bool BlockSizeFits(std::uint32_t size) {
  return size != 0 && size % 512 == 0;
}

}  // namespace

// Each run takes four bytes, start then count: with `at` 134, the second run's start is at 138 and
// its count at 140.
HfsExtentRecord ReadHfsExtentRecord(std::span<const std::uint8_t> bytes, std::size_t at) {
  HfsExtentRecord record;
  for (std::size_t i = 0; i < record.size(); ++i)
    record[i] = {ReadBE16(bytes, at + 4 * i), ReadBE16(bytes, at + 4 * i + 2)};
  return record;
}

HfsMasterBlock ParseHfsMasterBlock(std::span<const std::uint8_t> block) {
  HfsMasterBlock mdb;
  mdb.allocationBlocks = ReadBE16(block, 18);
  mdb.allocationBlockSize = ReadBE32(block, 20);
  mdb.firstAllocationSector = ReadBE16(block, 28);
  mdb.extentsFileSize = ReadBE32(block, 130);
  mdb.extentsFileExtents = ReadHfsExtentRecord(block, 134);
  mdb.catalogFileSize = ReadBE32(block, 146);
  mdb.catalogFileExtents = ReadHfsExtentRecord(block, 150);
  return mdb;
}

VolumeKind VolumeKindOf(std::span<const std::uint8_t> volumeStart) {
  if (volumeStart.size() < kMasterBlockOffset + 32) return VolumeKind::None;
  const auto block = volumeStart.subspan(kMasterBlockOffset);
  switch (ReadBE16(block, 0)) {
    // The master block fills sector 2 (1024 / 512), so 3 is the lowest sector either may start at.
    case kHfsSignature: {
      // The bitmap and the allocation blocks come after the master block.
      const bool sane = ReadBE16(block, 14) >= 3 && ReadBE16(block, 18) != 0 &&
                        BlockSizeFits(ReadBE32(block, 20)) && ReadBE16(block, 28) >= 3;
      if (!sane) return VolumeKind::None;
      return ReadBE16(block, kEmbeddedSignature) == kHfsPlusSignature ? VolumeKind::HfsPlus
                                                                      : VolumeKind::Hfs;
    }
    // For these two signatures the version number beside them, 4 or 5, is the check.
    case kHfsPlusSignature:
      return ReadBE16(block, 2) == 4 ? VolumeKind::HfsPlus : VolumeKind::None;
    case kHfsXSignature:
      return ReadBE16(block, 2) == 5 ? VolumeKind::HfsPlus : VolumeKind::None;
    case kMfsSignature:
      return BlockSizeFits(ReadBE32(block, 20)) ? VolumeKind::Mfs : VolumeKind::None;
    default:
      return VolumeKind::None;
  }
}

}  // namespace vexil
