/*
 * Recognises both formats by magic number and version, and turns the entry table into one wrapped
 * file made of pieces of the source. Unwrapping reads the fixed header, then the table straight
 * after it, and checks each entry against the file size before using its range. A header or table
 * that cannot be read yields no file; a bad entry only loses its own range and adds to the problem
 * text, so a file still comes out, possibly an empty one.
 */
#include "container/apple_single.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "document/byte_order.h"
#include "document/movie_file.h"

namespace vexil {

namespace {

constexpr std::uint32_t kAppleSingleMagic = 0x00051600;
constexpr std::uint32_t kAppleDoubleMagic = 0x00051607;
constexpr std::size_t kTableStart = 26;  // magic, version, 16-byte filler, count
constexpr std::size_t kEntryLength = 12;

constexpr std::uint32_t kDataFork = 1;
constexpr std::uint32_t kResourceFork = 2;

// Two entries, for example, end at 26 + 2 * 12 = 50.
std::uint64_t TableEnd(std::uint16_t count) {
  return kTableStart + std::uint64_t{count} * kEntryLength;
}

struct Entry {
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
  // Both fields are filled from 32-bit values, so the 64-bit sum cannot wrap.
  std::uint64_t end() const { return offset + length; }
};

// Ranges are half open: one ending at 50 and one starting at 50 do not overlap, and an empty range
// overlaps nothing.
bool Overlap(const Entry& a, const Entry& b) {
  return a.length > 0 && b.length > 0 && a.offset < b.end() && b.offset < a.end();
}

std::string ForkName(std::uint32_t id) {
  return id == kDataFork ? "data fork" : "resource fork";
}

}  // namespace

namespace {

bool ProbeAppleFile(std::span<const std::uint8_t> head, const MovieSource& source,
                    std::uint32_t magic) {
  if (head.size() < kTableStart || ReadBE32(head, 0) != magic) return false;
  const std::uint32_t version = ReadBE32(head, 4);
  if (version != 0x00010000 && version != 0x00020000) return false;
  return TableEnd(ReadBE16(head, 24)) <= SourceSize(source);
}

}  // namespace

bool ProbeAppleSingle(std::span<const std::uint8_t> head, const MovieSource& source) {
  return ProbeAppleFile(head, source, kAppleSingleMagic);
}

bool ProbeAppleDouble(std::span<const std::uint8_t> head, const MovieSource& source) {
  return ProbeAppleFile(head, source, kAppleDoubleMagic);
}

Unwrapped UnwrapAppleSingle(const MovieSource& source) {
  Unwrapped out;
  const std::uint64_t size = SourceSize(source);
  MovieFile file(source);
  std::array<std::uint8_t, kTableStart> start{};
  if (!file.is_open() || file.Read(start) != start.size()) {
    out.problem = "the header cannot be read";
    return out;
  }
  const std::uint16_t count = ReadBE16(start, 24);
  if (TableEnd(count) > size) {
    out.problem = "the entry table runs past the end of the file";
    return out;
  }
  // At most 65535 entries of 12 bytes, all inside the file (checked above).
  std::vector<std::uint8_t> table(std::size_t{count} * kEntryLength);
  // Continues at byte 26, where the read of the header stopped.
  if (file.Read(table) != table.size()) {
    out.problem = "the entry table cannot be read";
    return out;
  }
  const Entry header{0, TableEnd(count)};
  std::optional<Entry> forks[2];
  std::vector<std::string> problems;
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint32_t id = ReadBE32(table, k * kEntryLength);
    const Entry entry{ReadBE32(table, k * kEntryLength + 4), ReadBE32(table, k * kEntryLength + 8)};
    // Tested before the id, so a damaged entry of a kind not used here is reported too.
    if (entry.end() > size) {
      problems.push_back("entry " + std::to_string(id) + " (" + std::to_string(entry.length) +
                         " bytes at " + std::to_string(entry.offset) +
                         ") runs past the end of the file");
      continue;
    }
    if (id != kDataFork && id != kResourceFork) continue;
    std::optional<Entry>& fork = forks[id - 1];
    if (fork) continue;  // the first of two entries with one id stands
    if (Overlap(entry, header)) {
      problems.push_back("the " + ForkName(id) + " overlaps the entry table");
      continue;
    }
    // Only an accepted entry fills the fork, so after a rejected one a later entry with the same
    // id can still serve.
    fork = entry;
  }
  // With both dropped, the file built below has empty data and no resource fork.
  if (forks[0] && forks[1] && Overlap(*forks[0], *forks[1])) {
    problems.push_back("the data fork and the resource fork overlap");
    forks[0].reset();
    forks[1].reset();
  }
  // A hostile table can hold 65535 bad entries; a message names a few.
  constexpr std::size_t kNamed = 3;
  for (std::size_t k = 0; k < problems.size() && k < kNamed; ++k)
    out.problem += (k ? "; " : "") + problems[k];
  // Five problems give the first three and then "; and 2 more".
  if (problems.size() > kNamed)
    out.problem += "; and " + std::to_string(problems.size() - kNamed) + " more";

  WrappedFile wrapped;
  wrapped.data =
      forks[0] ? SubSource(source, forks[0]->offset, forks[0]->length) : SubSource(source, 0, 0);
  if (forks[1] && forks[1]->length > 0)
    wrapped.resource = SubSource(source, forks[1]->offset, forks[1]->length);
  out.files.push_back(std::move(wrapped));
  return out;
}

}  // namespace vexil
