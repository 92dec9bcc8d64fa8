// The leaves of a B-tree file of an HFS volume (the catalog, the extents
// overflow file): 512-byte nodes, a header node first, the leaves linked in
// key order. Walking the leaf chain gives every record without comparing
// keys, so the volume's collation never matters.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "document/movie_source.h"

namespace vexil {

inline constexpr std::size_t kHfsNodeSize = 512;

// A leaf record: its key (after the key-length byte) and its data, which
// starts at the next even offset.
struct HfsRecord {
  std::span<const std::uint8_t> key;
  std::span<const std::uint8_t> data;
};

// Splits a record; nothing when its key runs past its end.
std::optional<HfsRecord> SplitHfsRecord(std::span<const std::uint8_t> record);

using HfsLeafVisitor = std::function<void(std::span<const std::uint8_t> record)>;

// Calls visit with every record of every leaf, in chain order. Returns why
// the walk stopped short ("" when it reached the last leaf); treeName
// ("catalog") starts the sentence.
std::string VisitHfsLeaves(const MovieSource& tree, std::string_view treeName,
                           const HfsLeafVisitor& visit);

}  // namespace vexil
