// The sections at the start of a compressed (Afterburner) file, after its
// 12-byte header, in this order, each a tag (reversed in XFIR files) and a
// base-128 length:
//   Fver  format and version numbers (not trusted: real files store them
//         byte-swapped at times; the config chunk gives the version);
//   Fcdr  a zlib stream of the compressors' GUIDs and names;
//   ABMP  the chunk map, deflated: per resource its id, offset, stored and
//         inflated sizes, compressor and tag;
//   FGEI  one number, after which every mapped offset counts.
// Resource 2 is the initial load segment (ILS), one zlib stream holding the
// small chunks back to back, each after its resource id.
#pragma once

#include <string>

#include "document/movie_file.h"
#include "rifxmovie/rifx_chunks.h"

namespace vexil::rifx {

// The resource id of the initial load segment.
inline constexpr std::uint32_t kInitialLoadSegment = 2;

// Fills table's entries (chunk number = resource id), `compressed` and
// `chunks` from a file whose header (byte order, codec, file size) is in the
// table. False and a reason when the sections or the map cannot be read.
bool ReadCompressedTable(MovieFile& file, ChunkTable& table, std::string& reason);

// True for the codecs of compressed files.
constexpr bool IsCompressedCodec(std::uint32_t codec) {
  return codec == Tag("FGDM") || codec == Tag("FGDC");
}

}  // namespace vexil::rifx
