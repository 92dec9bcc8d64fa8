// UTF-8 one code point at a time, for the converters and writers of member
// texts (which hold well-formed UTF-8 once decoded). The writer is the
// core's one, in document.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "document/utf8_writer.h"

namespace vexil::text {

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
