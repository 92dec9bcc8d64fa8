// The font map of a Director 4 to 12 movie ("Fmap"): the font ids of text
// style runs and the names they stand for. A u32 map length L, a u32 names
// length, two u32, the entry count at byte 16; entries from byte 36 of
// u32 name offset, u16 platform, u16 font id; a name at 8 + L + offset as a
// u32 length and its bytes.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace vexil::text {

struct FontMap {
  // Font id -> name as stored (its character set is the movie's).
  std::map<std::uint16_t, std::vector<std::uint8_t>> names;
};

// The map's names; entries that do not fit the data are left out and
// counted in `dropped`.
FontMap ReadFontMap(std::span<const std::uint8_t> data, bool littleEndian, std::size_t& dropped);

}  // namespace vexil::text
