// Macintosh text of the classic system (file and volume names) as UTF-8.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vexil {

// Mac OS Roman bytes as UTF-8. Names from Japanese systems (MacJapanese)
// come out as Mac Roman too: their two-byte characters are not decoded.
std::string Utf8FromMacRoman(std::span<const std::uint8_t> text);

// One character of the Basic Multilingual Plane (below 0x10000), as UTF-8:
// the old code pages of names map into it.
void AppendUtf8(std::string& out, char32_t code);

}  // namespace vexil
