// Four-character codes (chunk tags, resource types, sound formats) as the
// big-endian number of their characters, and back as text for people.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vexil {

// An XFIR file's reversed tags read as the same number in its byte order.
constexpr std::uint32_t Tag(std::string_view four) {
  return (std::uint32_t{static_cast<std::uint8_t>(four[0])} << 24) |
         (std::uint32_t{static_cast<std::uint8_t>(four[1])} << 16) |
         (std::uint32_t{static_cast<std::uint8_t>(four[2])} << 8) |
         std::uint32_t{static_cast<std::uint8_t>(four[3])};
}

// The code's characters, '?' for any that cannot be printed.
inline std::string TagText(std::uint32_t tag) {
  std::string text(4, ' ');
  for (int i = 0; i < 4; ++i) {
    const auto c = static_cast<char>(tag >> (24 - 8 * i));
    text[static_cast<std::size_t>(i)] = c >= 0x20 && c < 0x7F ? c : '?';
  }
  return text;
}

}  // namespace vexil
