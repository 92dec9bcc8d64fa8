#include "macmovie/packbits.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vexil {

namespace {

// Packets are moved in 16-byte chunks while both buffers have room for the
// longest packet rounded up to whole chunks; near the ends every packet is
// cut to what the buffers hold.
constexpr std::size_t kChunk = 16;
constexpr std::size_t kSlack = 2 + 144;  // count, value, 129 bytes rounded up to chunks

template <bool kStandard>
std::size_t Unpack(std::span<const std::uint8_t> src, std::span<std::uint8_t> dst) {
  const std::uint8_t* in = src.data();
  const std::uint8_t* const inEnd = in + src.size();
  std::uint8_t* out = dst.data();
  std::uint8_t* const outStart = out;
  std::uint8_t* const outEnd = out + dst.size();

  // The chunks may run past the packet, never past either buffer; later
  // packets overwrite what they leave.
  while (static_cast<std::size_t>(inEnd - in) >= kSlack &&
         static_cast<std::size_t>(outEnd - out) >= kSlack) {
    const auto n = static_cast<std::int8_t>(*in++);
    if (n >= 0) {
      const std::size_t len = static_cast<std::size_t>(n) + 1;
      for (std::size_t k = 0; k < len; k += kChunk) std::memcpy(out + k, in + k, kChunk);
      in += len;
      out += len;
    } else if (kStandard && n == -128) {
      continue;
    } else {
      const std::size_t len = 1 - static_cast<std::ptrdiff_t>(n);
      std::array<std::uint8_t, kChunk> fill;
      fill.fill(*in++);
      for (std::size_t k = 0; k < len; k += kChunk) std::memcpy(out + k, fill.data(), kChunk);
      out += len;
    }
  }

  while (in < inEnd && out < outEnd) {
    const auto n = static_cast<std::int8_t>(*in++);
    if (in == inEnd) break;  // a count with nothing after it writes nothing
    if (n >= 0) {
      const std::size_t want = static_cast<std::size_t>(n) + 1;
      const std::size_t len = std::min(
          {want, static_cast<std::size_t>(inEnd - in), static_cast<std::size_t>(outEnd - out)});
      std::memcpy(out, in, len);
      in += len;
      out += len;
    } else if (kStandard && n == -128) {
      continue;
    } else {
      const std::size_t want = 1 - static_cast<std::ptrdiff_t>(n);
      const std::size_t len = std::min(want, static_cast<std::size_t>(outEnd - out));
      std::memset(out, *in++, len);
      out += len;
    }
  }
  return static_cast<std::size_t>(out - outStart);
}

}  // namespace

std::size_t UnpackBitsStandard(std::span<const std::uint8_t> src, std::span<std::uint8_t> dst) {
  return Unpack<true>(src, dst);
}

std::size_t UnpackBitsLongRuns(std::span<const std::uint8_t> src, std::span<std::uint8_t> dst) {
  return Unpack<false>(src, dst);
}

}  // namespace vexil
