// A palette chosen by the person instead of the movie's own choice, for
// pictures of 8 bits or fewer. The picture builders of every kind of movie
// honour it; the exporter and the viewer offer it.
#pragma once

#include <cstdint>
#include <string>

#include "document/movie_source.h"

namespace vexil {

struct PaletteOverride {
  enum class Kind {
    MovieChoice,  // the movie's own rules (the default)
    BuiltIn,      // a built-in table, by name
    MovieClut,    // one palette of the open movie, by ID
    OtherMovie,   // one palette of another movie, by ID
  };
  Kind kind = Kind::MovieChoice;
  // BuiltIn: the table's name as the listings show it ("system", "grey", ...).
  std::string builtInName;
  // MovieClut and OtherMovie: the palette's resource or chunk ID.
  std::int32_t clutId = 0;
  // OtherMovie: where that movie is.
  MovieSource otherMovie;

  bool operator==(const PaletteOverride&) const = default;
};

}  // namespace vexil
