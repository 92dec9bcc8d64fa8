/*
 * Measures sources and cuts them into smaller ones without copying their bytes. SubSource turns a
 * logical range into extents over the same file, memory or lazy bytes, and PiecesOf joins several
 * such ranges. Since an empty extent list means everything, both leave a zero-length extent when
 * nothing is selected.
 */
#include "document/movie_source.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vexil {

std::uint64_t SourceSize(const MovieSource& source) {
  if (!source.extents.empty()) {
    std::uint64_t total = 0;
    for (const ByteExtent& piece : source.extents) total += piece.length;
    return total;
  }
  if (source.memory) return source.memory->size();
  if (source.lazy) return source.lazy->size();
  std::error_code ec;
  const auto size = std::filesystem::file_size(source.path, ec);
  return ec ? 0 : static_cast<std::uint64_t>(size);
}

MovieSource SubSource(const MovieSource& source, std::uint64_t offset, std::uint64_t length) {
  MovieSource out;
  out.path = source.path;
  out.memory = source.memory;
  out.lazy = source.lazy;
  std::vector<ByteExtent> pieces = source.extents;
  // Writing the whole source as one piece lets the loop clip it too; an unmeasurable file becomes
  // a zero-length piece.
  if (pieces.empty()) pieces.push_back({0, SourceSize(source)});
  std::uint64_t skip = offset;
  std::uint64_t want = length;
  for (const ByteExtent& piece : pieces) {
    if (want == 0) break;
    // With pieces {100, 10} and {200, 20}, offset 5 and length 10 give {105, 5} and {200, 5}.
    if (skip >= piece.length) {
      skip -= piece.length;
      continue;
    }
    const std::uint64_t take = std::min(piece.length - skip, want);
    out.extents.push_back({piece.offset + skip, take});
    want -= take;
    skip = 0;
  }
  // A range that holds nothing is still a range, never the whole file.
  if (out.extents.empty()) out.extents.push_back({0, 0});
  return out;
}

}  // namespace vexil

namespace vexil {

MovieSource PiecesOf(const MovieSource& source, std::span<const ByteExtent> pieces) {
  // The empty range is asked for only to carry over the path and the shared bytes.
  MovieSource out = SubSource(source, 0, 0);
  out.extents.clear();
  for (const ByteExtent& piece : pieces) {
    const MovieSource part = SubSource(source, piece.offset, piece.length);
    for (const ByteExtent& e : part.extents)
      if (e.length > 0) out.extents.push_back(e);
  }
  if (out.extents.empty()) out.extents.push_back({0, 0});
  return out;
}

}  // namespace vexil
