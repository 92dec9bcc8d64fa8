// One pass over a zip archive or an ISO 9660 image through libarchive, reading
// the container's bytes from its MovieSource (a file, pieces of one, or bytes
// in memory), never by file name, so that an archive inside a wrapper or
// inside another archive reads the same way as one on disk.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "document/movie_file.h"
#include "document/movie_source.h"

struct archive;

namespace vexil {

struct LibArchive;

enum class ArchiveKind { Zip, Iso9660 };

// What the archive says of one entry.
struct ArchiveEntry {
  std::string path;        // as stored, UTF-8 where the archive says how
  bool regular = false;    // a plain file (not a folder, link or device)
  bool sizeKnown = false;  // the archive declares the entry's size
  std::uint64_t size = 0;  // the declared size, when known
  bool encrypted = false;  // its data or metadata is encrypted
  std::string hardlinkTo;  // another entry whose bytes this one shares
};

class ArchiveReader {
 public:
  ArchiveReader(const MovieSource& container, ArchiveKind kind);
  ~ArchiveReader();
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  enum class Step { Entry, End, Failed };
  // Moves to the next entry and describes it.
  Step Next(ArchiveEntry& entry);
  // Reads the current entry's data onwards; returns the count read, 0 at its
  // end, or -1 when the data cannot be read.
  std::int64_t Read(std::span<std::uint8_t> dest);

  // Why the last step failed (English, one line, no file name).
  std::string Problem() const;
  // The container's size in bytes.
  std::uint64_t ContainerSize() const { return size_; }

 private:
  struct Callbacks;
  MovieFile file_;
  ArchiveKind kind_;
  std::uint64_t size_ = 0;
  std::unique_ptr<std::uint8_t[]> buffer_;
  const LibArchive* la_ = nullptr;
  struct archive* archive_ = nullptr;
  bool opened_ = false;
  std::string failure_;
};

}  // namespace vexil
