/*
 * Finds the files beside a movie and names the folder they sit in, for a movie on disk or inside a
 * container. A movie that carries a world is answered from that world's file list alone; otherwise
 * the folder part of its path is used. Both routes give the movie's own folder first, then
 * optionally the folders one level down, sorted so that the results repeat.
 */
#include "document/neighbour_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "document/movie_world.h"

namespace vexil {

namespace {

namespace fs = std::filesystem;

// A bare name such as "intro.dir" has an empty parent, which cannot be listed, so it becomes ".".
fs::path HostFolder(const MovieSource& movie) {
  fs::path folder = fs::path(movie.path).parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

std::string WorldFolder(const std::string& path) {
  const auto cut = path.rfind('/');
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// With no '/', rfind gives npos, and adding 1 wraps it to 0: the whole path is the name.
std::string WorldName(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

// Plain files and folders of one folder on disk, each in name order so that
// the file found never depends on the order the system lists them.
void ListHostFolder(const fs::path& folder, std::vector<NeighbourFile>& files,
                    std::vector<fs::path>* folders) {
  std::vector<std::string> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Kept apart from ec, which ends the loop: an entry whose type cannot be told is only skipped.
    std::error_code typeError;
    if (it->is_regular_file(typeError))
      found.push_back(it->path().string());
    else if (folders && it->is_directory(typeError))
      folders->push_back(it->path());
  }
  std::ranges::sort(found);
  for (std::string& path : found)
    files.push_back({fs::path(path).filename().string(), path, MovieSource(path)});
  if (folders) std::ranges::sort(*folders);
}

std::vector<NeighbourFile> InWorld(const MovieWorld& world, const std::string& moviePath,
                                   bool oneDown) {
  const std::string folder = WorldFolder(moviePath);
  std::vector<const WorldFile*> own, below;
  for (const WorldFile& file : world.files) {
    const std::string parent = WorldFolder(file.path);
    // For a movie in "GAME", "GAME/a" is its own, "GAME/ART/b" is below, and "GAME/ART/OLD/c" is
    // neither.
    if (parent == folder)
      own.push_back(&file);
    else if (oneDown && !parent.empty() && WorldFolder(parent) == folder)
      below.push_back(&file);
  }
  const auto byPath = [](const WorldFile* a, const WorldFile* b) { return a->path < b->path; };
  std::ranges::sort(own, byPath);
  std::ranges::sort(below, byPath);
  std::vector<NeighbourFile> files;
  for (const std::vector<const WorldFile*>* list : {&own, &below})
    for (const WorldFile* file : *list)
      files.push_back({WorldName(file->path), world.container + "/" + file->path, file->source});
  return files;
}

}  // namespace

std::optional<std::vector<NeighbourFile>> ListNeighbours(const MovieSource& movie, bool oneDown) {
  if (movie.world) return InWorld(*movie.world, movie.pathInWorld, oneDown);
  // Nothing here means the place is unknown; a folder that cannot be read gives an empty list
  // instead.
  if (!movie.besideFolderKnown()) return std::nullopt;
  std::vector<NeighbourFile> files;
  std::vector<fs::path> folders;
  ListHostFolder(HostFolder(movie), files, oneDown ? &folders : nullptr);
  for (const fs::path& folder : folders) ListHostFolder(folder, files, nullptr);
  return files;
}

std::string NeighbourFolder(const MovieSource& movie) {
  if (!movie.world) return HostFolder(movie).string();
  const std::string folder = WorldFolder(movie.pathInWorld);
  return folder.empty() ? movie.world->container : movie.world->container + "/" + folder;
}

}  // namespace vexil
