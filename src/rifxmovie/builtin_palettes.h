// The palettes built into Director, by the value a cast record's palette
// field stores (0 and below) and by depth. Each table here equals the
// authoring tool's own conversion of a picture drawn with it; a value or
// depth without a table has none that anybody has confirmed.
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
  std::span<const std::uint32_t> colours;  // 0xRRGGBB, pixel value 0 first
};

std::span<const BuiltinPalette> BuiltinPalettes();

// The table of a stored value for a picture of `depth` bits: that depth's own
// table where there is one, else the 8-bit table (its first entries serve).
const BuiltinPalette* FindBuiltinPalette(std::int16_t stored, int depth);
// The name of a stored value at any depth ("VGA" for -7, which has a table
// at 4 bits only); empty for a value no table has.
std::string_view BuiltinPaletteName(std::int16_t stored);
// The same by name, ignoring case; "system" and "grey"/"gray" are accepted
// for systemMac and grayscale.
const BuiltinPalette* FindBuiltinPalette(std::string_view name, int depth);

}  // namespace vexil::rifx
