// The files beside a movie, where it looks for what it names by a stored
// path (external casts, linked media): in its folder on disk for a file on
// disk, in its folder inside its container for a movie found inside one.
// Director stores the path of the machine the movie was made on, so only
// file names count.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "document/movie_source.h"

namespace vexil {

struct NeighbourFile {
  std::string name;   // the file's own name
  std::string shown;  // its path for people, unique among the neighbours
  MovieSource source;
};

// The files of the movie's folder in name order, then, with oneDown, those
// of each folder in it, by folder name. Nothing when the movie's place is
// unknown: bytes in memory with no container around them.
std::optional<std::vector<NeighbourFile>> ListNeighbours(const MovieSource& movie, bool oneDown);

// The movie's folder for people: "/games/intro" on disk, "disc.iso/GAME"
// inside a container.
std::string NeighbourFolder(const MovieSource& movie);

}  // namespace vexil
