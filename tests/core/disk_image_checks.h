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

// Every picture of a movie, header and rows together; an empty entry where
// a position builds nothing. Empty when the movie does not load.
inline std::vector<Bytes> PicturesOf(const MovieSource& source,
                                     MovieFormat format = MovieFormat::None) {
  ViewerDocument doc;
  doc.Source = source;
  doc.Format = format;
  RecordingSink sink;
  if (!LoadMovie(doc, sink)) return {};
  std::vector<Bytes> pictures;
  for (int position = 0; position < doc.BitmapCount; ++position) {
    doc.CurIndex = static_cast<std::int16_t>(position);
    Bytes picture;
    if (BuildPicture(doc, sink) && doc.PicturePresent()) {
      const auto header = doc.hDibHeader.bytes();
      const auto bits = doc.hDibBits.bytes();
      picture.assign(header.begin(), header.end());
      picture.insert(picture.end(), bits.begin(), bits.end());
    }
    pictures.push_back(std::move(picture));
  }
  return pictures;
}

inline std::vector<std::string> InnerPaths(const FoundMovies& found) {
  std::vector<std::string> paths;
  for (const FoundMovie& movie : found.movies) paths.push_back(movie.innerPath);
  return paths;
}

inline const FoundMovie* FindByPath(const FoundMovies& found, const std::string& innerPath) {
  for (const FoundMovie& movie : found.movies)
    if (movie.innerPath == innerPath) return &movie;
  return nullptr;
}

}  // namespace vexil::fixtures
