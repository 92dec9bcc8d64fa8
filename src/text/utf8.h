// UTF-8 one code point at a time, for the converters and writers of member
// texts (which hold well-formed UTF-8 once decoded).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vexil::text {

inline void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The code point at `at`, moving `at` past it; a sequence cut off by the
// end of the text gives what its bytes hold.
inline char32_t NextCodePoint(std::string_view s, std::size_t& at) {
  const auto b = static_cast<unsigned char>(s[at]);
  const std::size_t n = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
  char32_t c = n == 0 ? b : b & (0x3F >> n);
  for (std::size_t k = 1; k <= n && at + k < s.size(); ++k)
    c = (c << 6) | (static_cast<unsigned char>(s[at + k]) & 0x3F);
  at += n + 1;
  return c;
}

}  // namespace vexil::text
