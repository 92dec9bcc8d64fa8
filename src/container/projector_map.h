// The "APPL" RIFX (or XFIR) a projector keeps beside its player code: a map
// whose "File" entries point at the movies, casts and Xtras bound into the
// projector, and a "Dict" that names them by the paths they had when the
// projector was made. Every offset counts from the start of the file that
// holds the projector (the executable, or the application's data fork).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/movie_file.h"
#include "document/movie_source.h"

namespace vexil {

struct BoundFile {
  std::string name;          // the Dict's file name, or "" when it has none
  std::uint64_t offset = 0;  // of the bound file's first byte, in the holder
  std::uint64_t length = 0;  // its RIFX header included, as far as the holder goes
  // Its first bytes, read once with the map: what it is and how it is laid
  // out are told from them. Shorter where the holder ends sooner.
  std::vector<std::uint8_t> head;
};

// What a `File` entry's length counts. Director 4 gives the bound file's
// size after its 8-byte header, as for any chunk; Director 8 to 10 give the
// whole bound file. For the versions between, no projector has shown which:
// the reading that makes the entries agree with the bound files' own sizes
// and follow one another is taken.
enum class EntryLength { AfterHeader, WholeFile, ByContent };

// The rule a projector's tag ("PJ93", "PJ01", either way round) tells, or
// ByContent for the others and for a map with no tag before it.
EntryLength EntryLengthOfTag(std::string_view tag);

struct ProjectorMap {
  std::vector<BoundFile> files;
  std::string problem;  // why the map, or a bound file, cannot be read
  std::string warning;  // a bound file cut short at the end, read as far as it goes
};

// True when the bytes at offset in file start an "APPL" RIFX or XFIR.
bool IsProjectorMapAt(MovieFile& file, std::uint64_t offset);

// The map at offset. Its own size is not held against the file: real
// projectors' maps claim more than the executable holds, while their
// entries lie inside it.
ProjectorMap ReadProjectorMap(MovieFile& file, std::uint64_t offset, EntryLength rule);

// What a bound file is, from its first bytes.
enum class BoundKind { Movie, Cast, Xtra, Other };
BoundKind KindOfBound(const BoundFile& bound);

// A bound movie as a source of its own that the readers take as a bare
// movie file. A plain Director 4 and later movie keeps offsets that count
// from its holder's start: the source is the holder up to the movie's end,
// with the movie's header and its "imap" laid over the holder's first
// bytes, so the movie starts at 0 while every offset its map holds still
// lands where it points. A compressed movie counts from its own start and
// is a plain range.
MovieSource BoundMovieSource(const MovieSource& holder, const BoundFile& bound);

}  // namespace vexil
