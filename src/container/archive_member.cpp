#include "container/archive_member.h"

#include <algorithm>
#include <new>
#include <vector>

namespace vexil {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

SharedBytes ReadEntryData(ArchiveReader& reader, std::uint64_t expected, std::uint64_t most,
                          std::string& problem) {
  try {
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    // The declared size is only a claim: reserve it only where the container
    // itself is at least that large, and grow with what really decodes.
    bytes->reserve(static_cast<std::size_t>(std::min(expected, reader.ContainerSize())));
    std::vector<std::uint8_t> chunk(kChunk);
    for (;;) {
      const std::int64_t got = reader.Read(chunk);
      if (got < 0) {
        problem = reader.Problem();
        return nullptr;
      }
      if (got == 0) break;
      if (bytes->size() + static_cast<std::uint64_t>(got) > most) {
        problem = "an entry decodes to more bytes than the archive can justify";
        return nullptr;
      }
      bytes->insert(bytes->end(), chunk.begin(), chunk.begin() + got);
    }
    return bytes;
  } catch (const std::bad_alloc&) {
    problem = "not enough memory for an entry";
    return nullptr;
  }
}

ArchiveMember::ArchiveMember(MovieSource container, ArchiveKind kind, std::uint64_t ordinal,
                             std::string path, std::uint64_t size)
    : container_(std::move(container)),
      kind_(kind),
      ordinal_(ordinal),
      path_(std::move(path)),
      size_(size) {}

SharedBytes ArchiveMember::Load() const {
  const std::lock_guard lock(mutex_);
  if (SharedBytes held = cache_.lock()) return held;
  SharedBytes bytes = Decode();
  cache_ = bytes;
  return bytes;
}

std::string ArchiveMember::problem() const {
  const std::lock_guard lock(mutex_);
  return problem_;
}

SharedBytes ArchiveMember::Decode() const {
  ArchiveReader reader(container_, kind_);
  ArchiveEntry entry;
  for (std::uint64_t n = 0; n <= ordinal_; ++n) {
    if (reader.Next(entry) != ArchiveReader::Step::Entry) {
      problem_ = reader.Problem().empty() ? "the archive no longer holds an entry it listed"
                                          : reader.Problem();
      return nullptr;
    }
  }
  if (entry.path != path_) {
    problem_ = "the archive no longer holds an entry it listed";
    return nullptr;
  }
  SharedBytes bytes = ReadEntryData(reader, size_, size_, problem_);
  if (bytes && bytes->size() != size_) {
    problem_ = "an entry's data ends before its declared size";
    return nullptr;
  }
  return bytes;
}

}  // namespace vexil
