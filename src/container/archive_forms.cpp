#include "container/archive_forms.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <map>
#include <new>

#include "container/archive_member.h"
#include "container/archive_names.h"
#include "container/archive_reader.h"
#include "container/member_head.h"
#include "container/search_stop.h"
#include "document/block.h"
#include "document/movie_file.h"

namespace vexil {

namespace {

// The most bytes an entry of this container can truly hold.
std::uint64_t MostJustified(std::uint64_t containerSize, std::uint64_t expansion) {
  const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  return containerSize > most / expansion ? most : containerSize * expansion;
}

std::string Counted(std::uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

void AddProblem(std::string& problems, const std::string& problem) {
  if (problem.empty()) return;
  if (!problems.empty()) problems += "; ";
  problems += problem;
}

// The files of an archive; a failure to read on goes to failure, the other
// problems into the result.
Unwrapped ListArchive(const MovieSource& source, ArchiveKind kind, std::uint64_t expansion,
                      std::string& failure) {
  Unwrapped out;
  try {
    ArchiveReader reader(source, kind);
    const auto listing = std::make_shared<const ArchiveListing>(source, kind);
    const std::uint64_t justified = MostJustified(reader.ContainerSize(), expansion);
    // Members are decoded into one block of memory each.
    const std::uint64_t most = std::min<std::uint64_t>(justified, kBlockCeiling);
    // Entries whose size only their data tells are measured by decoding
    // them, all together no more than one entry may decode to.
    std::uint64_t measureBudget = most;
    std::uint64_t encrypted = 0;
    std::uint64_t unjustified = 0;
    std::uint64_t unmeasured = 0;
    std::map<std::string, MovieSource> byStoredName;
    ArchiveEntry entry;
    std::uint64_t ordinal = 0;
    for (;; ++ordinal) {
      if (SearchStopped()) {
        failure = "the search was stopped";
        break;
      }
      const ArchiveReader::Step step = reader.Next(entry);
      if (step == ArchiveReader::Step::End) break;
      if (step == ArchiveReader::Step::Failed) {
        failure = reader.Problem();
        break;
      }
      if (!entry.regular) continue;
      if (entry.encrypted) {
        ++encrypted;
        continue;
      }
      const std::string path = SafeInnerPath(entry.path);
      if (path.empty()) continue;
      if (!entry.hardlinkTo.empty() && entry.size == 0) {
        const auto target = byStoredName.find(entry.hardlinkTo);
        if (target != byStoredName.end()) out.files.push_back({path, target->second, {}});
        continue;
      }
      std::uint64_t size = entry.size;
      SharedBytes head;
      if (!entry.sizeKnown) {
        std::string why;
        head = ReadEntryData(reader, 0, std::min(most, measureBudget), why);
        if (!head) {
          ++unmeasured;
          continue;
        }
        size = head->size();
        measureBudget -= size;
      } else {
        head = ReadEntryHead(reader);
      }
      if (size > justified) {
        ++unjustified;
        continue;
      }
      // Only a file that may be a movie or a container is ever decoded, so
      // only such a file is refused for its size.
      std::optional<bool> worth;
      if (head)
        worth =
            MayHoldMovies(std::span(*head).first(std::min(head->size(), kMemberHeadLength)), size);
      std::string refusal;
      if (size > most)
        refusal = "\"" + path + "\" is too large to open (" + std::to_string(size / (1024 * 1024)) +
                  " MiB, over " + std::to_string(kBlockCeiling / (1024 * 1024)) + " MiB)";
      auto member = std::make_shared<const ArchiveMember>(listing, ordinal, entry.path, size, worth,
                                                          std::move(refusal));
      MovieSource data =
          MovieSource::Lazy(member, source.path.empty() ? path : source.path + "/" + path);
      byStoredName.emplace(entry.path, data);
      out.files.push_back({path, std::move(data), {}});
    }
    if (encrypted)
      AddProblem(out.problem,
                 Counted(encrypted, "entry is", "entries are") + " encrypted and cannot be read");
    if (unjustified)
      AddProblem(out.problem, Counted(unjustified, "entry declares", "entries declare") +
                                  " more bytes than the archive can justify");
    if (unmeasured)
      AddProblem(out.problem,
                 Counted(unmeasured, "entry", "entries") + " of unknown size could not be read");
  } catch (const std::bad_alloc&) {
    failure = "not enough memory to list the archive";
  }
  PairAppleDoubleSidecars(out.files);
  return out;
}

bool ProbeZip(std::span<const std::uint8_t> head, const MovieSource&) {
  static constexpr std::array<std::uint8_t, 4> kLocal{'P', 'K', 3, 4};
  static constexpr std::array<std::uint8_t, 4> kEnd{'P', 'K', 5, 6};
  if (head.size() < 4) return false;
  return std::equal(kLocal.begin(), kLocal.end(), head.begin()) ||
         std::equal(kEnd.begin(), kEnd.end(), head.begin());
}

// The end record sits in the last 22 bytes, or before a comment of up to
// 65535 bytes.
bool HasZipEndRecord(const MovieSource& source) {
  MovieFile file(source);
  constexpr std::uint64_t kMostTail = 22 + 65535;
  const std::uint64_t size = file.Size();
  const std::uint64_t from = size > kMostTail ? size - kMostTail : 0;
  std::vector<std::uint8_t> tail(static_cast<std::size_t>(size - from));
  if (!file.Seek(from) || file.Read(tail) != tail.size()) return false;
  static constexpr std::array<std::uint8_t, 4> kEnd{'P', 'K', 5, 6};
  return std::search(tail.begin(), tail.end(), kEnd.begin(), kEnd.end()) != tail.end();
}

// The failure to read on first, then the other problems.
Unwrapped WithFailure(Unwrapped out, std::string failure) {
  if (failure.empty()) return out;
  if (!out.files.empty()) failure = "read only in part: " + failure;
  AddProblem(failure, out.problem);
  out.problem = std::move(failure);
  return out;
}

Unwrapped UnwrapZip(const MovieSource& source) {
  std::string failure;
  Unwrapped out = ListArchive(source, ArchiveKind::Zip, kZipMostExpansion, failure);
  // Without its directory a zip reads from its entries' own headers, and
  // whatever followed the cut is gone: that, not how reading stopped, is
  // what went wrong.
  if (!HasZipEndRecord(source)) {
    std::string problem = "the archive is cut short: its directory is missing";
    AddProblem(problem, out.problem);
    out.problem = std::move(problem);
    return out;
  }
  return WithFailure(std::move(out), std::move(failure));
}

}  // namespace

ContainerForm ZipForm() {
  return {"zip", &ProbeZip, &UnwrapZip};
}

}  // namespace vexil
