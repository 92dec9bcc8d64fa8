// Where the bytes of one movie are: a whole file, pieces of a file (a fork
// inside a wrapper or a disk image), or bytes already decoded into memory
// (a BinHex or compressed archive member). Readers see only the movie's own
// bytes, numbered from 0, whatever holds them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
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

// The files of the container a movie was found in (document/movie_world.h).
struct MovieWorld;

// Bytes that are made only when a reader opens them (a member of a
// compressed archive), so that listing a large archive never holds all of
// its members at once.
class LazyBytes {
 public:
  virtual ~LazyBytes() = default;
  // The bytes, or nothing when they cannot be made.
  virtual SharedBytes Load() const = 0;
  // Their number, known before they are made.
  virtual std::uint64_t size() const = 0;
  // Why the last Load gave nothing (English, one line, no file name).
  virtual std::string problem() const { return {}; }
  // Whether the first bytes, read without making the rest, could start a
  // movie or a container; nothing when they were not read.
  virtual std::optional<bool> worthMaking() const { return std::nullopt; }
};

struct MovieSource {
  // The file on disk that holds the bytes; unused when memory is set.
  std::string path;
  // Bytes held in memory instead of a file.
  SharedBytes memory;
  // Bytes made on demand instead of a file; opening the source loads them
  // into memory.
  std::shared_ptr<const LazyBytes> lazy;
  // The movie's bytes in order, as pieces of the file (or of memory); empty
  // means all of it.
  std::vector<ByteExtent> extents;
  // The memory holds the whole file at path, read ahead to spare many small
  // reads: files beside it (external casts, linked media) are still found.
  bool heldWholeFile = false;
  // For a movie found inside a container (a disc image, an archive, a
  // projector): the container's files, where the files the movie names
  // beside itself are looked for, and the movie's own path among them. Unset
  // for a file on disk, which looks in its own folder.
  std::shared_ptr<const MovieWorld> world;
  std::string pathInWorld;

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

  static MovieSource Lazy(std::shared_ptr<const LazyBytes> bytes, std::string label = {}) {
    MovieSource source(std::move(label));
    source.lazy = std::move(bytes);
    return source;
  }

  bool wholeFile() const { return !memory && !lazy && extents.empty(); }
  // Whether path names the movie's own file, so that its folder is the
  // movie's folder.
  bool besideFolderKnown() const { return wholeFile() || heldWholeFile; }
  bool operator==(const MovieSource&) const = default;
};

// The given pieces of a source, in order, as a source of their own: how a
// container names a fork inside it, whatever holds the container itself.
MovieSource PiecesOf(const MovieSource& source, std::span<const ByteExtent> pieces);

// The number of bytes a source holds (0 for a file that cannot be measured).
std::uint64_t SourceSize(const MovieSource& source);

// The bytes [offset, offset + length) of a source, as a source of their own;
// parts beyond the source's end are dropped.
MovieSource SubSource(const MovieSource& source, std::uint64_t offset, std::uint64_t length);

}  // namespace vexil
