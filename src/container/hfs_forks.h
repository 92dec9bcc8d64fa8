// Where the forks of an HFS volume's files lie: the first three runs of
// allocation blocks are in the catalog record (or the master block), the
// rest in the extents overflow file, keyed by file, fork and the fork's
// block number where the runs take over.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "container/hfs_master_block.h"
#include "document/movie_source.h"

namespace vexil {

enum class HfsFork : std::uint8_t { Data = 0x00, Resource = 0xFF };

inline constexpr std::uint32_t kExtentsFileId = 3;
inline constexpr std::uint32_t kCatalogFileId = 4;

class HfsForkMap {
 public:
  HfsForkMap(MovieSource volume, const HfsMasterBlock& mdb);

  // Reads the extents overflow file; returns why it could not be read in
  // full ("" when it was).
  std::string LoadOverflow();

  struct Located {
    std::vector<ByteExtent> pieces;  // in the volume, in order, length bytes in all
    std::string problem;             // why the fork cannot be had; pieces is empty then
  };
  // The bytes of a fork of a given length whose first runs are `first`.
  Located Locate(std::uint32_t fileId, HfsFork fork, const HfsExtentRecord& first,
                 std::uint64_t length) const;

  // The fork as a source of its own, read through the volume's source.
  MovieSource Source(const std::vector<ByteExtent>& pieces) const;

 private:
  MovieSource volume_;
  HfsMasterBlock mdb_;
  std::uint64_t volumeBytes_ = 0;
  std::map<std::tuple<std::uint32_t, std::uint8_t, std::uint16_t>, HfsExtentRecord> overflow_;
  // Overflow records handed out so far: each belongs to one fork, so a
  // catalog that asks for more than there are repeats them to waste time.
  mutable std::size_t overflowUsed_ = 0;
};

}  // namespace vexil
