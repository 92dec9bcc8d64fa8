/*
 * Checks that a palette picked from another movie can be used, and narrows the choice from a file
 * to the movie inside it. ResolvePaletteMovie opens the file, finds its movies, compares kinds and
 * then has HasPalette read the palette itself. The first check that fails sets why and ends the
 * call, so the choice changes only after all have passed.
 */
#include "viewer/palette_movie.h"

#include <cerrno>

#include "container/find_movies.h"
#include "document/movie_file.h"
#include "document/reason.h"
#include "palettes/palette_records.h"
#include "rifxmovie/rifx_palette.h"

namespace vexil {

namespace {

bool OlderKind(MovieFormat format) {
  return format == MovieFormat::ResourceFork || format == MovieFormat::Riff;
}

// Whether the builder of one kind of movie reads palettes of the other's.
bool Compatible(MovieFormat palette, MovieFormat movie) {
  if (movie == MovieFormat::None) return true;
  // Only the side matters: Riff into ResourceFork gives true == true and passes, Rifx into Riff
  // gives false == true and is refused.
  return OlderKind(palette) == OlderKind(movie);
}

bool HasPalette(const FoundMovie& movie, std::int32_t id, std::string& why) {
  const std::string name = "palette " + std::to_string(id);
  if (movie.format == MovieFormat::Rifx) {
    std::string reason;
    if (rifx::OtherMoviePalette(movie.source, id, reason)) return true;
    why = reason;
    return false;
  }
  MovieFile file(movie.source);
  std::string reason;
  const std::optional<PaletteIndex> index = ReadPaletteIndex(file, movie.source, reason);
  if (!index) {
    why = "its movie cannot be read: " + reason;
    return false;
  }
  const std::optional<std::uint32_t> offset = FindPaletteOffset(index->entries, index->count, id);
  if (!offset) {
    why = "the movie has no " + name;
    return false;
  }
  // An index entry can point at records the file does not fully hold, so they are read once here
  // and the result dropped.
  if (!ReadPaletteRecords(file, index->kind, *offset)) {
    why = name + " is cut off by the end of the file";
    return false;
  }
  return true;
}

}  // namespace

bool ResolvePaletteMovie(PaletteOverride& choice, MovieFormat forMovie, std::string& why) {
  if (choice.kind != PaletteOverride::Kind::OtherMovie) return true;
  {
    // Opening the file first gives a reason from errno, taken before later calls can overwrite it;
    // the block drops this handle before the search.
    const MovieFile file(choice.otherMovie);
    if (!file.is_open()) {
      why = OpenFailure(choice.otherMovie, errno);
      return false;
    }
  }
  const FoundMovies found = FindMovies(choice.otherMovie.path);
  if (found.movies.empty()) {
    if (!found.problems.empty())
      why = found.problems.front();
    else
      why = found.container ? "the file holds no Director movie"
                            : "the file is not a Director movie in a form Vexil reads";
    return false;
  }
  if (found.movies.size() > 1) {
    why = "the file holds " + std::to_string(found.movies.size()) +
          " movies; take the palette from a file of one movie";
    return false;
  }
  const FoundMovie& movie = found.movies.front();
  // This must come before Compatible, where any format that is not older counts as being on Rifx's
  // side.
  if (movie.format != MovieFormat::Rifx && !OlderKind(movie.format)) {
    why = std::string(FormatName(movie.format)) + " movies give no palettes";
    return false;
  }
  if (!Compatible(movie.format, forMovie)) {
    why = OlderKind(forMovie)
              ? "a Director 2 or 3 movie takes palettes only from Director 2 or 3 movies"
              : "a Director 4 or later movie takes palettes only from Director 4 or later movies";
    return false;
  }
  if (!HasPalette(movie, choice.clutId, why)) return false;
  choice.otherMovie = movie.source;
  return true;
}

}  // namespace vexil
