// A PackBits encoder for benchmark data: runs of 3 to 128 bytes as counts
// -2 to -127 and literals of 1 to 128 bytes. It never writes the count 0x80,
// so both readings of the decoders unpack its streams alike.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vexil::bench {

std::vector<std::uint8_t> PackBits(std::span<const std::uint8_t> data);

}  // namespace vexil::bench
