// Finds external cast libraries' files beside their movie. Director stores
// the path of the machine the movie was made on, so only the file name
// counts, and it is matched without regard to case.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexil::rifx {

// The last part of a stored path, whichever of '\\', ':' or '/' separates it.
std::string_view StoredFileName(std::string_view storedPath);

class CastFolder {
 public:
  explicit CastFolder(std::string moviePath) : moviePath_(std::move(moviePath)) {}

  // The file in the movie's folder whose name equals the stored path's file
  // name, ignoring case, then one of its stem with ".cst", ".cxt" or ".cct"
  // (and the whole name with ".cst"); nothing when none is. The folder is
  // listed once, at the first call.
  std::optional<std::string> Find(std::string_view storedPath);

  // Where Find looks and for which names, for a person told that it found
  // nothing: "LOST.CST, LOST.cst, LOST.cxt or LOST.cct in /discs/game".
  std::string LookedFor(std::string_view storedPath) const;

 private:
  std::string Folder() const;

  std::string moviePath_;
  bool listed_ = false;
  std::vector<std::string> files_;  // full paths of the folder's plain files
};

}  // namespace vexil::rifx
