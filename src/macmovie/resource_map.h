// A Macintosh resource fork's map as the readers of its members and sounds
// walk it: the header's data offset, the map's bytes, and the references of
// the types a reader asks for.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "document/movie_file.h"

namespace vexil {

struct ResourceMap {
  std::uint32_t dataOffset = 0;
  std::vector<std::uint8_t> bytes;
};

// The map the fork's header places; nothing and a reason when the header or
// the map cannot be read.
std::optional<ResourceMap> ReadResourceMap(MovieFile& file, std::string& reason);

struct ResourceReference {
  std::uint32_t type = 0;
  std::uint16_t id = 0;
  std::uint64_t dataAt = 0;  // of its length word
  std::string name;          // as stored (Mac Roman), empty when it has none
};

// The references of the types in `wanted`, in map order. A list that runs
// past the map sets `problem`, keeping those before the cut.
std::vector<ResourceReference> ResourceReferences(const ResourceMap& map,
                                                  std::span<const std::uint32_t> wanted,
                                                  std::string& problem);

}  // namespace vexil
