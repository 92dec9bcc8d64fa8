// Helpers for the disk image tests: files in and out, and the pictures a
// movie gives, so that a movie found on an image can be held against the
// bare movie.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "container/find_movies.h"
#include "document/movie_file.h"
#include "fixtures/movie_pictures.h"
#include "fixtures/recording_sink.h"
#include "fixtures/resource_fork_builder.h"
#include "viewer/movie_reader.h"

namespace vexil::fixtures {

inline Bytes ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// All the bytes of a source.
inline Bytes ReadAll(const MovieSource& source) {
  MovieFile file(source);
  Bytes bytes(static_cast<std::size_t>(file.Size()));
  bytes.resize(file.Read(bytes));
  return bytes;
}

inline const FoundMovie* FindByPath(const FoundMovies& found, const std::string& innerPath) {
  for (const FoundMovie& movie : found.movies)
    if (movie.innerPath == innerPath) return &movie;
  return nullptr;
}

}  // namespace vexil::fixtures
