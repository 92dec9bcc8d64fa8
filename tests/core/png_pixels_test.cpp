// Direct-colour DIB pixels as they come out of a PNG file, read back with
// libpng: the expected values are written out, not worked out again.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bmp/dib.h"
#include "export/dib_pixels.h"
#include "export/png_encode.h"

namespace vexil {
namespace {

void PutLE(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i)
    b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A bottom-up BITMAPINFOHEADER of one row.
std::vector<std::uint8_t> OneRowHeader(std::uint32_t width, std::uint16_t bitCount) {
  std::vector<std::uint8_t> header(dib::kInfoHeaderSize);
  PutLE(header, dib::kBiSize, dib::kInfoHeaderSize, 4);
  PutLE(header, dib::kBiWidth, width, 4);
  PutLE(header, dib::kBiHeight, 1, 4);
  PutLE(header, dib::kBiPlanes, 1, 2);
  PutLE(header, dib::kBiBitCount, bitCount, 2);
  return header;
}

// The RGB bytes of a PNG file's pixels, decoded by libpng.
std::vector<std::uint8_t> PngRgb(const std::vector<std::uint8_t>& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  return rgb;
}

TEST(PngPixels, SixteenBitPixelsWidenEachFiveBitValue) {
  struct Case {
    std::uint16_t stored;
    std::array<std::uint8_t, 3> rgb;
  };
  const Case cases[] = {
      {0x7FFF, {255, 255, 255}}, {0x4210, {132, 132, 132}}, {0x0000, {0, 0, 0}},
      {0x7C00, {255, 0, 0}},     {0x03E0, {0, 255, 0}},     {0x001F, {0, 0, 255}},
      {0x0421, {8, 8, 8}},       {0x8000, {0, 0, 0}},  // the top bit is no colour
  };
  const auto width = static_cast<std::uint32_t>(std::size(cases));
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(dib::RowSize(width, 16)));
  for (std::size_t k = 0; k < std::size(cases); ++k) PutLE(bits, 2 * k, cases[k].stored, 2);

  DibPixels pixels;
  std::string reason;
  ASSERT_TRUE(ReadDibPixels(OneRowHeader(width, 16), bits, pixels, reason)) << reason;
  std::vector<std::uint8_t> file;
  ASSERT_TRUE(EncodePng(pixels, std::nullopt, file, reason)) << reason;
  const std::vector<std::uint8_t> rgb = PngRgb(file);
  ASSERT_EQ(rgb.size(), 3 * std::size(cases));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(testing::Message() << "stored 0x" << std::hex << cases[k].stored);
    EXPECT_EQ(rgb[3 * k], cases[k].rgb[0]);
    EXPECT_EQ(rgb[3 * k + 1], cases[k].rgb[1]);
    EXPECT_EQ(rgb[3 * k + 2], cases[k].rgb[2]);
  }
}

}  // namespace
}  // namespace vexil
