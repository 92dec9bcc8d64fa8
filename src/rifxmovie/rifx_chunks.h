// The chunk table of a Director 4/5 movie or cast file ("RIFX" big-endian,
// "XFIR" little-endian with every tag stored reversed): the header, the
// "imap" that points at the "mmap", and the mmap's entries. Chunks are read
// through the table only, and each read checks that the chunk's own header
// repeats its entry.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/movie_file.h"

namespace vexil::rifx {

// A four-character code as the big-endian number of its characters; an
// XFIR file's reversed tags read as the same number in its byte order.
constexpr std::uint32_t Tag(std::string_view four) {
  return (std::uint32_t{static_cast<std::uint8_t>(four[0])} << 24) |
         (std::uint32_t{static_cast<std::uint8_t>(four[1])} << 16) |
         (std::uint32_t{static_cast<std::uint8_t>(four[2])} << 8) |
         std::uint32_t{static_cast<std::uint8_t>(four[3])};
}
std::string TagText(std::uint32_t tag);

struct ChunkEntry {
  std::uint32_t tag = 0;
  std::uint32_t size = 0;    // of the data, without the 8-byte header
  std::uint32_t offset = 0;  // of the chunk's header
};

struct ChunkTable {
  bool littleEndian = false;
  std::uint32_t codec = 0;       // "MV93" for a movie, "MC95" for some casts
  std::uint32_t mapVersion = 0;  // the imap's version word: 0 in D4 files
  std::uint64_t fileSize = 0;
  std::vector<ChunkEntry> entries;  // the chunk number is the index

  std::uint16_t U16(std::span<const std::uint8_t> s, std::size_t at) const;
  std::uint32_t U32(std::span<const std::uint8_t> s, std::size_t at) const;

  // The entry of a chunk number that names a real chunk (not free or junk).
  const ChunkEntry* Find(std::uint32_t number) const;
  // The first chunk with the tag, or nothing.
  std::optional<std::uint32_t> First(std::uint32_t tag) const;
};

// Reads the header, the imap and the mmap. Every entry's offset and size is
// checked against the file here, so later reads need not fear them. On
// failure, nothing and a reason.
std::optional<ChunkTable> ReadChunkTable(MovieFile& file, std::string& reason);

// The data of chunk `number`, which must carry `tag`; its header must repeat
// the entry's tag and size. Nothing and a reason otherwise.
std::optional<std::vector<std::uint8_t>> ReadChunk(MovieFile& file, const ChunkTable& table,
                                                   std::uint32_t number, std::uint32_t tag,
                                                   std::string& reason);

}  // namespace vexil::rifx
