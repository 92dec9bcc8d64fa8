// The 16-bit CRC that MacBinary II/III and BinHex 4.0 keep beside their
// headers and forks: polynomial 0x1021, initial value 0, no reflection.
#pragma once

#include <cstdint>
#include <span>

namespace vexil {

// Continues a CRC over more bytes; start with crc = 0.
constexpr std::uint16_t Crc16Xmodem(std::span<const std::uint8_t> bytes, std::uint16_t crc = 0) {
  for (const std::uint8_t b : bytes) {
    crc = static_cast<std::uint16_t>(crc ^ (b << 8));
    for (int bit = 0; bit < 8; ++bit)
      crc = static_cast<std::uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  return crc;
}

}  // namespace vexil
