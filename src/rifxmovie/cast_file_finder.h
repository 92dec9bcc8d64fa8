// Finds external cast libraries' files beside their movie: in its folder on
// disk, or in its folder inside the container it was found in. Director
// stores the path of the machine the movie was made on, so only the file
// name counts, and it is matched without regard to case.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/neighbour_files.h"

namespace vexil::rifx {

// The last part of a stored path, whichever of '\\', ':' or '/' separates it.
std::string_view StoredFileName(std::string_view storedPath);

class CastFolder {
 public:
  explicit CastFolder(MovieSource movie) : movie_(std::move(movie)) {}

  // Whether the movie's place is known, so that files beside it can be
  // looked for at all.
  bool Known();

  // The file beside the movie whose name equals the stored path's file
  // name, ignoring case, then one of its stem with ".cst", ".cxt" or ".cct"
  // (and the whole name with ".cst"): its path for people, unique among the
  // files beside the movie; nothing when none is. The folder is listed once,
  // at the first call.
  std::optional<std::string> Find(std::string_view storedPath);

  // Where Find looks and for which names, for a person told that it found
  // nothing: "LOST.CST, LOST.cxt, LOST.cct or LOST.CST.cst in /discs/game".
  std::string LookedFor(std::string_view storedPath) const;

  // The bytes of a file Find gave.
  MovieSource SourceOf(const std::string& found);

 private:
  const std::vector<NeighbourFile>& Files();

  MovieSource movie_;
  std::optional<std::optional<std::vector<NeighbourFile>>> files_;
};

}  // namespace vexil::rifx
