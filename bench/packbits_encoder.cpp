#include "packbits_encoder.h"

#include <algorithm>

namespace vexil::bench {

std::vector<std::uint8_t> PackBits(std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> out;
  out.reserve(data.size() + data.size() / 128 + 1);
  std::size_t i = 0;
  const std::size_t n = data.size();
  auto runAt = [&](std::size_t at) {
    std::size_t len = 1;
    while (at + len < n && len < 128 && data[at + len] == data[at]) ++len;
    return len;
  };
  while (i < n) {
    // Runs of 3 or more; a pair of equal bytes stays inside a literal, as
    // the usual encoders do.
    const std::size_t run = runAt(i);
    if (run >= 3 || (run == 2 && i + 2 == n)) {
      out.push_back(static_cast<std::uint8_t>(1 - static_cast<int>(run)));
      out.push_back(data[i]);
      i += run;
      continue;
    }
    // A literal up to the next run of 3 or more.
    std::size_t end = i + 1;
    while (end < n && end - i < 128 && runAt(end) < 3) ++end;
    out.push_back(static_cast<std::uint8_t>(end - i - 1));
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
               data.begin() + static_cast<std::ptrdiff_t>(end));
    i = end;
  }
  return out;
}

}  // namespace vexil::bench
