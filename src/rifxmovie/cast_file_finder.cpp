#include "rifxmovie/cast_file_finder.h"

#include <algorithm>

#include "document/ascii_case.h"

namespace vexil::rifx {

std::string_view StoredFileName(std::string_view storedPath) {
  const std::size_t cut = storedPath.find_last_of("\\:/");
  return cut == std::string_view::npos ? storedPath : storedPath.substr(cut + 1);
}

const std::vector<NeighbourFile>& CastFolder::Files() {
  static const std::vector<NeighbourFile> kNone;
  if (!files_) files_.emplace(ListNeighbours(movie_, false));
  return *files_ ? **files_ : kNone;
}

bool CastFolder::Known() {
  Files();
  return files_->has_value();
}

std::optional<std::string> CastFolder::Find(std::string_view storedPath) {
  const std::string_view name = StoredFileName(storedPath);
  if (name.empty()) return std::nullopt;
  // The name as stored first; then its stem with each extension a cast file
  // has (plain, protected, compressed): a published movie names its casts
  // as they were while it was made.
  std::vector<std::string> wanted = {std::string(name)};
  const std::string_view stem = name.substr(0, std::min(name.rfind('.'), name.size()));
  for (const char* extension : {".cst", ".cxt", ".cct"})
    wanted.push_back(std::string(stem) + extension);
  if (stem != name) wanted.push_back(std::string(name) + ".cst");
  for (const std::string& each : wanted)
    for (const NeighbourFile& file : Files())
      if (SameIgnoringAsciiCase(file.name, each)) return file.shown;
  return std::nullopt;
}

MovieSource CastFolder::SourceOf(const std::string& found) {
  for (const NeighbourFile& file : Files())
    if (file.shown == found) return file.source;
  return MovieSource(found);
}

}  // namespace vexil::rifx
