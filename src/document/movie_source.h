// Where the bytes of one movie are: a whole file, pieces of a file (a fork
// inside a wrapper or a disk image), or bytes already decoded into memory
// (a BinHex or compressed archive member). Readers see only the movie's own
// bytes, numbered from 0, whatever holds them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vexil {

struct ByteExtent {
  std::uint64_t offset = 0;  // in the file
  std::uint64_t length = 0;
  bool operator==(const ByteExtent&) const = default;
};

using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

struct MovieSource {
  // The file on disk that holds the bytes; unused when memory is set.
  std::string path;
  // Bytes held in memory instead of a file.
  SharedBytes memory;
  // The movie's bytes in order, as pieces of the file (or of memory); empty
  // means all of it.
  std::vector<ByteExtent> extents;

  MovieSource() = default;
  // The whole file at a path, so that a plain path stands for itself.
  MovieSource(std::string filePath)
      : path(std::move(filePath)) {}                     // NOLINT(google-explicit-constructor)
  MovieSource(const char* filePath) : path(filePath) {}  // NOLINT(google-explicit-constructor)

  static MovieSource Range(std::string filePath, std::uint64_t offset, std::uint64_t length) {
    MovieSource source(std::move(filePath));
    source.extents.push_back({offset, length});
    return source;
  }
  // label names where the bytes came from, for messages only.
  static MovieSource Memory(SharedBytes bytes, std::string label = {}) {
    MovieSource source(std::move(label));
    source.memory = std::move(bytes);
    return source;
  }

  bool wholeFile() const { return !memory && extents.empty(); }
  bool operator==(const MovieSource&) const = default;
};

// The number of bytes a source holds (0 for a file that cannot be measured).
std::uint64_t SourceSize(const MovieSource& source);

// The bytes [offset, offset + length) of a source, as a source of their own;
// parts beyond the source's end are dropped.
MovieSource SubSource(const MovieSource& source, std::uint64_t offset, std::uint64_t length);

}  // namespace vexil
