// Reading one palette of either kind of movie as its 256 colour records in
// stored order (red, green and blue, the high byte of each 16-bit word).
// A Macintosh "CLUT" resource keeps them after its 4-byte length, a RIFF
// "CLUT" chunk after its 8-byte header and 6-byte prefix.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "document/block.h"
#include "document/movie_file.h"
#include "document/movie_format.h"
#include "document/movie_source.h"

namespace vexil {

using PaletteColours = std::array<std::array<std::uint8_t, 3>, 256>;

// The palette whose index entry points at `offset`, read whole; nothing when
// the file ends before its 256 records do.
std::optional<PaletteColours> ReadPaletteRecords(MovieFile& file, MovieFormat kind,
                                                 std::uint32_t offset);

// The palette index of a movie (IDs and offsets as the readers keep them):
// every "CLUT" resource of a resource fork, every top-level "CLUT" chunk of
// a RIFF movie. Only entries the file holds whole are listed.
struct PaletteIndex {
  MovieFormat kind = MovieFormat::None;
  Block entries;
  std::size_t count = 0;
};
// Nothing, with the reason in why, when the source is not such a movie or
// cannot be read.
std::optional<PaletteIndex> ReadPaletteIndex(MovieFile& file, const MovieSource& source,
                                             std::string& why);

// The entry of the palette with exactly this 16-bit ID, the last one when
// several share it.
std::optional<std::uint32_t> FindPaletteOffset(const Block& entries, std::size_t count,
                                               std::int32_t id);

}  // namespace vexil
