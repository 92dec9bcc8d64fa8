// Byte order of movie data. Macintosh data is big-endian, RIFF data and DIBs
// little-endian. The span readers read bytes beyond the span as zero, so a
// short buffer can never be read past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vexil {

constexpr std::uint16_t SwapShort(std::uint16_t v) {
  return static_cast<std::uint16_t>((v >> 8) | (v << 8));
}

constexpr std::uint32_t SwapLong(std::uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}

constexpr std::uint8_t ByteAt(std::span<const std::uint8_t> s, std::size_t off) {
  return off < s.size() ? s[off] : 0;
}

constexpr std::uint16_t ReadBE16(std::span<const std::uint8_t> s, std::size_t off) {
  return static_cast<std::uint16_t>((ByteAt(s, off) << 8) | ByteAt(s, off + 1));
}

constexpr std::uint32_t ReadBE24(std::span<const std::uint8_t> s, std::size_t off) {
  return (std::uint32_t{ByteAt(s, off)} << 16) | (std::uint32_t{ByteAt(s, off + 1)} << 8) |
         ByteAt(s, off + 2);
}

constexpr std::uint32_t ReadBE32(std::span<const std::uint8_t> s, std::size_t off) {
  return (std::uint32_t{ByteAt(s, off)} << 24) | (std::uint32_t{ByteAt(s, off + 1)} << 16) |
         (std::uint32_t{ByteAt(s, off + 2)} << 8) | ByteAt(s, off + 3);
}

constexpr std::uint16_t ReadLE16(std::span<const std::uint8_t> s, std::size_t off) {
  return static_cast<std::uint16_t>(ByteAt(s, off) | (ByteAt(s, off + 1) << 8));
}

constexpr std::uint32_t ReadLE32(std::span<const std::uint8_t> s, std::size_t off) {
  return ByteAt(s, off) | (std::uint32_t{ByteAt(s, off + 1)} << 8) |
         (std::uint32_t{ByteAt(s, off + 2)} << 16) | (std::uint32_t{ByteAt(s, off + 3)} << 24);
}

// Writers for buffers whose size the caller has checked.
constexpr void WriteLE16(std::span<std::uint8_t> s, std::size_t off, std::uint16_t v) {
  s[off] = static_cast<std::uint8_t>(v);
  s[off + 1] = static_cast<std::uint8_t>(v >> 8);
}

constexpr void WriteLE32(std::span<std::uint8_t> s, std::size_t off, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[off + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace vexil
