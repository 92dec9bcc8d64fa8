// The bytes of one archive entry, decoded only when a reader opens them and
// kept only while someone holds them: listing a large archive holds none of
// its members, and an open movie decodes its member once.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "container/archive_reader.h"
#include "document/movie_source.h"

namespace vexil {

// What the members of one listing share: the container, and a walk through
// it that stays open for a while, so that members decoded in order (as a
// search does) cost one pass over the archive instead of one each.
class ArchiveListing {
 public:
  ArchiveListing(MovieSource container, ArchiveKind kind)
      : container_(std::move(container)), kind_(kind) {}

  // The data of the entry at ordinal, which must still be named path and
  // hold exactly size bytes. Empty on failure, with why in problem.
  SharedBytes Read(std::uint64_t ordinal, const std::string& path, std::uint64_t size,
                   std::string& problem) const;

 private:
  struct Walk {
    Walk(const MovieSource& container, ArchiveKind kind) : reader(container, kind) {}
    ArchiveReader reader;
    std::uint64_t next = 0;  // the ordinal the next step reaches
  };
  MovieSource container_;
  ArchiveKind kind_;
  mutable std::mutex mutex_;
  mutable std::weak_ptr<Walk> walk_;
};

class ArchiveMember : public LazyBytes {
 public:
  // ordinal counts every entry before this one, folders included; size is
  // the size the listing found, already checked against the archive's limits.
  // worth is what its first bytes, read while listing, said of it; a
  // member that refusal names is never decoded, and says why when asked.
  ArchiveMember(std::shared_ptr<const ArchiveListing> listing, std::uint64_t ordinal,
                std::string path, std::uint64_t size, std::optional<bool> worth = std::nullopt,
                std::string refusal = {})
      : listing_(std::move(listing)),
        ordinal_(ordinal),
        path_(std::move(path)),
        size_(size),
        worth_(worth),
        problem_(std::move(refusal)),
        refused_(!problem_.empty()) {}

  SharedBytes Load() const override;
  std::uint64_t size() const override { return size_; }
  std::string problem() const override;
  std::optional<bool> worthMaking() const override { return worth_; }

 private:
  std::shared_ptr<const ArchiveListing> listing_;
  std::uint64_t ordinal_;
  std::string path_;
  std::uint64_t size_;
  std::optional<bool> worth_;
  mutable std::mutex mutex_;
  mutable std::weak_ptr<const std::vector<std::uint8_t>> cache_;
  mutable std::string problem_;
  bool refused_;
};

// While one lives on a thread, the archive walks that thread makes stay open
// between members (a few of them, the latest), so that a search decoding
// members in order passes over each archive once. When the last one goes,
// so do the walks and whatever containers they held.
class ArchiveWalkScope {
 public:
  ArchiveWalkScope();
  ~ArchiveWalkScope();
  ArchiveWalkScope(const ArchiveWalkScope&) = delete;
  ArchiveWalkScope& operator=(const ArchiveWalkScope&) = delete;
};

// How much of each member is read while listing: enough for every probe of
// a movie or container, the furthest being ISO 9660's descriptors in
// sectors 16 to 18.
inline constexpr std::size_t kMemberHeadLength = 40 * 1024;

// Reads up to kMemberHeadLength bytes of the current entry of reader.
// Empty when they cannot be read.
SharedBytes ReadEntryHead(ArchiveReader& reader);

// Reads the current entry of reader to its end into memory, refusing more
// than most bytes. Empty on failure, with why in problem.
SharedBytes ReadEntryData(ArchiveReader& reader, std::uint64_t expected, std::uint64_t most,
                          std::string& problem);

}  // namespace vexil
