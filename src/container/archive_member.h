// The bytes of one archive entry, decoded only when a reader opens them and
// kept only while someone holds them: listing a large archive holds none of
// its members, and an open movie decodes its member once.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "container/archive_reader.h"
#include "document/movie_source.h"

namespace vexil {

class ArchiveMember : public LazyBytes {
 public:
  // ordinal counts every entry before this one, folders included; size is
  // the size the listing found, already checked against the archive's limits.
  ArchiveMember(MovieSource container, ArchiveKind kind, std::uint64_t ordinal, std::string path,
                std::uint64_t size);

  SharedBytes Load() const override;
  std::uint64_t size() const override { return size_; }
  std::string problem() const override;

 private:
  SharedBytes Decode() const;

  MovieSource container_;
  ArchiveKind kind_;
  std::uint64_t ordinal_;
  std::string path_;
  std::uint64_t size_;
  mutable std::mutex mutex_;
  mutable std::weak_ptr<const std::vector<std::uint8_t>> cache_;
  mutable std::string problem_;
};

// Reads the current entry of reader to its end into memory, refusing more
// than most bytes. Empty on failure, with why in problem.
SharedBytes ReadEntryData(ArchiveReader& reader, std::uint64_t expected, std::uint64_t most,
                          std::string& problem);

}  // namespace vexil
