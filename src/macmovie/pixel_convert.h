// Conversion of 16-bit and 32-bit Macintosh pixels to 3-byte DIB pixels
// (blue, green, red). Each writes exactly 3 x pixels bytes to out and reads
// exactly 2 x or 4 x pixels bytes from in. Where the processor has SSSE3 or
// AVX2 the conversions run eight or sixteen pixels at a time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vexil {

// Big-endian words, bit 15 ignored, 5 bits each of red, green, blue; each
// value becomes 8 bits with its top three bits repeated as the low bits
// (31 -> 255).
void ConvertRgb555Fill(const std::uint8_t* in, std::size_t pixels, std::uint8_t* out);
// The same words; each value is shifted up, the low bits stay zero (31 -> 248).
void ConvertRgb555Shift(const std::uint8_t* in, std::size_t pixels, std::uint8_t* out);
// Four bytes per pixel: ignored, red, green, blue.
void ConvertXrgb(const std::uint8_t* in, std::size_t pixels, std::uint8_t* out);

}  // namespace vexil
