// Byte layout of the chunks of an "RMMP" movie that the reader and the
// picture builder read.
#pragma once

#include <cstdint>

namespace vexil::rmmp {

// "DIB ", "CLUT" and "VWCR" data begin with 6 bytes that are not read: the
// 4-byte ID number and 2 bytes after it.
inline constexpr std::uint32_t kDataPrefix = 6;
// The 8-byte chunk header and the data prefix, read together.
inline constexpr std::uint32_t kChunkPrefix = 8 + kDataPrefix;
// The rows of a "DIB " chunk follow the prefix and the 40-byte header.
inline constexpr std::uint32_t kRowsStart = kDataPrefix + 40;

}  // namespace vexil::rmmp
