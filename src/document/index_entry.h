// The 6-byte record of the bitmap and palette indexes: a 16-bit ID followed by
// a 32-bit file offset, packed, entry n at byte 6 * n of its index block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "document/block.h"
#include "document/byte_order.h"

namespace vexil {

struct IndexEntry {
  std::array<std::uint8_t, 6> raw{};

  static IndexEntry Make(std::uint16_t id, std::uint32_t offset) {
    IndexEntry e;
    WriteLE16(e.raw, 0, id);
    WriteLE32(e.raw, 2, offset);
    return e;
  }
  std::uint16_t id() const { return ReadLE16(raw, 0); }
  std::uint32_t offset() const { return ReadLE32(raw, 2); }
};
static_assert(sizeof(IndexEntry) == 6, "IndexEntry must be a packed 6-byte record");

inline constexpr std::size_t kIndexEntrySize = sizeof(IndexEntry);

// Entry n of an index block; nothing when the block holds no such entry.
std::optional<IndexEntry> GetIndexEntry(const Block& index, std::size_t n);
// Stores entry n; false when the block is too short.
bool PutIndexEntry(Block& index, std::size_t n, const IndexEntry& entry);

}  // namespace vexil
