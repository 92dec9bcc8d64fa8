/*
 * Serves chunk data from the inflated segment held in memory or from the file, where it is read as
 * stored and then inflated or copied to the size its map states. Read passes initial-load chunks
 * straight to ReadStored; for others it refuses unsupported methods, tries the kept chunks, checks
 * the sizes, and only then reads through ReadStored. The segment and its index never change after
 * construction, so they need no lock, while the kept chunks and both counters are touched only
 * under the mutex. A failure gives nothing and puts the chunk's number and tag in the reason.
 */
#include "rifxmovie/compressed_chunks.h"

#include "document/block.h"
#include "rifxmovie/afterburner_inflate.h"

namespace vexil::rifx {

namespace {

// Kept after the first read: chunks no larger than this (palettes, member
// lists, the small records members share), up to a total per file.
constexpr std::size_t kLargestKept = 64 * 1024;
// Nothing is dropped to make room: once a chunk would pass this total it is simply read again each
// time.
constexpr std::size_t kMostKeptBytes = 4 * 1024 * 1024;

// The data of one member's picture is read once per build of that member:
// keeping it would only copy it.
bool OneMembersPicture(std::uint32_t tag) {
  return tag == Tag("BITD") || tag == Tag("ALFA") || tag == Tag("ediM") || tag == Tag("Thum") ||
         tag == Tag("THUM");
}

std::string Named(std::uint32_t number, const ChunkEntry& e) {
  return "chunk " + std::to_string(number) + " (" + TagText(e.tag) + ")";
}

}  // namespace

CompressedChunks::CompressedChunks(std::vector<std::uint8_t> segment,
                                   std::map<std::uint32_t, Stretch> inSegment)
    : segment_(std::move(segment)), inSegment_(std::move(inSegment)) {}

// The span points into segment_, so it lives no longer than this object. The stretch must lie
// inside the segment, as subspan requires.
std::optional<std::span<const std::uint8_t>> CompressedChunks::SegmentBytes(
    std::uint32_t number) const {
  const auto it = inSegment_.find(number);
  if (it == inSegment_.end()) return std::nullopt;
  return std::span(segment_).subspan(it->second.at, it->second.size);
}

std::optional<std::vector<std::uint8_t>> CompressedChunks::ReadStored(MovieFile& file,
                                                                      const ChunkTable& table,
                                                                      std::uint32_t number,
                                                                      const ChunkEntry& e,
                                                                      std::string& reason) const {
  if (e.initialLoad) {
    const auto bytes = SegmentBytes(number);
    if (!bytes) {
      reason = Named(number, e) + " is not in the initial load segment";
      return std::nullopt;
    }
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
  }
  // The offset is tested first so that the subtraction cannot wrap: in a file of 1,000 bytes,
  // offset 900 leaves 100, and 200 stored bytes are refused.
  if (e.offset > table.fileSize || e.storedSize > table.fileSize - e.offset) {
    reason = Named(number, e) + ": its " + std::to_string(e.storedSize) +
             " stored bytes at offset " + std::to_string(e.offset) +
             " run past the end of the file";
    return std::nullopt;
  }
  // Tested before the buffer below is allocated from a size the file itself states.
  if (e.storedSize > kBlockCeiling) {
    reason = Named(number, e) + " stores " + std::to_string(e.storedSize) +
             " bytes, more than this program holds for one chunk";
    return std::nullopt;
  }
  std::vector<std::uint8_t> stored(e.storedSize);
  if (!file.Seek(e.offset) || file.Read(stored) != stored.size()) {
    reason = Named(number, e) + " cannot be read";
    return std::nullopt;
  }
  return stored;
}

std::optional<std::vector<std::uint8_t>> CompressedChunks::Read(MovieFile& file,
                                                                const ChunkTable& table,
                                                                std::uint32_t number,
                                                                const ChunkEntry& e,
                                                                std::string& reason) {
  // Segment bytes are already inflated, so the entry's storage method is not consulted and nothing
  // is added to the kept chunks.
  if (e.initialLoad) return ReadStored(file, table, number, e, reason);
  switch (e.storage) {
    case ChunkStorage::Sound:
      reason = Named(number, e) + " is compressed for sound, not a picture";
      return std::nullopt;
    case ChunkStorage::FontMap:
      reason = Named(number, e) + " is a compressed font map, not a picture";
      return std::nullopt;
    case ChunkStorage::Unknown:
      reason = Named(number, e) + " is compressed by a method this program does not know";
      if (!table.unknownCompressors.empty())
        reason += " (the file names " + table.unknownCompressors + ")";
      return std::nullopt;
    case ChunkStorage::Plain:
    case ChunkStorage::Zlib:
    case ChunkStorage::Stored:
      break;
  }
  {
    // The returned copy is made before the lock is released, so another thread's insertion cannot
    // disturb it.
    const std::lock_guard lock(mutex_);
    if (const auto it = kept_.find(number); it != kept_.end()) return it->second;
  }
  // Refused before anything is read or made: a size no stored stream can
  // give, or more than is ever held for one chunk.
  if (e.size > kBlockCeiling ||
      (e.storage == ChunkStorage::Zlib && e.size > MostInflatedBytes(e.storedSize))) {
    reason = Named(number, e) + " claims " + std::to_string(e.size) + " bytes from " +
             std::to_string(e.storedSize) + " stored, more than can be inflated from them";
    return std::nullopt;
  }
  // These bytes are handed over unchanged, so no later step could make up a difference in size.
  if (e.storage == ChunkStorage::Stored && e.storedSize != e.size) {
    reason = Named(number, e) + " is stored as " + std::to_string(e.storedSize) +
             " bytes, not the " + std::to_string(e.size) + " its map states";
    return std::nullopt;
  }
  // Reading and inflating run without the lock, so a slow chunk holds up no other thread. Two
  // threads may therefore both inflate the same chunk.
  auto stored = ReadStored(file, table, number, e, reason);
  if (!stored) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> data;
  if (e.storage == ChunkStorage::Stored) {
    data = std::move(stored);
  } else {
    std::string why;
    data = InflateExactly(*stored, e.size, why);
    if (!data) {
      reason = Named(number, e) + " cannot be inflated: " + why;
      return std::nullopt;
    }
  }
  const std::lock_guard lock(mutex_);
  // Counts each successful read from the file, a repeated one included; a chunk served from kept_
  // returned earlier.
  ++inflated_;
  // The insertion comes last in the condition, so it is tried only when the limits allow. When
  // another thread has kept the chunk meanwhile, it fails and the bytes are not counted twice.
  if (!OneMembersPicture(e.tag) && data->size() <= kLargestKept &&
      keptBytes_ + data->size() <= kMostKeptBytes && kept_.emplace(number, *data).second)
    keptBytes_ += data->size();
  return data;
}

std::size_t CompressedChunks::InflatedCount() const {
  const std::lock_guard lock(mutex_);
  return inflated_;
}

}  // namespace vexil::rifx
