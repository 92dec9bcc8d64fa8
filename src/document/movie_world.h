// The world of a movie found inside a container: the container's files, by
// their paths inside it. What the movie names beside itself (linked
// pictures and sounds, external casts) is looked for there and only there,
// never on the disk around the container, whose files belong to another
// title or to none.
#pragma once

#include <string>
#include <vector>

#include "document/movie_source.h"

namespace vexil {

struct WorldFile {
  std::string path;  // inside the container, '/' between folders
  MovieSource source;
};

struct MovieWorld {
  // The container for people: its file, and its path inside the containers
  // around it ("disc.iso/GAME.ZIP").
  std::string container;
  std::vector<WorldFile> files;
};

}  // namespace vexil
