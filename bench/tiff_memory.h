// libtiff's PackBits decoder as a peer: a one-strip 8-bit TIFF built around a
// given PackBits stream, held and read in memory through TIFFClientOpen.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace vexil::bench {

class TiffStrip {
 public:
  // A TIFF of width x height 8-bit pixels whose single strip is `packed`.
  TiffStrip(std::span<const std::uint8_t> packed, std::uint32_t width, std::uint32_t height);
  ~TiffStrip();
  TiffStrip(const TiffStrip&) = delete;
  TiffStrip& operator=(const TiffStrip&) = delete;

  // Decodes the strip into out with TIFFReadEncodedStrip; the bytes written,
  // or -1 on failure.
  std::int64_t Decode(std::span<std::uint8_t> out);

  struct Memory;

 private:
  std::unique_ptr<Memory> memory_;
  void* tiff_ = nullptr;
};

}  // namespace vexil::bench
