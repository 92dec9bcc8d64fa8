// Stored PCM samples turned into WAV's convention: 8-bit unsigned as they
// are, 16-bit signed in little-endian order.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vexil {

// Takes the first frames × channels samples; false and a problem when the
// bytes hold fewer (never padded).
bool PcmToWav(std::span<const std::uint8_t> stored, std::uint64_t frames, std::uint16_t channels,
              std::uint16_t bits, bool bigEndian, std::vector<std::uint8_t>& out,
              std::string& problem);

}  // namespace vexil
