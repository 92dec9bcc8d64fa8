/*
 * Turns the header and chunk map of a Director file into a ChunkTable, then serves chunk data
 * through that table. ReadChunkTable comes first: it settles the byte order, hands compressed
 * codecs to ReadCompressedTable, and otherwise follows the imap to the mmap and copies its
 * entries. ReadChunk and ReadStoredChunk look a chunk up by number and expected tag, then either
 * read the file directly or pass the request to the table's shared CompressedChunks. Failures come
 * back as an empty result with the cause in `reason`.
 */
#include "rifxmovie/rifx_chunks.h"

#include <array>

#include "document/byte_order.h"
#include "rifxmovie/afterburner_map.h"
#include "rifxmovie/compressed_chunks.h"

namespace vexil::rifx {

namespace {

// The tag and the size, four bytes each, that precede a plain chunk's data.
constexpr std::uint32_t kHeaderSize = 8;
constexpr std::uint32_t kImapOffset = 12;
// The mmap's own header: u16 header size, u16 entry size, s32 allocated,
// s32 used, three list heads.
constexpr std::uint16_t kMmapHeaderMin = 12;
// The tag, size and offset words that the entry loop reads; a longer entry is stepped over by its
// stated size.
constexpr std::uint16_t kMmapEntryMin = 12;

bool IsUnused(std::uint32_t tag) {
  return tag == Tag("free") || tag == Tag("junk");
}

}  // namespace

// Usable only once `littleEndian` is set, since each multi-byte field of the file is decoded
// through this pair.
std::uint16_t ChunkTable::U16(std::span<const std::uint8_t> s, std::size_t at) const {
  return littleEndian ? ReadLE16(s, at) : ReadBE16(s, at);
}

std::uint32_t ChunkTable::U32(std::span<const std::uint8_t> s, std::size_t at) const {
  return littleEndian ? ReadLE32(s, at) : ReadBE32(s, at);
}

// Returns null both for a number without an entry and for a free or junk one, so callers need a
// single test.
const ChunkEntry* ChunkTable::Find(std::uint32_t number) const {
  const ChunkEntry* e = entries.At(number);
  return e && !IsUnused(e->tag) ? e : nullptr;
}

// Needs no unused test: an entry that was made junk has lost its real tag and cannot match.
std::optional<std::uint32_t> ChunkTable::First(std::uint32_t tag) const {
  for (const auto& [number, e] : entries)
    if (e.tag == tag) return number;
  return std::nullopt;
}

std::uint64_t FileBytesOf(const ChunkTable& table, const ChunkEntry& e) {
  if (e.storage == ChunkStorage::Plain) return e.size;
  if (!e.initialLoad) return e.storedSize;
  const ChunkEntry* segment = table.Find(kInitialLoadSegment);
  if (!segment || segment->size == 0) return e.size;
  // The chunk's proportional share, rounded up so that a small chunk does not get 0. With a
  // segment of 1000 bytes stored in 300, a chunk of 100 gives (30000 + 999) / 1000 = 30, and one
  // of 1 byte gives 1. The 64-bit product cannot overflow.
  return (std::uint64_t{e.size} * segment->storedSize + segment->size - 1) / segment->size;
}

std::optional<ChunkTable> ReadChunkTable(MovieFile& file, std::string& reason) {
  ChunkTable table;
  table.fileSize = file.Size();
  std::array<std::uint8_t, 32> head{};
  if (!file.Seek(0) || file.Read(head) != head.size()) {
    reason = "file too short for a Director 4/5 header";
    return std::nullopt;
  }
  // Read big-endian whatever the file, because the byte order is not known until this tag is
  // recognised.
  const std::uint32_t form = ReadBE32(head, 0);
  if (form == Tag("XFIR")) {
    table.littleEndian = true;
  } else if (form != Tag("RIFX")) {
    reason = "no RIFX or XFIR header";
    return std::nullopt;
  }
  table.codec = table.U32(head, 8);
  if (IsCompressedCodec(table.codec)) {
    if (!ReadCompressedTable(file, table, reason)) return std::nullopt;
    return table;
  }
  if (table.U32(head, kImapOffset) != Tag("imap")) {
    reason = "no imap chunk at offset 12";
    return std::nullopt;
  }
  const std::uint32_t imapSize = table.U32(head, kImapOffset + 4);
  // Three words of imap data are needed: the mmap offset is the second and the version the third,
  // ending exactly at byte 32 of `head`.
  if (imapSize < 12) {
    reason = "imap chunk too short (" + std::to_string(imapSize) + " bytes)";
    return std::nullopt;
  }
  const std::uint32_t mmapAt = table.U32(head, kImapOffset + 12);
  table.mapVersion = table.U32(head, kImapOffset + 16);

  std::array<std::uint8_t, kHeaderSize + 12> mh{};
  if (mmapAt > table.fileSize || !file.Seek(mmapAt) || file.Read(mh) != mh.size() ||
      table.U32(mh, 0) != Tag("mmap")) {
    reason = "imap points at offset " + std::to_string(mmapAt) + ", where no mmap chunk is";
    return std::nullopt;
  }
  const std::uint32_t mmapSize = table.U32(mh, 4);
  const std::uint16_t headerSize = table.U16(mh, 8);
  const std::uint16_t entrySize = table.U16(mh, 10);
  const std::uint32_t used = table.U32(mh, 16);
  // Summed in 64 bits, as a large offset plus size would wrap in 32 and pass the test.
  if (std::uint64_t{mmapAt} + kHeaderSize + mmapSize > table.fileSize) {
    reason = "mmap chunk runs past the end of the file";
    return std::nullopt;
  }
  // Also rules out an entry size of 0, by which the next check divides.
  if (headerSize < kMmapHeaderMin || entrySize < kMmapEntryMin) {
    reason = "mmap header gives impossible sizes (header " + std::to_string(headerSize) +
             ", entry " + std::to_string(entrySize) + ")";
    return std::nullopt;
  }
  // The header size is compared first so that the subtraction cannot wrap. With 1224 bytes, a
  // header of 24 and entries of 20, up to 60 entries are accepted. This also keeps the allocation
  // below within the mmap's size, and so the file's.
  if (headerSize > mmapSize || used > (mmapSize - headerSize) / entrySize) {
    reason = "mmap claims " + std::to_string(used) + " entries, more than its " +
             std::to_string(mmapSize) + " bytes hold";
    return std::nullopt;
  }
  std::vector<std::uint8_t> body(std::size_t{used} * entrySize);
  if (!file.Seek(std::uint64_t{mmapAt} + kHeaderSize + headerSize) ||
      file.Read(body) != body.size()) {
    reason = "mmap entries cannot be read";
    return std::nullopt;
  }
  table.entries.reserve(used);
  for (std::uint32_t i = 0; i < used; ++i) {
    const std::size_t at = std::size_t{i} * entrySize;
    ChunkEntry e{table.U32(body, at), table.U32(body, at + 4), table.U32(body, at + 8)};
    // An entry that points outside the file counts as unused: some writers
    // leave stale entries behind, and nothing may be read through them.
    if (!IsUnused(e.tag) && std::uint64_t{e.offset} + kHeaderSize + e.size > table.fileSize) {
      // Noted before the tag is overwritten, after which a lost picture could not be told from
      // other junk.
      if (e.tag == Tag("BITD")) table.picturesOutside.push_back(i);
      e.tag = Tag("junk");
    }
    // Junk entries are appended too, since a chunk's number is its position in the mmap and
    // skipping one would shift those after it.
    table.entries.Append(e);
  }
  return table;
}

namespace {

// The entry of chunk `number` when it carries `tag`; nothing and a reason
// otherwise.
const ChunkEntry* EntryOf(const ChunkTable& table, std::uint32_t number, std::uint32_t tag,
                          std::string& reason) {
  const ChunkEntry* e = table.Find(number);
  if (!e) {
    reason = "chunk " + std::to_string(number) + " (" + TagText(tag) +
             ") is not in the chunk table or lies outside the file";
    return nullptr;
  }
  if (e->tag != tag) {
    reason = "chunk " + std::to_string(number) + " is " + TagText(e->tag) + ", not " + TagText(tag);
    return nullptr;
  }
  return e;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadStoredChunk(MovieFile& file, const ChunkTable& table,
                                                         std::uint32_t number, std::uint32_t tag,
                                                         std::string& reason) {
  const ChunkEntry* e = EntryOf(table, number, tag, reason);
  if (!e) return std::nullopt;
  // Without loaded compressed chunks, ReadChunk is still the right path: it refuses a non-plain
  // entry and fills in the reason.
  if (e->storage == ChunkStorage::Plain || !table.chunks)
    return ReadChunk(file, table, number, tag, reason);
  return table.chunks->ReadStored(file, table, number, *e, reason);
}

std::optional<std::vector<std::uint8_t>> ReadChunk(MovieFile& file, const ChunkTable& table,
                                                   std::uint32_t number, std::uint32_t tag,
                                                   std::string& reason) {
  const ChunkEntry* e = EntryOf(table, number, tag, reason);
  if (!e) return std::nullopt;
  if (e->storage != ChunkStorage::Plain) {
    if (!table.chunks) {
      reason = "chunk " + std::to_string(number) + " (" + TagText(tag) +
               ") belongs to a compressed file whose chunks are not loaded";
      return std::nullopt;
    }
    return table.chunks->Read(file, table, number, *e, reason);
  }
  std::array<std::uint8_t, kHeaderSize> h{};
  if (!file.Seek(e->offset) || file.Read(h) != h.size()) {
    reason = "chunk " + std::to_string(number) + " cannot be read";
    return std::nullopt;
  }
  // Catches a stale entry whose range lies inside the file but no longer points at its chunk.
  if (table.U32(h, 0) != e->tag || table.U32(h, 4) != e->size) {
    reason = "chunk " + std::to_string(number) + " (" + TagText(tag) + ") at offset " +
             std::to_string(e->offset) + " does not repeat its table entry (found " +
             TagText(table.U32(h, 0)) + ", " + std::to_string(table.U32(h, 4)) + " bytes)";
    return std::nullopt;
  }
  // The size was checked against the file when the table was built, which bounds this allocation.
  std::vector<std::uint8_t> data(e->size);
  if (file.Read(data) != data.size()) {
    reason = "chunk " + std::to_string(number) + " (" + TagText(tag) + ") is cut short";
    return std::nullopt;
  }
  return data;
}

}  // namespace vexil::rifx
