// The cast of a Director 4/5 movie as far as pictures need it: the movie
// settings (config chunk), the cast libraries, and per library its bitmap
// and palette members with the chunks that hold their data.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/movie_file.h"
#include "document/movie_source.h"
#include "rifxmovie/rifx_chunks.h"
#include "rifxmovie/rifx_sounds.h"

namespace vexil::rifx {

inline constexpr std::uint32_t kInternalCastId = 1024;

struct MovieConfig {
  std::uint16_t directorVersion = 0;  // 0x45B.. D4, 0x4B1.. D5
  std::uint16_t firstMember = 1;
  std::int16_t moviePalette = 0;  // coded like a cast record's palette field
  bool isD5() const { return directorVersion >= 0x4B1; }
};

// One bitmap member, from its cast record.
struct BitmapMember {
  int library = 0;  // index into RifxCast::libraries
  std::uint16_t member = 0;
  std::string name;
  std::optional<std::uint32_t> bitdChunk;  // absent: no picture data chunk
  std::uint32_t storedBytes = 0;
  std::uint64_t storedOffset = 0;  // of the BITD data in its file
  // The type-specific record as stored (rowBytes word first), up to its
  // last field.
  std::vector<std::uint8_t> record;
  bool colour = false;  // the rowBytes word's 0x8000 flag
  std::uint16_t rowBytes = 0;
  std::int16_t top = 0, left = 0, bottom = 0, right = 0;
  std::int16_t regX = 0, regY = 0;
  std::int16_t depth = 1;
  std::int16_t paletteLibrary = -1;  // D5: -1 the member's own library
  std::int16_t palette = 0;
  bool namesPalette = false;  // false: the record has no palette field
  std::string linkedPath;     // linked media: folder and file from the info
  std::string problem;        // why the record cannot be used, if it cannot

  std::int32_t width() const { return std::int32_t{right} - left; }
  std::int32_t height() const { return std::int32_t{bottom} - top; }
};

struct CastLibrary {
  std::string name;
  std::string path;  // as stored: empty for a library inside the movie
  std::uint32_t resourceId = kInternalCastId;
  std::uint16_t firstMember = 1;
  // Where the library's chunks are: the movie itself or a cast file beside it.
  MovieSource source;
  std::shared_ptr<const ChunkTable> table;
  bool available = false;
  std::string problem;  // why its members are missing, when they are
  // Palette members: member number -> CLUT chunk (absent when it has none).
  std::map<std::uint16_t, std::optional<std::uint32_t>> palettes;
  // Their names, from their info.
  std::map<std::uint16_t, std::string> paletteNames;
};

struct RifxCast {
  MovieConfig config;
  std::vector<CastLibrary> libraries;
  // In ascending library and member number: the stepping positions.
  std::vector<BitmapMember> bitmaps;
  // The sound members, in the same order; apart from the bitmaps, so that
  // stepping through pictures never meets them.
  std::vector<RifxSound> sounds;
  // Things that go wrong without ending the load (a missing cast file).
  std::vector<std::string> warnings;
};

// Reads the cast of the movie at `source` whose chunk table has been read.
// Nothing and a reason when the movie's own index cannot be read; problems of
// single members end up in their `problem`.
std::optional<RifxCast> ReadCast(MovieFile& file, const MovieSource& source,
                                 const ChunkTable& table, std::string& reason);

}  // namespace vexil::rifx
