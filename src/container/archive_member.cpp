/*
 * Decodes single archive entries on demand. A member's Load asks the shared listing to Read, which
 * steps a forward-only walk to the wanted ordinal and then drains that entry through
 * ReadEntryData. The listing holds its walk only weakly; the per-thread list filled by KeepOpen is
 * what keeps it alive between calls, so with no ArchiveWalkScope in place a later Read starts
 * again from the first entry. Locks are taken member first, then listing.
 */
#include "container/archive_member.h"

#include <algorithm>
#include <deque>
#include <new>
#include <vector>

namespace vexil {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

// The walks kept open, newest last: enough for every level of a nested
// search, few enough that open files and buffers stay bounded.
constexpr std::size_t kOpenWalks = 8;

struct OpenWalks {
  int scopes = 0;
  std::deque<std::shared_ptr<void>> walks;
};

OpenWalks& ThisThreadsWalks() {
  thread_local OpenWalks open;
  return open;
}

// Moves a walk already in the list to the newest place instead of adding it twice, so the one
// dropped is the least recently used. With eight held, a ninth pushes out the front one.
void KeepOpen(std::shared_ptr<void> walk) {
  OpenWalks& open = ThisThreadsWalks();
  if (open.scopes == 0) return;
  const auto known = std::find(open.walks.begin(), open.walks.end(), walk);
  if (known != open.walks.end()) open.walks.erase(known);
  open.walks.push_back(std::move(walk));
  if (open.walks.size() > kOpenWalks) open.walks.pop_front();
}

}  // namespace

// expected only sizes the reservation; most is the limit that is enforced. An entry that ends
// early still succeeds here, so a caller that needs an exact size must compare it.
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
      // Tested before the bytes are added, so the buffer never grows past most. With most at
      // 100000, a chunk of 65536 fits, but a further 40000 would make 105536 and is refused.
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

// Loops because one read may return less than was asked for. A short entry gives a short buffer
// and an empty one a non-null empty buffer. The bytes taken are consumed from the reader.
SharedBytes ReadEntryHead(ArchiveReader& reader) {
  try {
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(kMemberHeadLength);
    std::size_t got = 0;
    while (got < bytes->size()) {
      const std::int64_t n = reader.Read(std::span(*bytes).subspan(got));
      if (n < 0) return nullptr;
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes->resize(got);
    return bytes;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

ArchiveWalkScope::ArchiveWalkScope() {
  ++ThisThreadsWalks().scopes;
}

ArchiveWalkScope::~ArchiveWalkScope() {
  OpenWalks& open = ThisThreadsWalks();
  if (--open.scopes == 0) open.walks.clear();
}

SharedBytes ArchiveMember::Load() const {
  // Held while decoding, so a second thread asking for the same member waits and then finds the
  // first one's bytes in the cache.
  const std::lock_guard lock(mutex_);
  if (refused_) return nullptr;
  if (SharedBytes held = cache_.lock()) return held;
  SharedBytes bytes = listing_->Read(ordinal_, path_, size_, problem_);
  cache_ = bytes;
  return bytes;
}

std::string ArchiveMember::problem() const {
  const std::lock_guard lock(mutex_);
  return problem_;
}

SharedBytes ArchiveListing::Read(std::uint64_t ordinal, const std::string& path, std::uint64_t size,
                                 std::string& problem) const {
  const std::lock_guard lock(mutex_);
  std::shared_ptr<Walk> walk = walk_.lock();
  // A walk cannot go back. After ordinal 5 is read, next is 6: asking for 7 takes two steps, while
  // asking for 5 again needs a new walk.
  if (!walk || walk->next > ordinal) {
    walk = std::make_shared<Walk>(container_, kind_);
    walk_ = walk;
  }
  ArchiveEntry entry;
  bool named = false;
  while (walk->next <= ordinal) {
    if (walk->reader.Next(entry) != ArchiveReader::Step::Entry) {
      problem = walk->reader.Problem().empty() ? "the archive no longer holds an entry it listed"
                                               : walk->reader.Problem();
      walk_.reset();
      return nullptr;
    }
    named = walk->next == ordinal && entry.path == path;
    ++walk->next;
  }
  if (!named) {
    problem = "the archive no longer holds an entry it listed";
    walk_.reset();
    return nullptr;
  }
  SharedBytes bytes = ReadEntryData(walk->reader, size, size, problem);
  if (!bytes) {
    // A walk that failed partway is abandoned, so the next call begins with a fresh one.
    walk_.reset();
    return nullptr;
  }
  KeepOpen(std::move(walk));
  if (bytes->size() != size) {
    problem = "an entry's data ends before its declared size";
    return nullptr;
  }
  return bytes;
}

}  // namespace vexil
