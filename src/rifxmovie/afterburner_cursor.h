// Reading the numbers of a compressed (Afterburner) file's sections: each
// read stays inside its section and says when it would not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "document/byte_order.h"

namespace vexil::rifx {

class SectionCursor {
 public:
  explicit SectionCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // A big-endian base-128 number: seven bits a byte, the high bit set on
  // every byte but the last. At most five bytes, and the value must fit 32
  // bits; nothing otherwise, or when the section ends first.
  std::optional<std::uint32_t> Varint() {
    std::uint64_t value = 0;
    for (int n = 0; n < kMostVarintBytes; ++n) {
      if (at_ >= bytes_.size()) return std::nullopt;
      const std::uint8_t b = bytes_[at_++];
      value = (value << 7) | (b & 0x7Fu);
      if ((b & 0x80) == 0) {
        if (value > 0xFFFF'FFFFu) return std::nullopt;
        return static_cast<std::uint32_t>(value);
      }
    }
    return std::nullopt;
  }

  std::optional<std::uint32_t> U32(bool littleEndian) {
    if (Left() < 4) return std::nullopt;
    const std::uint32_t v = littleEndian ? ReadLE32(bytes_, at_) : ReadBE32(bytes_, at_);
    at_ += 4;
    return v;
  }

  std::optional<std::uint16_t> U16(bool littleEndian) {
    if (Left() < 2) return std::nullopt;
    const std::uint16_t v = littleEndian ? ReadLE16(bytes_, at_) : ReadBE16(bytes_, at_);
    at_ += 2;
    return v;
  }

  // The next `n` bytes, or nothing when fewer are left.
  std::optional<std::span<const std::uint8_t>> Take(std::size_t n) {
    if (Left() < n) return std::nullopt;
    const auto taken = bytes_.subspan(at_, n);
    at_ += n;
    return taken;
  }

  std::size_t Position() const { return at_; }
  std::size_t Left() const { return bytes_.size() - at_; }

 private:
  static constexpr int kMostVarintBytes = 5;
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

}  // namespace vexil::rifx
