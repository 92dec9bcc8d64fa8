// zlib streams of compressed (Afterburner) files, inflated to the size their
// map states and never beyond a limit fixed before any byte is made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vexil::rifx {

// Deflate turns one stored byte into at most about 1032: no honest stream
// inflates to more than this bound of its stored bytes.
constexpr std::uint64_t MostInflatedBytes(std::uint64_t stored) {
  return stored * 1032 + 64;
}

// The stream inflated to exactly `size` bytes. Nothing and a reason (without
// the chunk's name, which the caller adds) when it is damaged, ends sooner,
// or would give more.
std::optional<std::vector<std::uint8_t>> InflateExactly(std::span<const std::uint8_t> stored,
                                                        std::size_t size, std::string& reason);

// The stream's first `limit` bytes, or all of it when it ends sooner: what
// follows is never made. Nothing and a reason when it is damaged or cut
// short before then.
std::optional<std::vector<std::uint8_t>> InflateFirst(std::span<const std::uint8_t> stored,
                                                      std::size_t limit, std::string& reason);

}  // namespace vexil::rifx
