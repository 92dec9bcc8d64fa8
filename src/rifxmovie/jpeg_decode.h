// JPEG pictures through libjpeg-turbo (its turbojpeg interface).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vexil::rifx {

struct DecodedJpeg {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // red, green, blue a pixel, top row first
};

// The size a JPEG stream states, without decoding it; false with a reason
// when it is no JPEG the library reads.
bool JpegSize(std::span<const std::uint8_t> jpeg, int& width, int& height, std::string& reason);

// Decodes the whole stream; false with a reason when the library refuses it.
bool DecodeJpeg(std::span<const std::uint8_t> jpeg, DecodedJpeg& out, std::string& reason);

}  // namespace vexil::rifx
