// Tells a movie from its first bytes: the only movie knowledge the container
// layer has.
#pragma once

#include <cstdint>
#include <span>

#include "document/movie_format.h"
#include "document/movie_source.h"

namespace vexil {

// The bytes a caller should hand to IdentifyMovieBytes.
inline constexpr std::size_t kIdentifyLength = 16;

// The kind of movie that starts with these bytes in a source of totalSize
// bytes; None when they start no movie the readers know.
MovieFormat IdentifyMovieBytes(std::span<const std::uint8_t> head, std::uint64_t totalSize);

// The same for a whole source; the resource-fork check also reads the map
// header. None when the source cannot be read.
MovieFormat IdentifyMovie(const MovieSource& source);

// The same, but any sound resource fork counts, Director's or not: for a
// file named as the holder of palettes, which may be a plain resource file.
MovieFormat IdentifyMovieOrFork(const MovieSource& source);

}  // namespace vexil
