// A file opened for one operation and closed when the object goes away. A
// file opened from a MovieSource reads the source's bytes only, numbered from
// 0: nothing outside the source can be reached through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "document/movie_source.h"

namespace vexil {

class MovieFile {
 public:
  // Read: an existing file. CreateNew: a file that must not exist yet, so
  // that nothing else has it open (the saver's temporary file).
  enum class Mode { Read, CreateNew };

  MovieFile() = default;
  // Opens the file; check is_open() afterwards.
  MovieFile(const std::string& path, Mode mode);
  // Opens a source for reading.
  explicit MovieFile(const MovieSource& source);
  MovieFile(MovieFile&&) noexcept = default;
  MovieFile& operator=(MovieFile&&) noexcept = default;

  bool is_open() const { return file_ != nullptr || memory_ != nullptr; }

  // Positions the next transfer at an offset from the start.
  bool Seek(std::uint64_t offset);
  // Moves the position by a signed amount from where it stands.
  bool Skip(std::int64_t delta);
  std::uint64_t Tell() const;
  // Length in bytes (0 when it cannot be told).
  std::uint64_t Size() const;
  // Bytes left between the position and the end.
  std::uint64_t Remaining() const;

  // Reads up to dest.size() bytes and returns the count actually read; the
  // rest of dest is left as it was.
  std::size_t Read(std::span<std::uint8_t> dest);
  // Writes all of src; false when any byte could not be written.
  bool Write(std::span<const std::uint8_t> src);

  // Closes the file; for a written file, false when buffered bytes could not
  // be flushed.
  bool Close();

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  // Reads from one stretch of the file or of memory, at a position in it.
  std::size_t ReadStretch(std::uint64_t at, std::span<std::uint8_t> dest);
  // Reads from the file itself, past the window.
  std::size_t FileRead(std::uint64_t at, std::span<std::uint8_t> dest);

  std::unique_ptr<std::FILE, Closer> file_;
  SharedBytes memory_;
  // Reading: the pieces that make up the bytes, their total, the position.
  std::vector<ByteExtent> extents_;
  std::uint64_t size_ = 0;
  std::uint64_t pos_ = 0;
  // The file's bytes last read, from windowStart_ on, in windowBytes_.
  std::unique_ptr<std::uint8_t[]> windowBytes_;
  std::span<const std::uint8_t> window_;
  std::uint64_t windowStart_ = 0;
  std::size_t windowCapacity_ = 0;
  bool reading_ = false;
};

// The source opened for reading by one of the readers; nothing and the
// reason they all give when it cannot be.
inline std::optional<MovieFile> OpenForReading(const MovieSource& source, std::string& reason) {
  MovieFile file(source);
  if (file.is_open()) return file;
  reason = "the movie cannot be opened";
  return std::nullopt;
}

}  // namespace vexil
