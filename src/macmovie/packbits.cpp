#include "macmovie/packbits.h"

#include <algorithm>
#include <cstring>

namespace vexil {

namespace {

// Shared loop of both readings. Limits are checked once per run or literal,
// never per byte: a literal is cut to what both buffers allow, a run to what
// dst allows.
template <bool kStandard>
std::size_t Unpack(std::span<const std::uint8_t> src, std::span<std::uint8_t> dst) {
  const std::uint8_t* in = src.data();
  const std::uint8_t* const inEnd = in + src.size();
  std::uint8_t* out = dst.data();
  std::uint8_t* const outStart = out;
  std::uint8_t* const outEnd = out + dst.size();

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
