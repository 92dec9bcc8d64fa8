// The palettes built into Director 4 and 5, by the value a cast record's
// palette field stores (0 and below) and by depth. Some are known only from
// later versions of the authoring tool; `verified` tells which were checked
// against pictures the tool itself drew.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vexil::rifx {

struct BuiltinPalette {
  std::int16_t stored = 0;
  std::string_view name;
  int depth = 8;
  bool verified = false;
  std::span<const std::uint32_t> colours;  // 0xRRGGBB, pixel value 0 first
};

std::span<const BuiltinPalette> BuiltinPalettes();

// The table of a stored value for a picture of `depth` bits: that depth's own
// table where there is one, else the 8-bit table (its first entries serve).
const BuiltinPalette* FindBuiltinPalette(std::int16_t stored, int depth);
// The same by name, ignoring case; "system" and "grey"/"gray" are accepted
// for systemMac and grayscale.
const BuiltinPalette* FindBuiltinPalette(std::string_view name, int depth);

}  // namespace vexil::rifx
