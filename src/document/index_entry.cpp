/*
 * Copies six-byte records into and out of an index block by position, refusing positions outside
 * it.
 */
#include "document/index_entry.h"

#include <algorithm>

namespace vexil {

std::optional<IndexEntry> GetIndexEntry(const Block& index, std::size_t n) {
  // Division drops a trailing partial record: a 13-byte block holds only entries 0 and 1.
  if (!index.present() || n >= index.size() / kIndexEntrySize) return std::nullopt;
  IndexEntry e;
  std::copy_n(index.data() + n * kIndexEntrySize, kIndexEntrySize, e.raw.begin());
  return e;
}

bool PutIndexEntry(Block& index, std::size_t n, const IndexEntry& entry) {
  if (!index.present() || n >= index.size() / kIndexEntrySize) return false;
  std::copy(entry.raw.begin(), entry.raw.end(), index.data() + n * kIndexEntrySize);
  return true;
}

}  // namespace vexil
