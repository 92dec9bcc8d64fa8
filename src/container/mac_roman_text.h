// Macintosh text of the classic system (file and volume names) as UTF-8.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vexil {

// Mac OS Roman bytes as UTF-8. Names from Japanese systems (MacJapanese)
// come out as Mac Roman too: their two-byte characters are not decoded.
std::string Utf8FromMacRoman(std::span<const std::uint8_t> text);

}  // namespace vexil
