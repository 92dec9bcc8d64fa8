// A palette as files for image editors: Adobe's colour table (.act, 256 RGB
// triples, 768 bytes) and a GIMP palette (.gpl, text with the palette's
// name).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexil {

// colours: 0xRRGGBB, pixel value 0 first. Entries past the palette's end
// are black in the .act, which has room for 256 always; the .gpl lists only
// the palette's own.
std::vector<std::uint8_t> ActFileBytes(const std::vector<std::uint32_t>& colours);
std::string GplFileText(const std::vector<std::uint32_t>& colours, std::string_view name);

}  // namespace vexil
