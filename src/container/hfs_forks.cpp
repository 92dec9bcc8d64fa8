/*
 * Turns a fork's length and its first three runs into byte ranges of the volume. LoadOverflow
 * fills a map of further runs, and Locate walks from the given record through that map until the
 * fork's blocks are covered. Load the map first, or a fork in more than three runs comes back as
 * missing blocks. Source then wraps the ranges for reading.
 */
#include "container/hfs_forks.h"

#include <utility>

#include "container/hfs_btree.h"
#include "document/byte_order.h"

namespace vexil {

namespace {

// An overflow key: its length byte (7), the fork, the file and the block.
constexpr std::size_t kOverflowKeyLength = 7;

}  // namespace

HfsForkMap::HfsForkMap(MovieSource volume, const HfsMasterBlock& mdb)
    : mdb_(mdb), volumeBytes_(SourceSize(volume)) {
  // Named as one explicit range, the volume is not measured again for each
  // piece of each fork.
  volume_ = SubSource(volume, 0, volumeBytes_);
}

// Locate runs here while the overflow map is still empty, so a tree that needs more than its three
// runs fails. A tree of length 0 is no error and leaves the map empty.
std::string HfsForkMap::LoadOverflow() {
  // The overflow file's own runs all stand in the master block.
  const Located tree =
      Locate(kExtentsFileId, HfsFork::Data, mdb_.extentsFileExtents, mdb_.extentsFileSize);
  if (!tree.problem.empty()) return "extents overflow file: " + tree.problem;
  if (tree.pieces.empty()) return {};
  return VisitHfsLeaves(
      Source(tree.pieces), "extents overflow file", [&](std::span<const std::uint8_t> record) {
        const auto split = SplitHfsRecord(record);
        if (!split || split->key.size() != kOverflowKeyLength ||
            split->data.size() < kExtentRecordLength)
          return;
        // Bytes 00 00 00 00 10 00 05 are the data fork of file 16 from block 5 on, stored as {16,
        // 0, 5}.
        const auto key =
            std::make_tuple(ReadBE32(split->key, 1), split->key[0], ReadBE16(split->key, 5));
        overflow_.emplace(key, ReadHfsExtentRecord(split->data, 0));
      });
}

HfsForkMap::Located HfsForkMap::Locate(std::uint32_t fileId, HfsFork fork,
                                       const HfsExtentRecord& first, std::uint64_t length) const {
  Located out;
  const std::uint64_t blockSize = mdb_.allocationBlockSize;
  // Rounds up: 1000 bytes in blocks of 512 need (1000 + 511) / 512 = 2. Length 0 needs none and
  // yields no pieces and no problem. The block size must not be 0.
  const std::uint64_t needed = (length + blockSize - 1) / blockSize;
  if (needed > mdb_.allocationBlocks) {
    out.problem = "is longer than the volume";
    return out;
  }
  const std::uint64_t blocksStart = std::uint64_t{mdb_.firstAllocationSector} * 512;
  std::uint64_t have = 0;  // blocks found so far
  std::uint64_t left = length;
  const HfsExtentRecord* record = &first;
  // Each record found adds at least one block, so this ends after at most
  // `needed` records.
  while (have < needed) {
    bool grew = false;
    for (const HfsExtent& run : *record) {
      if (run.count == 0 || have >= needed) break;
      if (std::uint64_t{run.start} + run.count > mdb_.allocationBlocks) {
        out.pieces.clear();
        out.problem = "has blocks beyond the end of the volume";
        return out;
      }
      const std::uint64_t offset = blocksStart + run.start * blockSize;
      // The last run is cut to the bytes still wanted, so the pieces add up to exactly `length`.
      const std::uint64_t bytes = std::min<std::uint64_t>(run.count * blockSize, left);
      if (offset + bytes > volumeBytes_) {
        out.pieces.clear();
        out.problem = "has blocks beyond the end of the image";
        return out;
      }
      if (!out.pieces.empty() && out.pieces.back().offset + out.pieces.back().length == offset)
        out.pieces.back().length += bytes;
      else
        out.pieces.push_back({offset, bytes});
      left -= bytes;
      have += run.count;
      grew = true;
    }
    if (have >= needed) break;
    // The key is the first block not yet covered: after runs of 4, 2 and 1 blocks it is 7.
    const auto next = overflow_.find(
        std::make_tuple(fileId, static_cast<std::uint8_t>(fork), static_cast<std::uint16_t>(have)));
    if (!grew || have > 0xFFFF || next == overflow_.end()) {
      out.pieces.clear();
      out.problem = "is missing some of its blocks";
      return out;
    }
    // The count runs over the map's whole life, so locating the same fork twice spends its records
    // twice.
    if (++overflowUsed_ > overflow_.size()) {
      out.pieces.clear();
      out.problem = "reuses another fork's overflow records";
      return out;
    }
    record = &next->second;
  }
  return out;
}

MovieSource HfsForkMap::Source(const std::vector<ByteExtent>& pieces) const {
  return PiecesOf(volume_, pieces);
}

}  // namespace vexil
