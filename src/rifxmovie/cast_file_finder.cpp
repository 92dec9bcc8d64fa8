#include "rifxmovie/cast_file_finder.h"

#include <algorithm>

#include "document/ascii_case.h"

namespace vexil::rifx {

std::string_view StoredFileName(std::string_view storedPath) {
  const std::size_t cut = storedPath.find_last_of("\\:/");
  return cut == std::string_view::npos ? storedPath : storedPath.substr(cut + 1);
}

namespace {

// The name as stored first; then its stem with each extension a cast file
// has (plain, protected, compressed): a published movie names its casts as
// they were while it was made.
std::vector<std::string> WantedNames(std::string_view storedPath) {
  const std::string_view name = StoredFileName(storedPath);
  if (name.empty()) return {};
  std::vector<std::string> wanted = {std::string(name)};
  const std::string_view stem = name.substr(0, std::min(name.rfind('.'), name.size()));
  for (const char* extension : {".cst", ".cxt", ".cct"})
    wanted.push_back(std::string(stem) + extension);
  if (stem != name) wanted.push_back(std::string(name) + ".cst");
  return wanted;
}

}  // namespace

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
  for (const std::string& each : WantedNames(storedPath))
    for (const NeighbourFile& file : Files())
      if (SameIgnoringAsciiCase(file.name, each)) return file.shown;
  return std::nullopt;
}

std::string CastFolder::LookedFor(std::string_view storedPath) const {
  // Names are matched ignoring case: each is said once.
  std::vector<std::string> names;
  for (const std::string& each : WantedNames(storedPath))
    if (std::ranges::none_of(names, [&](const auto& n) { return SameIgnoringAsciiCase(n, each); }))
      names.push_back(each);
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
  return text + " in " + NeighbourFolder(movie_);
}

MovieSource CastFolder::SourceOf(const std::string& found) {
  for (const NeighbourFile& file : Files())
    if (file.shown == found) return file.source;
  return MovieSource(found);
}

}  // namespace vexil::rifx
