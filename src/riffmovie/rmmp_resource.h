// The data of an RMMP chunk that stands for a Macintosh resource ("snd ",
// "STXT", "VWCI", ...): a little-endian u32 resource ID, a Pascal name
// padded to an even length, then the resource's own bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "document/byte_order.h"

namespace vexil::rmmp {

struct Resource {
  std::string name;
  std::span<const std::uint8_t> bytes;
};

// The chunk's resource ID (0 when the data is shorter than it).
inline std::uint32_t ResourceId(std::span<const std::uint8_t> data) {
  return ReadLE32(data, 0);
}

// The name and bytes after the ID; nothing when the data ends in the name.
inline std::optional<Resource> SplitResource(std::span<const std::uint8_t> data) {
  const std::size_t nameLength = ByteAt(data, 4);
  const std::size_t bytesAt = (5 + nameLength + 1) & ~std::size_t{1};
  if (data.size() < bytesAt) return std::nullopt;
  return Resource{{data.begin() + 5, data.begin() + 5 + static_cast<std::ptrdiff_t>(nameLength)},
                  data.subspan(bytesAt)};
}

}  // namespace vexil::rmmp
