// A hybrid CD carries two file systems over the same sectors: an HFS volume
// (bare, or behind an Apple partition map) for Macintosh and ISO 9660 for
// everything else. Each side may hold movies the other lacks; most movies
// are on both.
#pragma once

#include <string>
#include <vector>

#include "container/find_movies.h"

namespace vexil {

// The movies of the ISO side that the Macintosh side does not also hold.
// Both sides' paths start with discPath (the disc's own path inside its
// file); after it, a movie is shared when its path equals a Macintosh one
// or ends one (letter case aside: a volume or partition name may come
// first on the Macintosh side), or when its bytes are the same (the same
// pieces of the disc, or the same size and first bytes).
std::vector<FoundMovie> IsoOnlyMovies(const std::vector<FoundMovie>& macSide,
                                      std::vector<FoundMovie> isoSide, const std::string& discPath);

}  // namespace vexil
