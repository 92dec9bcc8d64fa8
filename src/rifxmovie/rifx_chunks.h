// The chunk table of a Director movie or cast file ("RIFX" big-endian,
// "XFIR" little-endian with every tag stored reversed), in either of its two
// forms: the plain file, whose "imap" points at the "mmap" and its entries,
// and the compressed (Afterburner) file, whose chunk map names every chunk
// by resource id with where and how it is stored (see afterburner_map.h).
// Chunks are read through the table only: a plain chunk's own header must
// repeat its entry, a compressed one must inflate to exactly its size.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/four_char_code.h"
#include "document/movie_file.h"
#include "rifxmovie/chunk_entries.h"

namespace vexil::rifx {

using ::vexil::Tag;
using ::vexil::TagText;

// How a chunk is kept in its file. A plain file's chunks follow an 8-byte
// header; a compressed file's are deflated, stored as they are, or in a form
// only a sound or font reader knows.
enum class ChunkStorage : std::uint8_t { Plain, Zlib, Stored, Sound, FontMap, Unknown };

struct ChunkEntry {
  std::uint32_t tag = 0;
  std::uint32_t size = 0;  // of the data, without the 8-byte header (inflated)
  // Plain: of the chunk's header. Compressed: of its stored bytes in the file
  // (of the initial load segment's, for a chunk kept inside it).
  std::uint32_t offset = 0;
  ChunkStorage storage = ChunkStorage::Plain;
  std::uint32_t storedSize = 0;  // compressed files: the bytes the file holds
  bool initialLoad = false;      // compressed files: inside the initial load segment

  // Where the chunk's bytes start in the file.
  std::uint64_t DataOffset() const {
    return storage == ChunkStorage::Plain ? std::uint64_t{offset} + 8 : offset;
  }
};

using ChunkEntries = NumberedEntries<ChunkEntry>;

class CompressedChunks;

struct ChunkTable {
  bool littleEndian = false;
  // "MV93" for a movie, "MC95" for some casts; "FGDM" / "FGDC" for a
  // compressed movie / cast.
  std::uint32_t codec = 0;
  std::uint32_t mapVersion = 0;  // the imap's version word: 0 in D4 files
  std::uint64_t fileSize = 0;
  // By chunk number: the mmap's entry number, or a compressed file's
  // resource id (ids the map does not hold have no entry).
  ChunkEntries entries;
  // BITD entries that pointed outside the file and were made junk: in a cut
  // file these are the pictures it no longer holds.
  std::vector<std::uint32_t> picturesOutside;
  bool compressed = false;
  // A compressed file's compressors that this program does not know, by
  // GUID and name, for the reasons of chunks kept with them.
  std::string unknownCompressors;
  // A compressed file's initial load segment and inflated chunks, shared by
  // every copy of the table; safe to read from several threads.
  std::shared_ptr<CompressedChunks> chunks;

  std::uint16_t U16(std::span<const std::uint8_t> s, std::size_t at) const;
  std::uint32_t U32(std::span<const std::uint8_t> s, std::size_t at) const;

  // The entry of a chunk number that names a real chunk (not free or junk).
  const ChunkEntry* Find(std::uint32_t number) const;
  // The first chunk with the tag, or nothing.
  std::optional<std::uint32_t> First(std::uint32_t tag) const;
};

// The bytes the file keeps a chunk's data in, which bound what the data may
// decode to: its own size in a plain file; in a compressed one its stored
// size, or for a chunk of the initial load segment its share of the
// segment's stored bytes.
std::uint64_t FileBytesOf(const ChunkTable& table, const ChunkEntry& e);

// Reads the header, the imap and the mmap. Every entry's offset and size is
// checked against the file here, so later reads need not fear them. On
// failure, nothing and a reason.
std::optional<ChunkTable> ReadChunkTable(MovieFile& file, std::string& reason);

// The data of chunk `number`, which must carry `tag`; its header must repeat
// the entry's tag and size. Nothing and a reason otherwise.
// A compressed file's chunk comes inflated; one kept for a sound or font
// reader is refused with a reason.
std::optional<std::vector<std::uint8_t>> ReadChunk(MovieFile& file, const ChunkTable& table,
                                                   std::uint32_t number, std::uint32_t tag,
                                                   std::string& reason);

// The bytes of chunk `number` as its file keeps them, for readers of the
// storage forms this table does not undo (a sound chunk's codec): a
// compressed file's stored bytes, else what ReadChunk gives. The entry's
// `storage` says which form they are in.
std::optional<std::vector<std::uint8_t>> ReadStoredChunk(MovieFile& file, const ChunkTable& table,
                                                         std::uint32_t number, std::uint32_t tag,
                                                         std::string& reason);

}  // namespace vexil::rifx
