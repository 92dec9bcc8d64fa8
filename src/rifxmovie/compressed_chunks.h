// The chunks of a compressed (Afterburner) file once its map is read: the
// initial load segment, inflated once at open, and the other chunks,
// inflated when asked for. Small chunks that several members share (a
// palette's CLUT) are kept after their first read, so each is inflated once;
// the store is shared by every copy of its table and may be read from
// several threads at once.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "document/movie_file.h"
#include "rifxmovie/rifx_chunks.h"

namespace vexil::rifx {

class CompressedChunks {
 public:
  // `segment` is the inflated initial load segment; `inSegment` gives, per
  // resource id, where its bytes are in it.
  struct Stretch {
    std::size_t at = 0;
    std::size_t size = 0;
  };
  CompressedChunks(std::vector<std::uint8_t> segment, std::map<std::uint32_t, Stretch> inSegment);

  // The data of chunk `number` (its entry `e`), inflated to its mapped size.
  std::optional<std::vector<std::uint8_t>> Read(MovieFile& file, const ChunkTable& table,
                                                std::uint32_t number, const ChunkEntry& e,
                                                std::string& reason);
  // Its bytes as the file stores them: a chunk of the initial load segment
  // is stored there inflated.
  std::optional<std::vector<std::uint8_t>> ReadStored(MovieFile& file, const ChunkTable& table,
                                                      std::uint32_t number, const ChunkEntry& e,
                                                      std::string& reason) const;

  // The number of chunks inflated from the file so far (not counting those
  // of the initial load segment).
  std::size_t InflatedCount() const;

 private:
  std::optional<std::span<const std::uint8_t>> SegmentBytes(std::uint32_t number) const;

  const std::vector<std::uint8_t> segment_;
  const std::map<std::uint32_t, Stretch> inSegment_;
  mutable std::mutex mutex_;
  std::map<std::uint32_t, std::vector<std::uint8_t>> kept_;
  std::size_t keptBytes_ = 0;
  std::size_t inflated_ = 0;
};

}  // namespace vexil::rifx
