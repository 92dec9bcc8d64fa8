// The cast of a Director 4 to 12 movie as far as pictures need it: the movie
// settings (config chunk), the cast libraries, and per library its bitmap
// and palette members with the chunks that hold their data.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/movie_file.h"
#include "document/movie_source.h"
#include "rifxmovie/rifx_chunks.h"
#include "rifxmovie/rifx_sounds.h"

namespace vexil::rifx {

inline constexpr std::uint32_t kInternalCastId = 1024;

// The codecs of the files this reader takes: "MV93" (movies and many casts),
// "MC95" (cast files from Director 5 on), and their compressed forms "FGDM"
// (movie) and "FGDC" (cast).
constexpr bool IsCompressedCodec(std::uint32_t codec) {
  return codec == Tag("FGDM") || codec == Tag("FGDC");
}
constexpr bool IsDirectorCodec(std::uint32_t codec) {
  return codec == Tag("MV93") || codec == Tag("MC95") || IsCompressedCodec(codec);
}

struct MovieConfig {
  // 0x45B.. D4, 0x4B1.. D5, then 1218 D6, 1224 D7, 1410 D8, 1700 D8.5 (and
  // MX), 1851 D10 (MX 2004), 1921 D11, 1922 and 1923 D11.5. Versions 11 and
  // later keep the records of 7 to 10.
  std::uint16_t directorVersion = 0;
  std::uint16_t firstMember = 1;
  std::int16_t moviePalette = 0;  // coded like a cast record's palette field
  // The platform word at byte 56: 1 Macintosh, 2 Windows (what decides the
  // character set of texts); 0 when the config does not reach it.
  std::int16_t platform = 0;
  bool isD5() const { return directorVersion >= 0x4B1; }
  bool isD6() const { return directorVersion >= kDirectorSix; }

  static constexpr std::uint16_t kDirectorSix = 1218;
  static constexpr std::uint16_t kDirectorEleven = 1921;
  static constexpr std::uint16_t kDirectorElevenFive = 1922;
  // Beyond the last value seen in 11.5 files.
  static constexpr std::uint16_t kDirectorTwelve = 1924;
};

// "Director 4" ... "Director 8.5", "Director 10", "Director 11.5": the
// authoring tool that saved a file of this config version. No file of
// Director 12 has been seen: a version beyond 11.5's is named 12 and said to
// be read with 11.5's layout.
std::string DirectorVersionName(std::uint16_t directorVersion);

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
  // Director 6 and later.
  std::uint8_t alphaThreshold = 0;
  std::uint8_t updateFlags = 0;
  // Chunks the member owns beside its BITD: 8-bit alpha, and media (a JPEG
  // that stands for the picture, or the file the picture was imported from).
  std::optional<std::uint32_t> alfaChunk;
  std::optional<std::uint32_t> mediaChunk;
  std::uint32_t alfaBytes = 0;
  std::uint32_t mediaBytes = 0;
  std::string linkedPath;  // linked media: folder and file from the info
  std::string problem;     // why the record cannot be used, if it cannot
  // A 0 x 0 member without data (the authoring tool's new, never drawn
  // bitmap): nothing to show, and no fault.
  bool empty = false;

  // The flag that makes the picture's alpha count; without it the picture
  // is opaque whatever its ALFA chunk or A plane holds.
  bool usesAlpha() const { return (updateFlags & kUseAlphaFlag) != 0; }
  static constexpr std::uint8_t kUseAlphaFlag = 0x10;

  std::int32_t width() const { return std::int32_t{right} - left; }
  std::int32_t height() const { return std::int32_t{bottom} - top; }
};

// A member of a kind the picture and sound code does not read (text,
// scripts, Xtras, shapes, film loops...): its record's parts as stored and
// the chunks it owns, for the readers of those kinds.
struct OtherMember {
  int library = 0;  // index into RifxCast::libraries
  std::uint16_t member = 0;
  std::uint32_t type = 0;  // the CASt type
  std::vector<std::uint8_t> specific;
  std::vector<std::uint8_t> info;
  // The KEY* children of its record: (tag, chunk), in tag order.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> children;
  std::string problem;  // why its record cannot be read, when it cannot

  std::optional<std::uint32_t> Child(std::uint32_t tag) const {
    for (const auto& [t, chunk] : children)
      if (t == tag) return chunk;
    return std::nullopt;
  }
};

struct CastLibrary {
  std::string name;
  std::string path;  // as stored: empty for a library inside the movie
  std::uint32_t resourceId = kInternalCastId;
  std::uint16_t firstMember = 1;
  // Below firstMember when the library holds no member.
  std::uint16_t lastMember = 0xFFFF;
  // Where the library's chunks are: the movie itself or a cast file beside it.
  MovieSource source;
  std::shared_ptr<const ChunkTable> table;
  bool available = false;
  std::string problem;  // why its members are missing, when they are

  // Its members are not read, and it has some: they are lost to the movie.
  bool membersLost() const { return !available && !problem.empty() && lastMember >= firstMember; }
  // Palette members: member number -> CLUT chunk (absent when it has none).
  std::map<std::uint16_t, std::optional<std::uint32_t>> palettes;
  // Their names, from their info.
  std::map<std::uint16_t, std::string> paletteNames;
};

struct RifxCast {
  MovieConfig config;
  bool compressed = false;  // the movie's own file is a compressed one
  std::vector<CastLibrary> libraries;
  // In ascending library and member number: the stepping positions.
  std::vector<BitmapMember> bitmaps;
  // The sound members, in the same order; apart from the bitmaps, so that
  // stepping through pictures never meets them.
  std::vector<RifxSound> sounds;
  // Every other member, in the same order.
  std::vector<OtherMember> others;
  // Things that go wrong without ending the load (a missing cast file).
  std::vector<std::string> warnings;
  // Member list slots whose record could not be read and left no position.
  std::size_t unreadableRecords = 0;
  // What loading found that loses nothing (a BITD no member owns).
  std::vector<std::string> notices;
};

// Reads the cast of the movie at `source` whose chunk table has been read.
// Nothing and a reason when the movie's own index cannot be read; problems of
// single members end up in their `problem`.
std::optional<RifxCast> ReadCast(MovieFile& file, const MovieSource& source,
                                 const ChunkTable& table, std::string& reason);

}  // namespace vexil::rifx
