/*
 * Finds the CLUT palettes of a movie file and reads their colours. ReadPaletteIndex identifies the
 * file's form, walks the fork's map or the RIFF chunks, and packs the IDs and offsets into a
 * block. FindPaletteOffset turns an ID into an offset, from which ReadPaletteRecords reads. That
 * offset marks the resource's length word or the chunk's header, not the first colour, so it must
 * be read with the format it was indexed under.
 */
#include "palettes/palette_records.h"

#include <algorithm>
#include <span>
#include <vector>

#include "container/identify.h"
#include "document/byte_order.h"
#include "document/index_entry.h"
#include "document/reason.h"

namespace vexil {

namespace {

constexpr std::size_t kRecords = 256;
constexpr std::size_t kRecordSize = 6;
constexpr std::uint32_t kResourceDataOffset = 256;
constexpr std::uint32_t kResourceLengthWord = 4;
constexpr std::uint32_t kChunkHeaderAndPrefix = 8 + 6;
// Keeps the index block within 65535 bytes.
constexpr std::size_t kMaxEntries = 0xFFFF / kIndexEntrySize;

bool Code(std::span<const std::uint8_t> bytes, std::size_t at, const char (&code)[5]) {
  for (std::size_t i = 0; i < 4; ++i)
    if (ByteAt(bytes, at + i) != static_cast<std::uint8_t>(code[i])) return false;
  return true;
}

Block MakeIndex(const std::vector<IndexEntry>& entries) {
  Block index = Block::Obtain(entries.size() * kIndexEntrySize, Fill::Uninitialised);
  if (index)
    for (std::size_t k = 0; k < entries.size(); ++k) PutIndexEntry(index, k, entries[k]);
  return index;
}

// The "CLUT" references of a resource fork's map, as far as the file holds it.
std::vector<IndexEntry> ForkPalettes(MovieFile& file) {
  std::vector<IndexEntry> entries;
  std::array<std::uint8_t, 16> header{};
  if (!file.Seek(0) || file.Read(header) != header.size()) return entries;
  // Only the low 16 bits of the length count: 0x10020 is taken as 32 bytes.
  const std::size_t declared = ReadBE32(header, 12) & 0xFFFF;
  if (!file.Seek(ReadBE32(header, 4))) return entries;
  std::vector<std::uint8_t> map(std::min<std::uint64_t>(declared, file.Remaining()));
  // Trimmed to the bytes really read, so the bounds tests below measure against file data and not
  // against zero filling.
  map.resize(file.Read(map));
  const std::span<const std::uint8_t> m(map);
  const std::size_t typeList = ReadBE16(m, 24);
  if (typeList + 2 > m.size()) return entries;
  // The stored count is one less than the real one. Adding in size_t turns 0xFFFF into 65536
  // instead of wrapping to 0.
  const std::size_t types = ReadBE16(m, typeList) + std::size_t{1};
  for (std::size_t i = 0; i < types; ++i) {
    const std::size_t entry = typeList + 2 + 8 * i;
    if (entry + 8 > m.size()) break;
    if (!Code(m, entry, "CLUT")) continue;
    const std::size_t count = ReadBE16(m, entry + 4) + std::size_t{1};
    const std::size_t list = typeList + ReadBE16(m, entry + 6);
    for (std::size_t k = 0; k < count && entries.size() < kMaxEntries; ++k) {
      const std::size_t at = list + 12 * k;
      if (at + 12 > m.size()) break;
      entries.push_back(
          IndexEntry::Make(ReadBE16(m, at), kResourceDataOffset + ReadBE24(m, at + 5)));
    }
  }
  return entries;
}

// The top-level "CLUT" chunks of a RIFF file, as far as the file holds them.
std::vector<IndexEntry> RiffPalettes(MovieFile& file) {
  std::vector<IndexEntry> entries;
  std::array<std::uint8_t, 12> head{};
  if (!file.Seek(0) || file.Read(head) != head.size()) return entries;
  // The RIFF size leaves out the first 8 bytes: a size of 100 ends the walk at 108, or sooner if
  // the file is shorter. The 64-bit sum cannot wrap.
  const std::uint64_t end =
      std::min<std::uint64_t>(8 + std::uint64_t{ReadLE32(head, 4)}, file.Size());
  for (std::uint64_t at = 12; at + 8 <= end && entries.size() < kMaxEntries;) {
    std::array<std::uint8_t, 12> chunk{};
    if (!file.Seek(at)) break;
    const std::size_t got = file.Read(chunk);
    // Other chunks need only their 8-byte header to be stepped over; a CLUT chunk also needs the
    // four bytes after it, which hold its ID.
    if (got < 8) break;
    const std::uint32_t size = ReadLE32(chunk, 4);
    if (Code(chunk, 0, "CLUT")) {
      if (got < chunk.size()) break;
      entries.push_back(IndexEntry::Make(static_cast<std::uint16_t>(ReadLE32(chunk, 8)),
                                         static_cast<std::uint32_t>(at)));
    }
    // Odd sizes are followed by a pad byte: a size of 5 advances 14 bytes. The step is at least 8,
    // so the loop ends.
    at += 8 + std::uint64_t{size} + (size & 1u);
  }
  return entries;
}

}  // namespace

std::optional<PaletteColours> ReadPaletteRecords(MovieFile& file, MovieFormat kind,
                                                 std::uint32_t offset) {
  // A fork entry at 256 has its records at 260; a RIFF chunk at 12 has them at 26.
  const std::uint64_t start =
      std::uint64_t{offset} +
      (kind == MovieFormat::Riff ? kChunkHeaderAndPrefix : kResourceLengthWord);
  std::array<std::uint8_t, kRecords * kRecordSize> records{};
  if (!file.Seek(start) || file.Read(records) != records.size()) return std::nullopt;
  PaletteColours colours{};
  // Each colour value takes two bytes, of which the first is kept: record 2 gives bytes 12, 14 and
  // 16.
  for (std::size_t k = 0; k < kRecords; ++k)
    for (std::size_t c = 0; c < 3; ++c) colours[k][c] = records[k * kRecordSize + 2 * c];
  return colours;
}

std::optional<PaletteIndex> ReadPaletteIndex(MovieFile& file, const MovieSource& source,
                                             std::string& why) {
  if (!file.is_open()) {
    // The reason comes from errno, so call this straight after opening the file, before anything
    // else can change it.
    why = OpenFailure(source, errno);
    return std::nullopt;
  }
  PaletteIndex index;
  index.kind = IdentifyMovieOrFork(source);
  std::vector<IndexEntry> entries;
  if (index.kind == MovieFormat::ResourceFork)
    entries = ForkPalettes(file);
  else if (index.kind == MovieFormat::Riff)
    entries = RiffPalettes(file);
  else {
    why = "not a movie whose palettes this program reads";
    return std::nullopt;
  }
  index.entries = MakeIndex(entries);
  index.count = entries.size();
  if (!index.entries) {
    why = "not enough memory for its palette index";
    return std::nullopt;
  }
  return index;
}

std::optional<std::uint32_t> FindPaletteOffset(const Block& entries, std::size_t count,
                                               std::int32_t id) {
  std::optional<std::uint32_t> found;
  // Signed and unsigned spellings of an ID both work: -1 and 65535 each become 0xFFFF. Without the
  // range test, 65536 would match ID 0.
  if (id < -32768 || id > 0xFFFF) return found;
  const auto want = static_cast<std::uint16_t>(id);
  for (std::size_t k = 0; k < count; ++k) {
    const std::optional<IndexEntry> entry = GetIndexEntry(entries, k);
    if (!entry) break;
    // The search goes on after a match, so the last of several entries with the same ID wins.
    if (entry->id() == want) found = entry->offset();
  }
  return found;
}

}  // namespace vexil
